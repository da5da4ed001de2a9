// How the window goes away: the close and Exit roads, the companions told
// to go, and what the window does when hidden, shown and at the loop's end.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/minipanel.h"
#include "player/dialogs/tickerlabel.h"
#include "player/playback/appstream.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHideEvent>
#include <QShowEvent>
#include <QTimer>

#include <utility>

namespace {

const uint kPlayerCloseCommand = 2;
const int kExitTagWriterQuit = 1;
// A stop question nobody answers says Yes by itself after this.
const int kExitQuestionSeconds = 10;
const int kMiniPanelBackDelayMs = 1000;

} // namespace

void Saffrel::connectExitActions()
{
    connect(actionExit, &QAction::triggered, this, &Saffrel::slot_Quit);
    connect(restartAction, &QAction::triggered, this, &Saffrel::slot_restartApp);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Saffrel::slot_aboutToQuit);
}

// Closing tells both companions to go; the program ends because its last
// window closed. A refused close changes nothing.
void Saffrel::closeEvent(QCloseEvent* event)
{
    if (!confirmStop(true, QString(), kExitQuestionSeconds)) {
        event->ignore();
        return;
    }
    cancelVideoDownloads();
    unregisterHotkeys();
    sendPlayerCommand(kPlayerCloseCommand, QString(), false);
    connectTagsServer(kExitTagWriterQuit, QString(), false);
    event->accept();
}

void Saffrel::slot_Quit()
{
    slot_doExit();
}

void Saffrel::slot_doExit()
{
    requestExit(true);
}

void Saffrel::slot_restartApp()
{
    askRestart(true, false);
}

void Saffrel::slot_aboutToQuit()
{
    AppStream* stream = currentStream();
    if (!stream || !stream->GetHChannel())
        return;
    stream->Stop(0);
    stream->ClearMessenger();
}

// The system reports a minimize as a hide of its own; the tray takes it
// at the next display tick, and a shown mini player stays on screen.
void Saffrel::hideEvent(QHideEvent* event)
{
    if (event->spontaneous() && isMinimized() && hideToTrayLater()) {
        event->ignore();
        if (m_miniPanel && m_miniPanel->isVisible())
            QTimer::singleShot(kMiniPanelBackDelayMs, this, &Saffrel::slot_showMiniPanel);
        return;
    }
    QMainWindow::hideEvent(event);
    lblTrack->pauseScrolling();
}

void Saffrel::showEvent(QShowEvent* event)
{
    if (std::exchange(m_firstWindow, false))
        widenFirstWindow();
    QMainWindow::showEvent(event);
    lblTrack->resumeScrolling();
}
