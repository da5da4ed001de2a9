// The window's bookmark slots for songs and videos: the now-playing song,
// replacing and removing a bookmark, and the online service's answers.

#include "player/mainwindow/saffrel.h"

#include "bassqt/trackinfo.h"
#include "player/panes/treewishlistframe.h"
#include "player/storage/appdatabase.h"
#include "player/storage/logcategories.h"
#include "player/storage/video.h"

namespace {

// How long the bookmark service's failure stays in the status bar.
const int kBookmarkServiceMessageMs = 15000;

} // namespace

void Saffrel::connectBookmarkActions()
{
    connect(actionBookmark_Song, &QAction::triggered, this, &Saffrel::slot_addNowPlayingToWishList);
    connect(&m_trackApi, &TrackAPI::signal_trackFinished, this, &Saffrel::slot_trackFinished);
}

void Saffrel::slot_addNowPlayingToWishList()
{
    if (bookmarkCurrentTrack())
        enableBookmarkActions(false);
}

// Stored again under the one key the window looks songs up by.
void Saffrel::slot_updateWishList(const BASS::TrackInfo* track)
{
    if (!track)
        return;
    BASS::TrackInfo copy = *track;
    copy.SetID(track->GetBookmarkID());
    AppDatabase& database = AppDatabase::instance();
    database.removeWishListTrack(copy);
    m_trackApi.removeTrack(&copy);
    m_songBookmarks.remove(copy.GetID());
    database.addWishListTrack(copy);
    m_trackApi.addTrack(&copy);
    auto stored = QSharedPointer<BASS::TrackInfo>::create(copy);
    stored->SetWishList(true);
    m_songBookmarks.insert(stored->GetID(), stored);
    m_songBookmarkTextsStale = true;
    if (TreeWishListFrame* pane = loadedBookmarksPane())
        pane->updateTrack(stored.data());
}

// The online service keeps its copy: removing is local.
void Saffrel::slot_removeFromWishList(const BASS::TrackInfo* track)
{
    if (!track)
        return;
    const QString id = track->GetBookmarkID();
    const QSharedPointer<BASS::TrackInfo> stored = m_songBookmarks.value(id);
    if (!stored)
        return;
    stored->SetWishList(false);
    AppDatabase::instance().removeWishListTrack(*stored);
    updateTrackBookmarkViews(stored.data());
    m_songBookmarks.remove(id);
    m_songBookmarkTextsStale = true;
    if (TreeWishListFrame* pane = loadedBookmarksPane())
        pane->removeTrack(stored.data());
}

void Saffrel::slot_addToWishList(const Video* video)
{
    if (video)
        addVideoToWishList(video->videoId());
}

void Saffrel::slot_removeFromWishList(const Video* video)
{
    if (video)
        removeVideoFromWishList(video->videoId());
}

void Saffrel::slot_updateWishList(const Video* video)
{
    if (!video || !Video::isValidId(video->videoId()))
        return;
    // Copied first: the video may be the map's entry, which goes next.
    auto copy = QSharedPointer<Video>::create();
    *copy = *video;
    // The row, the map's entry and the online copy go first.
    if (isVideoInWishList(copy->videoId()))
        removeVideoFromWishList(copy->videoId());
    AppDatabase::instance().addWishListVideo(*copy);
    addVideoBookmarkOnline(copy.data());
    if (TreeWishListFrame* pane = loadedBookmarksPane()) {
        m_videoBookmarks.insert(copy->videoId(), copy);
        pane->updateVideo(copy.data());
    }
}

// An empty status is success. The bookmark is kept here whatever the
// service says: its failure is said once a run, not once per bookmark.
void Saffrel::slot_trackFinished(const QString& id, const QString& status)
{
    if (status.isEmpty())
        return;
    qCDebug(lcWindow).noquote() << "bookmark service:" << id << status;
    if (m_bookmarkServiceReported)
        return;
    m_bookmarkServiceReported = true;
    const QString text =
        tr("Bookmarks are kept on this computer; the online bookmark service did not take them (%1)").arg(status);
    qCWarning(lcWindow).noquote() << text;
    showStatusMessage(text, kBookmarkServiceMessageMs);
}
