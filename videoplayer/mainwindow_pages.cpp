// The pages of the window's stack: which are there, what the search row
// shows on each, picking a video from a list, and F4 between the player
// and the page before it.

#include "videoplayer/mainwindow.h"

#include "ui_mainwindow.h"
#include "videoplayer/lyricspanel.h"
#include "videoplayer/videolistbrowser.h"
#include "videoplayer/videoplayerbrowser.h"

#include <QKeyEvent>

// Fills the window's stack and lets the page on top decide which search controls can be used. The
// pages are told apart by their pointers alone, since related, search and history are objects of
// one class made by addListPage. A change of page resets the search row and then enables what the
// new page needs; a click in a list or F4 changes the page in turn. m_player is only connected and
// added here, so it must exist before createPages runs.
void MainWindow::createPages()
{
    // removeWidget takes a page out of the stack but leaves it alive, so it is deleted by hand;
    // the next page then moves down to index 0.
    while (ui->stackedWidget->count() > 0) {
        QWidget* page = ui->stackedWidget->widget(0);
        ui->stackedWidget->removeWidget(page);
        delete page;
    }

    connect(m_player, &VideoPlayerBrowser::signal_NotifyServer, this, &MainWindow::slot_NotifyServer);
    connect(m_player, &VideoPlayerBrowser::signal_loadProgress, this, &MainWindow::slot_loadProgress);
    connect(m_player, &VideoPlayerBrowser::signal_videoChangedUrl, this, &MainWindow::slot_videoChangedUrl);
    connect(m_player, &VideoPlayerBrowser::signal_videoChanged, this, &MainWindow::slot_videoChanged);
    connect(m_player, &VideoPlayerBrowser::signal_statusChange, this, &MainWindow::slot_statusChange);
    connect(m_player, &VideoPlayerBrowser::signal_Error, this, &MainWindow::slot_Error);
    connect(m_player, &VideoPlayerBrowser::signal_volumeChanged, this, &MainWindow::slot_volumeChanged);
    connect(m_player, &VideoPlayerBrowser::signal_browserReady, this, &MainWindow::slot_browserReady);
    ui->stackedWidget->addWidget(m_player);
    addLyricsPage();

    m_related = addListPage();
    m_search = addListPage();
    m_history = addListPage();
    addDownloadPage();

    ui->stackedWidget->setCurrentWidget(m_player);
}

VideoListBrowser* MainWindow::addListPage()
{
    auto* page = new VideoListBrowser(ui->stackedWidget);
    page->usePage(m_settings.listPageUrl(), m_settings.videoSiteUrl());
    connect(page, &VideoListBrowser::signal_videoClicked, this, &MainWindow::slot_videoClicked);
    ui->stackedWidget->addWidget(page);
    return page;
}

bool MainWindow::hidesSearch(QWidget* page) const
{
    return page == m_player || page == m_history || page == m_lyrics;
}

void MainWindow::on_stackedWidget_currentChanged(int index)
{
    QWidget* page = ui->stackedWidget->widget(index);
    const bool searchShown = !hidesSearch(page);
    ui->teSearch->setVisible(searchShown);
    ui->btSearch->setVisible(searchShown);

    // Everything is switched off first, so a page without a branch below, such as the download
    // page, shows the search box and button disabled. The hint replaces any earlier heading, which
    // is why showRelatedVideos has to set its title after the page change.
    ui->lblHeading->hide();
    ui->lblHeading->setText(tr("Click search button to start"));
    ui->teSearch->setEnabled(false);
    ui->btSearch->setEnabled(false);

    if (page == m_related) {
        ui->lblHeading->show();
        ui->btSearch->setEnabled(true);
    } else if (page == m_search) {
        ui->teSearch->setEnabled(true);
        ui->teSearch->setFocus();
        ui->btSearch->setEnabled(true);
    }
}

void MainWindow::slot_videoClicked(const QString& id)
{
    ui->stackedWidget->setCurrentWidget(m_player);
    m_player->loadPlayer(id);
}

// F4 goes to the player and back to the page it came from.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F4) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    QWidget* current = ui->stackedWidget->currentWidget();
    if (current != m_player) {
        // The page is noted before the switch, while it is still the current one. F4 on the player
        // does nothing until a page has been noted.
        m_savedPage = current;
        ui->stackedWidget->setCurrentWidget(m_player);
    } else if (m_savedPage) {
        ui->stackedWidget->setCurrentWidget(m_savedPage);
    }
}
