// The sleep timer's dialog, opened from the File menu and the stop menu.

#include "player/mainwindow/saffrel.h"

#include "player/playback/shutdowndlg.h"

void Saffrel::slot_menuSleeperAction()
{
    ShutdownDlg dialog(this);
    dialog.setAction(m_systemShutdown.action());
    dialog.setDelay(m_systemShutdown.delay());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_systemShutdown.setAction(dialog.action());
    m_systemShutdown.setDelay(dialog.delay());
    updateSleepTimerButton();
}
