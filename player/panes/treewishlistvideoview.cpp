/*
 * Adapts the song list to videos: it installs a videos model and overrides the gesture hooks to
 * send the video instead of a track. Rows are translated to videos through that model, and before
 * the first fill lookups give null and the collecting calls leave their list untouched.
 */
#include "player/panes/treewishlistvideoview.h"

TreeWishListVideoView::TreeWishListVideoView(QWidget* parent, bool playButton)
    : TreeWishListView(parent, playButton)
{
}

void TreeWishListVideoView::setVideos(const WishListVideosModel::VideoMap& videos)
{
    installModel(new WishListVideosModel(this, font(), &videos));
}

WishListVideosModel* TreeWishListVideoView::videosModel() const
{
    // Null before the first fill, which is why the callers test it.
    return qobject_cast<WishListVideosModel*>(wishListModel());
}

void TreeWishListVideoView::checkedVideos(WishListVideosModel::VideoItems* items) const
{
    if (WishListVideosModel* model = videosModel())
        model->checkedVideos(items);
}

void TreeWishListVideoView::allVideos(WishListVideosModel::VideoItems* items) const
{
    if (WishListVideosModel* model = videosModel())
        model->allVideos(items);
}

Video* TreeWishListVideoView::videoAt(int row) const
{
    WishListVideosModel* model = videosModel();
    return model ? model->videoAt(row) : nullptr;
}

void TreeWishListVideoView::selectionSettled(QModelIndex& index)
{
    emit signal_videoSelected(videoAt(index.row()));
}

void TreeWishListVideoView::itemContextMenu(QModelIndex)
{
    // A row without a video sends no signal, unlike the song list, which reports null.
    if (const Video* video = videoAt(currentIndex().row()))
        emit signal_videoContextMenu(video);
}

void TreeWishListVideoView::activateIndex(const QModelIndex& index)
{
    emit signal_videoActivated(videoAt(index.row()));
}
