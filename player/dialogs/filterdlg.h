#pragma once

#include "qtextlib/basedialog.h"

#include <QList>

class QAction;
class QListWidget;

// Offers the values of a station list's filter menu as a sorted check
// list. The caller hands it the menu, runs it modally and reads the
// checked entries after OK. GUI thread only.
class FilterDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit FilterDlg(QWidget* parent = nullptr);

    // One row per action with data, checked as the action is; the actions
    // must outlive the dialog.
    void setActions(const QWidget* widget);
    // Appends the actions of the checked rows, top to bottom.
    void checkedActions(QList<QAction*>& actions) const;

private slots:
    // The first press checks every row, the next unchecks every row.
    void slot_SelectAll();

private:
    QListWidget* listItems;
    bool m_allSelected = false;
};
