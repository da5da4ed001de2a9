// The list pages' side of the window: the search box and button, the
// feeds menu, related videos, and the history of played videos, from
// Velmora or from the window's own play list.

#include "videoplayer/mainwindow.h"

#include "qtextlib/json.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"
#include "ui_mainwindow.h"
#include "videoplayer/mainslots.h"
#include "videoplayer/videolistbrowser.h"

#include <QMenu>
#include <QToolButton>
#include <QVariantMap>

namespace {

const int kOwnHistoryShown = 20;
const int kOwnHistoryAsked = 50;
const QString kVelmoraHistoryAsked = QStringLiteral("25");
const QString kTitleKey = QStringLiteral("Title");

QVariantMap entryObject(const VideoEntry& entry)
{
    return {{QStringLiteral("id"), entry.id},
            {QStringLiteral("url"), entry.url},
            {QStringLiteral("thumbnail"), entry.thumbnail},
            {QStringLiteral("title"), entry.title},
            {QStringLiteral("duration"), entry.duration}};
}

} // namespace

// The names of the feeds are the site's own and stay untranslated.
void MainWindow::createFeedsMenu()
{
    m_feedsMenu = new QMenu(this);
    const auto addFeed = [this](const QString& text, int feed) { m_feedsMenu->addAction(text)->setData(feed); };
    addFeed(QStringLiteral("Most Popular"), VideoListBrowser::MostPopular);
    addFeed(QStringLiteral("Most Recent"), VideoListBrowser::MostRecent);
    addFeed(QStringLiteral("Most Viewed"), VideoListBrowser::MostViewed);
    m_feedsMenu->addSeparator();
    addFeed(QStringLiteral("Top Fav"), VideoListBrowser::TopFav);
    addFeed(QStringLiteral("Top Rated"), VideoListBrowser::TopRated);
    if (auto* button = qobject_cast<QToolButton*>(ui->mainToolBar->widgetForAction(ui->actionSearch))) {
        button->setMenu(m_feedsMenu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    m_mainSlots = new MainSlots(this);
    m_mainSlots->attach(this);
}

void MainWindow::showSearchPage()
{
    ui->stackedWidget->setCurrentWidget(m_search);
}

void MainWindow::setSearchBoxText(const QString& text)
{
    ui->teSearch->setText(text);
    ui->teSearch->setToolTip(QT_EXT::plainToolTip(text));
    ui->teSearch->setCursorPosition(0);
}

void MainWindow::on_actionSearch_triggered()
{
    if (ui->stackedWidget->currentWidget() == m_search) {
        on_teSearch_returnPressed();
        return;
    }
    m_lastSearchText = m_title;
    setSearchBoxText(m_lastSearchText);
    showSearchPage();
    ui->teSearch->setFocus();
}

void MainWindow::on_btSearch_clicked()
{
    if (ui->stackedWidget->currentWidget() != m_related) {
        on_actionSearch_triggered();
        return;
    }
    if (m_videoId.isEmpty())
        QT_EXT::showInformation(tr("No video found"));
    else
        showRelatedVideos();
    m_related->setFocus();
}

void MainWindow::showRelatedVideos()
{
    m_related->showRelated(m_videoId);
    ui->lblHeading->setText(m_title);
    ui->lblHeading->setToolTip(QT_EXT::plainToolTip(m_title));
}

void MainWindow::on_teSearch_returnPressed()
{
    showSearchPage();
    const QString text = ui->teSearch->text();
    if (!text.isEmpty()) {
        m_search->search(text);
        m_lastSearchText = text;
    }
    ui->teSearch->setFocus();
}

// The related videos of the video playing come at once: a page that waits
// for the search button looks as if it never loads.
void MainWindow::on_actionRelated_triggered()
{
    ui->stackedWidget->setCurrentWidget(m_related);
    if (!m_videoId.isEmpty())
        showRelatedVideos();
}

// Control shows the window's own list; otherwise Velmora is asked for the
// videos it kept, and its answer comes as command 13.
void MainWindow::on_actionHistory_triggered()
{
    const QWidget* leaving = ui->stackedWidget->currentWidget();
    if (leaving == m_lyrics)
        ui->teSearch->setText(m_lyricsSearchText);
    else if (leaving == m_search)
        ui->teSearch->setText(m_lastSearchText);
    ui->teSearch->setEnabled(false);
    ui->stackedWidget->setCurrentWidget(m_history);
    if (isControlHeld())
        m_history->loadVideos(playListJson(kOwnHistoryAsked));
    else
        sendCommand(Sent::AskHistory, kVelmoraHistoryAsked);
    m_history->setFocus();
}

// Empty: the window's own list; the page shown stays.
void MainWindow::showHistory(const QString& list)
{
    m_history->loadVideos(list.isEmpty() ? playListJson(kOwnHistoryShown) : list);
}

// The newest first; empty while nothing was played.
QString MainWindow::playListJson(int count) const
{
    QVariantList entries;
    for (auto it = m_playList.crbegin(); it != m_playList.crend() && entries.size() < count; ++it)
        entries.append(entryObject(**it));
    return entries.isEmpty() ? QString() : QT_EXT::serializeJson(QVariantMap{{QStringLiteral("entry"), entries}});
}

// A search from Velmora brings the window out of the tray.
void MainWindow::takeSearchCommand(const QVariantMap& command)
{
    const auto title = command.constFind(kTitleKey);
    if (title == command.constEnd())
        return;
    slot_showMainWindow();
    showSearchPage();
    m_lastSearchText = title->toString();
    m_search->search(m_lastSearchText);
    setSearchBoxText(m_lastSearchText);
}
