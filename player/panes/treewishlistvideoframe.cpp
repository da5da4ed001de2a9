/*
 * Shows the window's video bookmarks and turns gestures on a row into actions on that video. The
 * list reports plain pointers, which are exchanged for the shared pointers in m_videos; the chosen
 * one waits in m_currentVideo until doAction() takes it. An added, removed or changed video makes
 * the page fetch the window's whole map again, so the window must change its map before it tells
 * this page. Thumbnails that were asked for are remembered by location, and the finished picture
 * is stored in the video for the next selection.
 */
#include "player/panes/treewishlistvideoframe.h"

#include "bassqt/trackinfo.h"
#include "player/dialogs/trackpropertiesdlg.h"
#include "player/music/musicwindow.h"
#include "player/panes/treeimageframe.h"
#include "player/panes/treewishlistvideoview.h"
#include "player/storage/video.h"
#include "qtextlib/labelex.h"
#include "qtextlib/stringhelpers.h"

#include <QPixmap>

TreeWishListVideoFrame::TreeWishListVideoFrame(QWidget* parent)
    : TreeWishListAudioFrame(parent)
{
    setObjectName(QStringLiteral("TreeWishListVideoFrame"));
    setHeaderText(tr("Video"));
}

TreeWishListView* TreeWishListVideoFrame::createList()
{
    auto* list = new TreeWishListVideoView(this, true);
    connect(list, &TreeWishListVideoView::signal_videoActivated, this, &TreeWishListVideoFrame::slot_videoActivated);
    connect(list, &TreeWishListVideoView::signal_videoContextMenu, this,
            &TreeWishListVideoFrame::slot_videoContextMenu);
    connect(list, &TreeWishListVideoView::signal_videoSelected, this, &TreeWishListVideoFrame::slot_videoSelected);
    return list;
}

TreeWishListAudioFrame::PictureFrameShape TreeWishListVideoFrame::pictureFrameShape() const
{
    return {150, 210, QStringLiteral("Video")};
}

TreeWishListVideoView* TreeWishListVideoFrame::videoView() const
{
    // The cast needs no check because createList() makes no other kind of list.
    return static_cast<TreeWishListVideoView*>(listView());
}

void TreeWishListVideoFrame::loadVideos(const VideoMap& videos)
{
    // Comes first because the list is used below without a null check.
    initPane();
    // A picture still on its way for the old list then finds no entry in slot_setImageFinished()
    // and is stored nowhere.
    m_thumbnails.clear();
    m_videos = videos;
    videoView()->setVideos(videos);
}

void TreeWishListVideoFrame::reloadVideosFromWindow()
{
    // Without a window the list stays as it was.
    if (MusicWindow* window = MusicWindow::instance())
        loadVideos(window->videoBookmarks());
}

// The argument is not read here, nor in the two methods below; it is the window's map that counts.
void TreeWishListVideoFrame::addVideo(const Video*)
{
    reloadVideosFromWindow();
}

void TreeWishListVideoFrame::removeVideo(const QString&)
{
    reloadVideosFromWindow();
}

void TreeWishListVideoFrame::updateVideo(const Video*)
{
    reloadVideosFromWindow();
}

QList<const Video*> TreeWishListVideoFrame::checkedVideos() const
{
    QList<const Video*> videos;
    if (listView())
        videoView()->checkedVideos(&videos);
    return videos;
}

// Finds the video by its id, then insists on the same object. A copy with an equal id, like the
// one renameVideo() makes, gives null. The pointer is read, so it must still be alive.
TreeWishListVideoFrame::VideoPtr TreeWishListVideoFrame::sharedVideo(const Video* video) const
{
    if (!video)
        return VideoPtr();
    const VideoPtr shared = m_videos.value(video->videoId());
    return shared.data() == video ? shared : VideoPtr();
}

void TreeWishListVideoFrame::slot_videoActivated(const Video* video)
{
    // With Ctrl held the activation is dropped before m_currentVideo is touched.
    if (isCtrlHeld())
        return;
    // May become null, in which case doAction() returns without acting.
    m_currentVideo = sharedVideo(video);
    doAction(YoutubeAction);
}

void TreeWishListVideoFrame::slot_videoContextMenu(const Video* video)
{
    showVideoMenu(sharedVideo(video));
}

void TreeWishListVideoFrame::showCurrentRowMenu()
{
    // Without a current row the row is -1; a null video then opens no menu.
    showVideoMenu(sharedVideo(videoView()->videoAt(videoView()->currentIndex().row())));
}

void TreeWishListVideoFrame::showVideoMenu(const VideoPtr& video)
{
    if (!video)
        return;
    // Must be set before the menu runs, since doAction() receives only the action's id.
    m_currentVideo = video;
    execMenu({BookmarkAction, AddAsVideoAction});
}

void TreeWishListVideoFrame::doAction(int id)
{
    // The local copy keeps the video alive to the end of the switch, even when an action makes the
    // window reload the list. The member is emptied so that a later action cannot reuse an old
    // choice.
    const VideoPtr video = m_currentVideo;
    m_currentVideo.reset();
    if (!video)
        return;
    MusicWindow* window = MusicWindow::instance();
    switch (id) {
    case GoogleAction:
        if (window)
            window->searchGoogle(video->title(), true);
        break;
    case YoutubeAction:
    case ArtistTracksAction:
    case PlayAction:
        if (window)
            window->playVideo(video->videoId(), MusicWindow::VideoInPlayer);
        break;
    case BookmarkAction: emit signal_addToWishList(video.data()); break;
    case RemoveAction: emit signal_removeFromWishList(video.data()); break;
    case PropertiesAction: renameVideo(*video); break;
    case AddToPlaylistAction:
    case AddAsVideoAction: addToPlaylist(*video, id == AddToPlaylistAction); break;
    default: break;
    }
}

// The window stores the title of a video it still holds; the list is
// rebuilt either way.
void TreeWishListVideoFrame::renameVideo(const Video& video)
{
    // A song record serves to split the title into artist and title for the dialog; the edited
    // parts are joined again below.
    BASS::TrackInfo song;
    song.SetArtistTitle(video.title(), true);
    TrackPropertiesDlg dialog(false, this);
    dialog.setTrack(song);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A QObject has no copy constructor, so the copy is made by assignment. The listed video
    // itself keeps its old title.
    Video renamed;
    renamed = video;
    renamed.setTitle(dialog.track().GetArtistTitle(false));
    if (MusicWindow* window = MusicWindow::instance())
        window->renameVideoBookmark(renamed);
    updateVideo(&renamed);
}

void TreeWishListVideoFrame::addToPlaylist(const Video& menuVideo, bool withIds)
{
    QList<const Video*> videos = checkedVideos();
    // Ticks win over the row under the menu: with two videos ticked and the menu opened on a
    // third, the two are sent and the third is not.
    if (videos.isEmpty())
        videos << &menuVideo;
    sendToPlaylist(playlistTracks(videos, withIds), true);
    // Comes after the tracks are built, so the next menu action starts without ticks.
    checkAll(false);
}

// Makes a new track for each video, so the playlist shares no object with the bookmarks. The list
// must hold no null pointers.
BASS::TrackInfoList TreeWishListVideoFrame::playlistTracks(const QList<const Video*>& videos, bool withIds)
{
    BASS::TrackInfoList tracks;
    for (const Video* video : videos) {
        QSharedPointer<BASS::TrackInfo> track(new BASS::TrackInfo);
        if (withIds)
            track->SetVideoID(video->videoId());
        track->SetArtistTitle(video->title(), true);
        tracks.append(track);
    }
    return tracks;
}

void TreeWishListVideoFrame::slot_videoSelected(const Video* video)
{
    const VideoPtr shared = sharedVideo(video);
    // With no video selected, the last picture and its tooltip stay.
    if (!shared)
        return;
    QT_EXT::LabelEx* label = imageFrame()->imageLabel();
    const QString location = shared->thumbnail();
    const VideoPtr known = m_thumbnails.value(location);
    // The entry is made when the picture is requested, so it may exist before the picture does; in
    // that case the picture is requested again.
    if (known && !known->hasNoImage()) {
        // Calls off a request left from another row before the stored picture goes into the label.
        label->cancelImage();
        QPixmap picture;
        known->loadImage(picture);
        label->setPixmap(picture);
    } else if (requestPicture(location)) {
        // Lets slot_setImageFinished(), which is told only the location, find the video.
        m_thumbnails.insert(location, shared);
    }
    label->setToolTip(QT_EXT::plainToolTip(shared->title()));
}

// Takes the picture back from the label and keeps it in the video, so selecting that video again
// needs no request. An unknown location or an empty picture stores nothing.
void TreeWishListVideoFrame::slot_setImageFinished(const QString& location)
{
    const VideoPtr video = m_thumbnails.value(location);
    const QPixmap* pixmap = imageFrame()->imageLabel()->pixmap();
    if (video && pixmap && !pixmap->isNull())
        video->setImage(*pixmap);
}
