#pragma once

#include "qtextlib/basedialog.h"

#include <QList>
#include <QPointer>

class QListWidget;
class QToolBar;

// Picks the station tool bar that takes a station, or makes a new one
// through the tool bar customisation first. Run modally and read after OK.
// GUI thread only.
class ToolbarsDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit ToolbarsDlg(QWidget* parent = nullptr);

    // One row per tool bar, by window title.
    void setToolBars(const QList<QToolBar*>& toolBars);
    // Null until accepted with a current row, or when the bar is gone.
    QToolBar* selectedToolBar() const { return m_selected; }

protected:
    bool canAccept() override;

private slots:
    void slot_newToolBar();

private:
    QListWidget* lwToolbars;
    QPointer<QToolBar> m_selected;
};
