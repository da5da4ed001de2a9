// The tool bar's actions: the player page, the video in the desktop
// browser, and copying the video's address or title.

#include "videoplayer/mainwindow.h"

#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/urlhelpers.h"
#include "ui_mainwindow.h"
#include "videoplayer/videoplayerbrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QToolButton>

namespace {

const QChar kQueryItemSeparator = QLatin1Char('&');
const QString kWatchPath = QStringLiteral("/watch?v=");

} // namespace

void MainWindow::setUpActions()
{
    ui->actionCopy->setToolTip(tr("Copy current video URL to clipboard"));
    auto* copyMenu = new QMenu(this);
    connect(copyMenu->addAction(tr("URL")), &QAction::triggered, this, &MainWindow::on_btCopy_clicked);
    copyMenu->addSeparator();
    connect(copyMenu->addAction(tr("Title")), &QAction::triggered, this, &MainWindow::on_btCopyTitle_clicked);
    auto* copyButton = qobject_cast<QToolButton*>(ui->mainToolBar->widgetForAction(ui->actionCopy));
    copyButton->setMenu(copyMenu);
    copyButton->setPopupMode(QToolButton::InstantPopup);
    // Lyrics has its page, reached from elsewhere, but no button.
    ui->mainToolBar->removeAction(ui->actionLyrics);
}

void MainWindow::on_actionPlayer_triggered()
{
    ui->stackedWidget->setCurrentWidget(m_player);
    if (isControlHeld() && !m_videoId.isEmpty())
        m_player->loadPlayer(m_videoId);
}

// The site's own page of the video; only a web address leaves the program.
void MainWindow::slot_Browser()
{
    m_player->pausePlayer();
    ui->stackedWidget->setCurrentWidget(m_player);
    if (m_videoId.isEmpty())
        return;
    const QString url = m_settings.videoSiteUrl() + kWatchPath + m_videoId;
    if (QT_EXT::isWebAddress(url))
        QT_EXT::openUrl(url);
}

// The address without what follows the video's id.
void MainWindow::on_btCopy_clicked()
{
    if (isControlHeld()) {
        ui->actionDownload->trigger();
        return;
    }
    const int end = m_videoPageUrl.indexOf(kQueryItemSeparator);
    if (end < 0)
        return;
    const QString url = m_videoPageUrl.left(end);
    QApplication::clipboard()->setText(url);
    QT_EXT::showInformation(url + QLatin1Char('\n') + tr("URL copied to clipboard"));
}

// The title is the site's: shown as it came, never as markup.
void MainWindow::on_btCopyTitle_clicked()
{
    QApplication::clipboard()->setText(m_title);
    QT_EXT::showPlainInformation(m_title + QLatin1Char('\n') + tr("Title copied to clipboard"));
}
