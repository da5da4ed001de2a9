// The sleep timer: its dialog, opened from the File menu and the stop
// menu, and what happens when it runs out.

#include "player/mainwindow/saffrel.h"

#include "player/playback/shutdowndlg.h"

#include <QTimer>

namespace {

const int kShutdownTimeoutSeconds = 30;
const int kExitDelayMs = 1000;

} // namespace

void Saffrel::connectSleepTimer()
{
    connect(&m_systemShutdown, &SystemShutdown::signal_shutdownStarted, this, &Saffrel::slot_shutdownStarted);
}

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

// The timer runs once: without the reset it would start counting again.
void Saffrel::slot_shutdownStarted()
{
    m_systemShutdown.setDelay(0);
    updateSleepTimerButton();
    stopStreams(false, false);
    // A stream that would not stop keeps the computer on.
    if (!currentStream())
        runSleepTimerAction(m_systemShutdown.action());
}

void Saffrel::runSleepTimerAction(int action)
{
    switch (action) {
    case SystemShutdown::ShutdownComputer:
        m_systemShutdown.shutdown(QString(), false, false, kShutdownTimeoutSeconds);
        break;
    case SystemShutdown::SleepComputer:
        m_systemShutdown.sleep();
        break;
    case SystemShutdown::HibernateComputer:
        m_systemShutdown.hibernate();
        break;
    case SystemShutdown::ExitApplication:
        if (confirmStop(true, tr("The system will now shutdown. Are you sure you wish to continue?"),
                        kShutdownTimeoutSeconds))
            QTimer::singleShot(kExitDelayMs, this, &Saffrel::slot_doExit);
        break;
    default:
        break;
    }
}
