// The window's own events: resizing and dropped video links.

#include "videoplayer/mainwindow.h"

#include "ui_mainwindow.h"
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

// Only a video id goes to the player, on the player page: an address
// without one is refused as the player would refuse it, in the status row.
void MainWindow::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    const QString url = event->mimeData()->urls().constFirst().toString();
    const QString id = videoIdFromUrl(url);
    if (!isValidVideoId(id)) {
        ui->lblStatus->setText(tr("Not a video link: %1").arg(url.toHtmlEscaped()));
        ui->lblStatus->setToolTip(QString());
        return;
    }
    ui->lblStatus->clear();
    ui->stackedWidget->setCurrentWidget(m_player);
    m_player->loadPlayer(id);
}
