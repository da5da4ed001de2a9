// The window's own events: resizing and dropped video links.

#include "videoplayer/mainwindow.h"

#include "qtextlib/messageboxes.h"
#include "videoplayer/videoplayerbrowser.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

namespace {

// A drag of a window edge resizes many times; the player follows once.
const int kResizeDelayMs = 2000;

} // namespace

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_resizePending)
        return;
    m_resizePending = true;
    QTimer::singleShot(kResizeDelayMs, this, &MainWindow::slot_resizePlayer);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Only a video id goes to the player: an address without one is refused
// as the player would refuse it.
void MainWindow::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    const QString id = videoIdFromUrl(event->mimeData()->urls().constFirst().toString());
    if (!isValidVideoId(id)) {
        QT_EXT::showInformation(tr("Not video found"));
        return;
    }
    m_player->loadPlayer(id);
}
