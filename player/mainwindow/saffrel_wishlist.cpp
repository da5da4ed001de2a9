// The wish lists: bookmarked songs and videos, kept in the application
// database and on the online bookmark service.

#include "player/mainwindow/saffrel.h"

#include "bassqt/trackinfo.h"
#include "player/panes/treewishlistframe.h"
#include "player/playback/appstream.h"
#include "player/services/httpvideo.h"
#include "player/storage/appdatabase.h"
#include "player/storage/video.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/workerresult.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace {

// The video player's bookmark button caption.
const uint kBookmarkCaptionCommand = 11;
const int kBookmarkErrorMessageMs = 15000;

} // namespace

void Saffrel::addToWishList(const BASS::TrackInfo& track)
{
    slot_addToWishList(&track);
}

// A stream's track has no id of its own: it gets the one a bookmark of
// its artist and title gets, so that bookmarking it twice is noticed.
bool Saffrel::bookmarkCurrentTrack()
{
    AppStream* stream = currentStream();
    if (!stream || stream->trackInfo().IsArtistEmpty())
        return false;
    BASS::TrackInfo copy = stream->trackInfo();
    copy.SetID(copy.GetBookmarkID());
    slot_addToWishList(&copy);
    return true;
}

bool Saffrel::isSongBookmarked(const BASS::TrackInfo& track) const
{
    if (m_songBookmarks.contains(track.GetID()))
        return true;
    if (m_songBookmarkTextsStale) {
        m_songBookmarkTexts.clear();
        m_songBookmarkTexts.reserve(m_songBookmarks.size());
        for (const QSharedPointer<BASS::TrackInfo>& bookmark : qAsConst(m_songBookmarks))
            m_songBookmarkTexts.insert(bookmark->GetArtistTitle(false).toCaseFolded());
        m_songBookmarkTextsStale = false;
    }
    return m_songBookmarkTexts.contains(track.GetArtistTitle(false).toCaseFolded());
}

// The map always takes the song: the window's own bookmark checks read it.
void Saffrel::slot_addToWishList(const BASS::TrackInfo* track)
{
    if (!track || track->GetID().isEmpty() || m_songBookmarks.contains(track->GetID()))
        return;
    auto copy = QSharedPointer<BASS::TrackInfo>::create(*track);
    copy->SetWishList(true);
    m_songBookmarks.insert(copy->GetID(), copy);
    m_songBookmarkTextsStale = true;
    AppDatabase::instance().addWishListTrack(*copy);
    AppStream* stream = currentStream();
    if (stream && stream->trackInfo().GetArtistTitle(false) == copy->GetArtistTitle(false))
        enableBookmarkActions(false);
    updateTrackBookmarkViews(copy.data());
    m_trackApi.addTrack(copy.data());
    if (TreeWishListFrame* pane = loadedBookmarksPane())
        pane->addTrack(copy.data());
}

// A file damaged or not the program's is put aside, with its box, here;
// the worker's own object takes that check and reads.
void Saffrel::readBookmarks(bool replace)
{
    m_bookmarksReplaceWanted = m_bookmarksReplaceWanted || replace;
    if (std::exchange(m_readingBookmarks, true))
        return;
    AppDatabase& database = AppDatabase::instance();
    database.checkFile();
    QT_EXT::runOnWorker<BookmarkRead>(
        this,
        [checks = database.checkedFiles()] {
            AppDatabase worker;
            worker.addCheckedFiles(checks);
            BookmarkRead read;
            worker.wishListTracks(read.songs);
            if (!worker.hasError())
                worker.wishListVideos(read.videos);
            read.error = worker.errorText();
            // The records go to the window's thread with the maps.
            QThread* window = QCoreApplication::instance()->thread();
            for (const QSharedPointer<BASS::TrackInfo>& song : qAsConst(read.songs))
                song->moveToThread(window);
            for (const QSharedPointer<Video>& video : qAsConst(read.videos))
                video->moveToThread(window);
            return read;
        },
        [this](const BookmarkRead& read) { takeBookmarks(read); });
}

// Songs bookmarked before a first read ended stay: the file holds them too.
void Saffrel::takeBookmarks(const BookmarkRead& read)
{
    m_readingBookmarks = false;
    if (std::exchange(m_bookmarksReplaceWanted, false)) {
        m_songBookmarks = read.songs;
        m_videoBookmarks = read.videos;
    } else {
        for (auto song = read.songs.cbegin(); song != read.songs.cend(); ++song) {
            if (!m_songBookmarks.contains(song.key()))
                m_songBookmarks.insert(song.key(), song.value());
        }
        for (auto video = read.videos.cbegin(); video != read.videos.cend(); ++video) {
            if (!m_videoBookmarks.contains(video.key()))
                m_videoBookmarks.insert(video.key(), video.value());
        }
    }
    m_songBookmarkTextsStale = true;
    m_bookmarksRead = true;
    if (!read.error.isEmpty())
        showStatusMessage(read.error, kBookmarkErrorMessageMs);
    markBookmarkedHistory();
    if (std::exchange(m_bookmarksPaneWaits, false))
        showBookmarksPane();
}

void Saffrel::showBookmarksPane()
{
    auto* bookmarks = qobject_cast<TreeWishListFrame*>(bookmarksPane());
    if (!bookmarks)
        return;
    showLoadingStatus();
    bookmarks->loadBookmarks(m_songBookmarks, m_videoBookmarks);
}

void Saffrel::markBookmarkedHistory()
{
    bool marked = false;
    for (const QSharedPointer<BASS::TrackInfo>& entry : qAsConst(m_trackHistory)) {
        if (!entry->IsWishList() && isSongBookmarked(*entry)) {
            entry->SetWishList(true);
            marked = true;
        }
    }
    if (marked && !showTrackHistory())
        m_trackHistoryChanged = true;
}

// Until the maps are read, the file answers.
bool Saffrel::isVideoInWishList(const QString& id)
{
    if (!m_bookmarksRead)
        readBookmarks(false);
    return m_videoBookmarks.contains(id) || AppDatabase::instance().isVideoInWishList(id);
}

// Ids come from the video player and from web pages: one that could name
// a file outside the video folder is never taken.
void Saffrel::addVideoToWishList(const QString& id)
{
    if (!Video::isValidId(id))
        return;
    if (isVideoInWishList(id)) {
        QT_EXT::showInformation(tr("Video already exists in your wish list"), nullptr, this);
        return;
    }
    if (id == m_videoBeingAdded)
        return;
    m_videoBeingAdded = id;
    HttpVideo lookup;
    if (lookup.getVideoInfo(id)) {
        auto video = QSharedPointer<Video>::create();
        video->setRecord(lookup.video());
        addVideoBookmark(video);
    } else if (!lookup.requestFailed()) {
        QT_EXT::showInformation(tr("No video information found"), nullptr, this);
    }
    m_videoBeingAdded.clear();
}

void Saffrel::addVideoFromJson(const QString& json)
{
    auto video = QSharedPointer<Video>::create();
    video->fromJson(json);
    if (!Video::isValidId(video->videoId())) {
        QT_EXT::showInformation(tr("Video not found"), nullptr, this);
        return;
    }
    if (isVideoInWishList(video->videoId())) {
        QT_EXT::showInformation(tr("Video already exists in your wish list"), nullptr, this);
        return;
    }
    addVideoBookmark(video);
}

// The map always takes the video, as it does a song: a read of the file
// under way adds only what the map lacks. The Bookmarks pane, once there
// and loaded, takes it into its list.
void Saffrel::addVideoBookmark(const QSharedPointer<Video>& video)
{
    AppDatabase::instance().addWishListVideo(*video);
    m_videoBookmarks.insert(video->videoId(), video);
    if (TreeWishListFrame* pane = loadedBookmarksPane())
        pane->addVideo(video.data());
    addVideoBookmarkOnline(video.data());
    sendPlayerCommand(kBookmarkCaptionCommand, tr("Remove from bookmarks"), false);
}

void Saffrel::removeVideoFromWishList(const QString& id)
{
    if (!isVideoInWishList(id)) {
        QT_EXT::showInformation(tr("Video not found in your wish list"), nullptr, this);
        return;
    }
    m_videoBookmarks.remove(id);
    AppDatabase::instance().removeWishListVideo(id);
    removeVideoBookmarkOnline(id);
    if (TreeWishListFrame* pane = loadedBookmarksPane())
        pane->removeVideo(id);
}

void Saffrel::updateVideoBookmarkTitle(Video* video)
{
    AppDatabase::instance().setWishListVideoTitle(video->videoId(), video->title());
}

void Saffrel::renameVideoBookmark(const Video& video)
{
    const QSharedPointer<Video> stored = m_videoBookmarks.value(video.videoId());
    if (!stored)
        return;
    *stored = video;
    updateVideoBookmarkTitle(stored.data());
}

void Saffrel::addVideoBookmarkOnline(Video* video)
{
    m_trackApi.addVideo(video);
}

void Saffrel::removeVideoBookmarkOnline(const QString& id)
{
    m_trackApi.removeVideo(id);
}
