#pragma once

#include "player/panes/treewishlistaudioframe.h"

#include <QMap>

class TreeWishListVideoView;
class Video;

// The videos page of the Bookmarks pane: the window's bookmarked videos,
// sorted by title, with the selected video's thumbnail below them. The
// songs page's actions serve it, on videos. GUI thread only.
class TreeWishListVideoFrame : public TreeWishListAudioFrame
{
    Q_OBJECT
public:
    using VideoPtr = QSharedPointer<Video>;
    using VideoMap = QMap<QString, VideoPtr>;

    explicit TreeWishListVideoFrame(QWidget* parent = nullptr);

    TreeWishListVideoView* videoView() const;

    void loadVideos(const VideoMap& videos);
    // The window changed its bookmarks; the list follows its map.
    void addVideo(const Video* video);
    void removeVideo(const QString& videoId);
    void updateVideo(const Video* video);

    QList<const Video*> checkedVideos() const;
    // Playlist pane entries named by the title, with the video's id or,
    // without ids, found by the title when played.
    static BASS::TrackInfoList playlistTracks(const QList<const Video*>& videos, bool withIds);
    void doAction(int id) override;

signals:
    void signal_addToWishList(const Video* video);
    void signal_removeFromWishList(const Video* video);
    void signal_updateWishList(const Video* video);

public slots:
    void slot_videoActivated(const Video* video);
    void slot_videoContextMenu(const Video* video);
    void slot_videoSelected(const Video* video);
    void slot_setImageFinished(const QString& location) override;

protected:
    TreeWishListView* createList() override;
    PictureFrameShape pictureFrameShape() const override;
    void showCurrentRowMenu() override;

private:
    void reloadVideosFromWindow();
    VideoPtr sharedVideo(const Video* video) const;
    void showVideoMenu(const VideoPtr& video);
    // Artist and title in the properties dialog become the video's title.
    void renameVideo(const Video& video);
    // The ticked videos, else the menu's video; with or without their ids.
    void addToPlaylist(const Video& menuVideo, bool withIds);

    VideoMap m_videos;
    VideoPtr m_currentVideo;
    // Thumbnail location to the video whose thumbnail was asked for.
    QMap<QString, VideoPtr> m_thumbnails;
};
