// What the player page reports: states, errors, a new video, its volume,
// and its readiness, turned into the window's state and commands for Velmora.

#include "videoplayer/mainwindow.h"

#include "qtextlib/qttextparse.h"
#include "ui_mainwindow.h"
#include "videoplayer/videohtmlinfo.h"
#include "videoplayer/videoplayerbrowser.h"

#include <QTimer>

namespace {

// Turns the player's reports into window state and into commands. A new video comes in by two
// ways: its address starts the requests for title and formats, while its information fills
// m_videoInfo, m_videoId, m_title and the play list. Next and Ready wait in the one field
// m_delayedCommand until a timer runs slot_sendCommand, so what is sent is the value at that
// moment. The change of video has its own timer and reads m_videoInfo just as late.
const int kNextAfterEndMs = 2000;
const int kReadyNoticeMs = 100;
const int kResizeAfterCueMs = 500;
const int kVideoChangedNoticeMs = 1000;

} // namespace

void MainWindow::slot_NotifyServer(uint code)
{
    if (code == VideoPlayerBrowser::PageCode) {
        ui->btPlay->setEnabled(true);
        return;
    }
    if (code == VideoPlayerBrowser::EndedCode) {
        // The end of a video is told in two steps: Paused goes out at once with the video's
        // information, and Next follows 2000 ms later through slot_sendCommand.
        m_delayedCommand = uint(Sent::Next);
        code = uint(Sent::Paused);
        QTimer::singleShot(kNextAfterEndMs, this, &MainWindow::slot_sendCommand);
    }
    sendCommand(code, m_videoInfo);
    m_player->setFocus();
}

// Once a run, and not after an ended video came first.
void MainWindow::slot_browserReady()
{
    // slot_sendCommand leaves m_delayedCommand as it is, so a value other than 0 also tells that a
    // delayed command was set earlier. Clearing it after sending would let Ready go out again.
    if (m_delayedCommand != 0)
        return;
    setWindowTitle(tr("Ready"));
    m_delayedCommand = uint(Sent::Ready);
    QTimer::singleShot(kReadyNoticeMs, this, &MainWindow::slot_sendCommand);
}

void MainWindow::slot_Error(int code, const QString& text)
{
    if (code == VideoPlayerBrowser::NotAllowed)
        sendCommand(Sent::NotAllowed, text);
    setWindowTitle(text);
}

void MainWindow::slot_Play()
{
    switch (m_player->playerState()) {
    case VideoPlayerBrowser::NotStarted:
    case VideoPlayerBrowser::Cued:
    case VideoPlayerBrowser::Paused:
        m_player->startPlayer();
        break;
    case VideoPlayerBrowser::Playing:
    case VideoPlayerBrowser::Buffering:
        if (isControlHeld())
            m_player->stopPlayer();
        else
            m_player->pausePlayer();
        break;
    default:
        break;
    }
}

void MainWindow::slot_statusChange(int state, const QString&)
{
    switch (state) {
    case VideoPlayerBrowser::Playing:
    case VideoPlayerBrowser::Buffering:
        ui->btPlay->setText(tr("Pause"));
        break;
    case VideoPlayerBrowser::Paused:
    case VideoPlayerBrowser::NotStarted:
        ui->btPlay->setText(tr("Play"));
        break;
    case VideoPlayerBrowser::Ended:
        // A window hidden in the tray must stay there; showMinimized would bring it back to the
        // task bar.
        if (!m_hiddenInTray)
            showMinimized();
        ui->btPlay->setText(tr("Play"));
        break;
    case VideoPlayerBrowser::Cued:
        QTimer::singleShot(kResizeAfterCueMs, this, &MainWindow::slot_resizePlayer);
        break;
    default:
        break;
    }
}

void MainWindow::slot_loadProgress(const QString& text)
{
    setWindowTitle(text);
}

void MainWindow::slot_videoChanged(const QString& information)
{
    if (information == m_videoInfo)
        return;
    auto entry = QSharedPointer<VideoEntry>::create();
    entry->fromJson(information);
    if (entry->id.isEmpty()) {
        setWindowTitle(tr("No video information found"));
        return;
    }
    // New information about the same video is dropped whole, before m_videoInfo is touched, so
    // m_videoInfo, m_videoId and m_title keep coming from one report.
    if (entry->id == m_videoId)
        return;
    m_videoInfo = information;
    // A video played again moves to the end instead of appearing twice: after A, B, C, playing A
    // gives B, C, A, and playListJson, which reads from the back, lists A first.
    m_playList.erase(std::remove_if(m_playList.begin(), m_playList.end(),
                                    [&entry](const QSharedPointer<VideoEntry>& played) { return played->id == entry->id; }),
                     m_playList.end());
    m_playList.append(entry);
    m_title = entry->title;
    m_videoId = entry->id;
    setWindowTitle(m_title);
    takeLyricsSearchText(m_title);
    if (m_videoId != m_requestedId) {
        ui->actionBookmark->setText(tr("Bookmark"));
        ui->actionBookmark->setToolTip(tr("Bookmark current video"));
    }
    if (QWidget* page = ui->stackedWidget->currentWidget())
        page->setFocus();
    // The page keeps its own volume until it has reported one.
    if (!m_volumeApplied) {
        m_volumeApplied = true;
        const int volume = m_settings.volume();
        // A stored volume of 0 is a real setting and is applied; a negative one leaves the page's
        // volume alone.
        if (volume >= 0)
            m_player->setVolume(volume);
    }
    // The text is read when the timer fires: two changes within the 1000 ms send the later video's
    // information twice.
    QTimer::singleShot(kVideoChangedNoticeMs, this, &MainWindow::slot_sendVideoChanged);
}

void MainWindow::slot_videoChangedUrl(const QString& url)
{
    if (url == m_videoPageUrl)
        return;
    ui->actionBookmark->setEnabled(true);
    m_videoPageUrl = url;
    const QString id = videoIdFromUrl(url);
    if (id.isEmpty())
        return;
    m_player->requestVideoTitle(id);
    // Until its formats are known, the last video's must not be offered.
    ui->actionDownload->setEnabled(false);
    // The answer comes through slot_videoHtmlInfoReady, which decides whether the Download action
    // is switched on again.
    m_htmlInfo->requestFormats(id);
}

// From watch?v=abc&t=5 the parser moves behind v= and reads up to the '&', giving abc. The result
// is not checked here: dropEvent passes it through isValidVideoId, and slot_videoChangedUrl only
// stops on an empty one.
QString MainWindow::videoIdFromUrl(const QString& url)
{
    QT_EXT::QtTextParse parser(url);
    parser.moveAfter(QStringLiteral("v="), true, false);
    return parser.readToAnyOf(QStringLiteral("&"));
}

void MainWindow::slot_sendVideoChanged()
{
    if (m_videoInfo.isEmpty())
        return;
    sendCommand(Sent::VideoChanged, m_videoInfo);
    ui->stackedWidget->setCurrentWidget(m_player);
}

void MainWindow::slot_volumeChanged(int volume)
{
    // The stored value is what slot_videoChanged gives to the player with the first video of a
    // later run.
    m_settings.setVolume(volume);
}

void MainWindow::slot_resizePlayer()
{
    m_player->resizePlayer(m_player->size());
}
