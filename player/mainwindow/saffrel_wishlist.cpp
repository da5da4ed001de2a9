// The wish lists: bookmarked songs and videos, kept in the application
// database and on the online bookmark service.

#include "player/mainwindow/saffrel.h"

#include "bassqt/trackinfo.h"
#include "player/panes/treewishlistframe.h"
#include "player/playback/appstream.h"
#include "player/services/httpvideo.h"
#include "player/storage/video.h"
#include "qtextlib/messageboxes.h"

namespace {

// The video player's bookmark button caption.
const uint kBookmarkCaptionCommand = 11;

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

void Saffrel::loadVideoBookmarks()
{
    if (!m_videoBookmarks.isEmpty() || m_videoBookmarksLoaded)
        return;
    AppDatabase::instance().wishListVideos(m_videoBookmarks);
    m_videoBookmarksLoaded = true;
}

bool Saffrel::isVideoInWishList(const QString& id)
{
    loadVideoBookmarks();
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

// The Bookmarks pane, once there and loaded, takes the video into the
// map and its list; without it the database holds the bookmark.
void Saffrel::addVideoBookmark(const QSharedPointer<Video>& video)
{
    AppDatabase::instance().addWishListVideo(*video);
    if (TreeWishListFrame* pane = loadedBookmarksPane()) {
        m_videoBookmarks.insert(video->videoId(), video);
        pane->addVideo(video.data());
    }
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
