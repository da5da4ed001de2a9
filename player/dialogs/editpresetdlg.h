#pragma once

#include "qtextlib/basedialog.h"

#include <QList>

class ComboBoxToolBars;
class QComboBox;
class QLineEdit;

// Renames one preset and chooses the station tool bar that shows it; the
// shortcut number rides along unseen. Run modally for one edit and read
// after OK. GUI thread only.
class EditPresetDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    // usedShortcuts: the numbers other presets (and this one) hold;
    // toolbar: the preset's tool bar, by title or object name.
    EditPresetDlg(const QList<int>& usedShortcuts, const QString& toolbar, QWidget* parent = nullptr);

    QString name() const;
    void setName(const QString& name);
    // 0 when the preset has none.
    int shortcut() const;
    void setShortcut(int shortcut);
    // Title of the chosen tool bar; empty when there is none.
    QString toolbar() const;
    // The user picked a tool bar; the first one preselected for a preset
    // without a known tool bar is no choice.
    bool isToolbarChosen() const { return m_toolbarChosen; }

    bool canAccept() override;

private:
    void selectToolbar(const QString& toolbar);

    QLineEdit* teName;
    QComboBox* cbNumber;
    ComboBoxToolBars* cbToolBars;
    bool m_toolbarChosen = false;
};
