// The video player's commands: those acted on at once, and the queue of
// those that wait, taken strictly in the order they came.

#include "player/mainwindow/saffrel.h"

#include "bassqt/song.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treebrowserframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "player/storage/video.h"
#include "qtextlib/ipcsocket.h"
#include "qtextlib/json.h"
#include "qtextlib/messageboxes.h"

#include <QDateTime>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

namespace {

// Unscoped names would meet other files' constants in a unity batch.
enum class CorvaneCommand : uint {
    Closing = 1,
    Closed = 2,
    VideoStarted = 3,
    VideoStopped = 4,
    PageEvent5 = 5,
    PageEvent6 = 6,
    VideoFolderAnswer = 7,
    NextTrack = 8,
    BookmarkVideo = 9,
    RecordVideoSound = 12,
    VideoList = 13,
    VideoPlayed = 14,
    VideoInfo = 20,
    AskBookmarkVideo = 22,
    VideoFolder = 23,
    NextTrackEnded = 24,
    BookmarkedAnswer = 25,
    NextTrackSkipped = 26,
};

const int kQueueLongDelayMs = 500;
const int kQueueShortDelayMs = 200;
// Split into songs once connected.
const int kVideoRecordSplit = 1;

} // namespace

void Saffrel::slot_playerCommandReceived(uint command, const QString& text)
{
    qCDebug(lcWindow) << "player command" << command << text;
    processPlayerCommand(command, text);
}

void Saffrel::processPlayerCommand(uint command, const QString& text)
{
    // A video player that says it is ready takes what waited for its start.
    if (CorvaneCommand(command) == CorvaneCommand::VideoFolder)
        sendQueuedPlayerCommands();
    switch (CorvaneCommand(command)) {
    case CorvaneCommand::Closing:
    case CorvaneCommand::Closed:
        releasePlayerServer();
        break;
    case CorvaneCommand::VideoStarted:
        if (isStreamPlaying())
            setMute(true);
        break;
    case CorvaneCommand::VideoStopped:
        if (!playlistFrame() || !playlistFrame()->nextTrack(false))
            setMute(false);
        break;
    case CorvaneCommand::NextTrack:
    case CorvaneCommand::NextTrackEnded:
    case CorvaneCommand::NextTrackSkipped:
        playNextTrack(nullptr, true);
        break;
    case CorvaneCommand::PageEvent5:
    case CorvaneCommand::PageEvent6:
    case CorvaneCommand::RecordVideoSound:
    case CorvaneCommand::VideoList:
    case CorvaneCommand::VideoPlayed:
    case CorvaneCommand::VideoInfo:
        queueYouTubeCommand(command, text, kQueueLongDelayMs);
        break;
    case CorvaneCommand::BookmarkVideo:
    case CorvaneCommand::AskBookmarkVideo:
    case CorvaneCommand::VideoFolder:
        queueYouTubeCommand(command, text, kQueueShortDelayMs);
        break;
    default:
        break;
    }
}

// Deleted later: the server may still be delivering this very message.
// Commands still waiting for the player's start go with it.
void Saffrel::releasePlayerServer()
{
    if (!m_playerServer)
        return;
    m_videoPlayerQueue.clear();
    m_playerServer->deleteLater();
    m_playerServer = nullptr;
}

void Saffrel::queueYouTubeCommand(uint command, const QString& text, int delayMs)
{
    m_playerCommands.append({command, text});
    QTimer::singleShot(delayMs, this, &Saffrel::slot_YouTubeCommand);
}

void Saffrel::slot_YouTubeCommand()
{
    if (m_playerCommands.isEmpty())
        return;
    const PlayerCommand next = m_playerCommands.takeFirst();
    // The video player stays on top of other windows: a box its command
    // causes must too, or it waits unseen behind it.
    const bool onTop = QT_EXT::setMessageBoxesOnTop(true);
    handlePlayerCommand(next.command, next.text);
    QT_EXT::setMessageBoxesOnTop(onTop);
}

void Saffrel::handlePlayerCommand(uint command, const QString& text)
{
    switch (CorvaneCommand(command)) {
    case CorvaneCommand::VideoList:
        answerVideoList(text);
        break;
    case CorvaneCommand::VideoPlayed:
        savePlayedVideo(text);
        break;
    case CorvaneCommand::RecordVideoSound:
        playVideoSound(text);
        break;
    case CorvaneCommand::BookmarkVideo:
    case CorvaneCommand::AskBookmarkVideo:
        bookmarkVideoCommand(text, CorvaneCommand(command) == CorvaneCommand::AskBookmarkVideo);
        break;
    case CorvaneCommand::VideoFolder:
        sendPlayerCommand(uint(CorvaneCommand::VideoFolderAnswer), AppSettings::instance().GetVideoRecordingsFolder(),
                          false);
        break;
    default:
        // 5, 6 and 20 only keep their turn in the queue.
        break;
    }
}

void Saffrel::answerVideoList(const QString& text)
{
    AppDatabase::VideoList videos;
    AppDatabase::instance().latestVideos(videos, text.trimmed().toInt());
    QString list;
    Video::toJson(videos, list, 0, false);
    deliverPlayerCommand(uint(CorvaneCommand::VideoList), list, false);
}

// A video whose id could name a file elsewhere is not kept.
void Saffrel::savePlayedVideo(const QString& text)
{
    Video video;
    video.fromJson(text);
    const bool valid = Video::isValidId(video.videoId());
    if (valid) {
        video.setStatus(int(QDateTime::currentSecsSinceEpoch()));
        AppDatabase::instance().saveDownload(video);
    }
    const bool bookmarked = valid && AppDatabase::instance().isVideoInWishList(video.videoId());
    const QString answer = bookmarked ? QStringLiteral("yes") : QStringLiteral("no");
    deliverPlayerCommand(uint(CorvaneCommand::BookmarkedAnswer), answer, false);
    showVideoThumbnail(video.thumbnail());
}

// While no song plays, the track information pane shows the played
// video's thumbnail; only a web address is taken, never a file of the
// user's that another program names.
void Saffrel::showVideoThumbnail(const QString& thumbnail)
{
    AppStream* stream = currentStream();
    TreeBrowserFrame* pane = browserFrame();
    if (!pane || (stream && !stream->GetSongCopy().IsEmpty()))
        return;
    const QUrl address(thumbnail);
    if (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"))
        pane->setCoverImage(thumbnail);
}

void Saffrel::playVideoSound(const QString& text)
{
    const QVariantMap fields = QT_EXT::parseJson(text).toMap();
    const QString url = fields.value(QStringLiteral("url")).toString();
    if (url.isEmpty()) {
        QT_EXT::showInformation(tr("Failed to find valid URL"), nullptr, this);
        return;
    }
    BASS::Song song;
    song.SplitArtistTitle(fields.value(QStringLiteral("title")).toString());
    song.SetCoverArt(fields.value(QStringLiteral("thumbnail")).toString());
    if (AppStream* stream = connectStreamUrl(url, &song))
        stream->SetRecordRequest(kVideoRecordSplit);
}

// One at a time: its question and notices wait in boxes of their own, and
// each command coming meanwhile would open its box inside the last. Those
// are dropped. The text is the video player's: shown as it came.
void Saffrel::bookmarkVideoCommand(const QString& text, bool ask)
{
    if (m_bookmarkCommandOpen) {
        qCDebug(lcWindow) << "a bookmark command waits for its box; dropped another";
        return;
    }
    const QScopedValueRollback<bool> open(m_bookmarkCommandOpen, true);
    if (ask && QT_EXT::askPlainYesNoCancel(text + QStringLiteral("\n\n") + tr("Add to bookmarks?"), this) !=
                   QMessageBox::Yes)
        return;
    if (text.contains(QLatin1Char('{')))
        addVideoFromJson(text);
    else
        addVideoToWishList(text.trimmed());
}
