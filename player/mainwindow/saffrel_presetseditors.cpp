// The editors of the quick presets and of the station buttons.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/presetsdlg.h"
#include "player/dialogs/toolbarpresetsdlg.h"
#include "player/storage/presets.h"
#include "qtextlib/messageboxes.h"

#include <QAction>
#include <QMenu>

void Saffrel::slot_editPresets()
{
    if (!m_presetsDlg) {
        m_presetsDlg = new PresetsDlg(presets(), this);
        connect(m_presetsDlg, &PresetsDlg::signal_Accepted, this, &Saffrel::slot_presetsDlgAccepted);
    }
    m_presetsDlg->show();
    m_presetsDlg->raise();
}

// A new order reaches the menus at the next start; renames and removals
// at once.
void Saffrel::slot_presetsDlgAccepted()
{
    if (!m_presetsDlg)
        return;
    if (m_presetsDlg->isModified()) {
        QT_EXT::showInformation(tr("A restart is required for this option"), nullptr, this);
    } else if (m_presetsDlg->isChanged()) {
        refreshPresetMenus();
    }
    m_presetsDlg->deleteLater();
    m_presetsDlg = nullptr;
}

void Saffrel::slot_editToolbarStations()
{
    ToolbarPresetsDlg dialog(toolbarPresets(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.isChanged())
        return;
    removeStationButtons(false);
    addToolbarPresetButtons();
}
