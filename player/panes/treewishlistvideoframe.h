#pragma once

#include "player/panes/treewishlistaudioframe.h"

#include <QMap>

class Video;

// The videos page of the Bookmarks pane: the window's bookmarked videos,
// sorted by title. Its song rows stay empty. GUI thread only.
class TreeWishListVideoFrame : public TreeWishListAudioFrame
{
    Q_OBJECT
public:
    using VideoPtr = QSharedPointer<Video>;
    using VideoMap = QMap<QString, VideoPtr>;

    explicit TreeWishListVideoFrame(QWidget* parent = nullptr);

    void loadVideos(const VideoMap& videos);
    // The window changed its bookmarks; the rows follow its map.
    void addVideo(const Video* video);
    void removeVideo(const QString& videoId);
    void updateVideo(const Video* video);

    // Null for a row that is not there.
    const Video* videoAt(int row) const;
    QList<const Video*> checkedVideos() const;

signals:
    void signal_addToWishList(const Video* video);
    void signal_removeFromWishList(const Video* video);
    void signal_updateWishList(const Video* video);

protected:
    void showRowMenu(int row) override;

private:
    void reloadVideosFromWindow();
    // Artist and title in the properties dialog become the video's title.
    void renameVideo(const Video& video);

    QList<VideoPtr> m_videos;
};
