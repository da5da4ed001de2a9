#pragma once

#include "player/panes/treewishlistview.h"
#include "player/panes/wishlistvideosmodel.h"

// The list of bookmarked videos, sorted by title: the song list's
// gestures, reported with the video. Its context menu acts on the
// current row, wherever the mouse is. GUI thread only.
class TreeWishListVideoView : public TreeWishListView
{
    Q_OBJECT
public:
    explicit TreeWishListVideoView(QWidget* parent = nullptr, bool playButton = false);

    void setVideos(const WishListVideosModel::VideoMap& videos);

    void checkedVideos(WishListVideosModel::VideoItems* items) const;
    void allVideos(WishListVideosModel::VideoItems* items) const;
    Video* videoAt(int row) const;

signals:
    void signal_videoActivated(const Video* video);
    void signal_videoContextMenu(const Video* video);
    void signal_videoSelected(const Video* video);

protected:
    void selectionSettled(QModelIndex& index) override;
    void itemContextMenu(QModelIndex index) override;
    void activateIndex(const QModelIndex& index) override;

private:
    WishListVideosModel* videosModel() const;
};
