/*
 * Puts videos behind the row logic of the song list. setVideos fills the video list, recordCount
 * makes the inherited rowCount and index follow it, and the inherited setData calls the flipTick
 * given here. Whatever would read the song list, such as data and checkAll, has to be overridden,
 * since that list is empty in this model.
 */
#include "player/panes/wishlistvideosmodel.h"

namespace {

bool isChecked(const Video& video)
{
    return video.isChecked();
}

} // namespace

WishListVideosModel::WishListVideosModel(QObject* parent, const QFont& font, const VideoMap* videos)
    : WishListModel(parent, font)
{
    // Without a map the model starts empty until setVideos is called.
    if (videos)
        setVideos(*videos);
}

void WishListVideosModel::setVideos(const VideoMap& videos)
{
    beginResetModel();
    m_videos = videos.values();
    // A row without a video sorts under an empty text, ahead of the titled ones.
    sortByText(m_videos, [](const Video& video) { return video.title(); });
    endResetModel();
}

Video* WishListVideosModel::videoAt(int row) const
{
    return m_videos.value(row).data();
}

void WishListVideosModel::checkAll(bool checked)
{
    for (const VideoPtr& video : qAsConst(m_videos)) {
        if (video)
            video->setChecked(checked);
    }
    refresh();
}

void WishListVideosModel::allVideos(VideoItems* items) const
{
    // The check function is not consulted here, so rows without a video are appended as null;
    // checkedVideos leaves them out.
    appendRecords(m_videos, items, isChecked, false);
}

void WishListVideosModel::checkedVideos(VideoItems* items) const
{
    appendRecords(m_videos, items, isChecked, true);
}

QVariant WishListVideosModel::data(const QModelIndex& index, int role) const
{
    const Video* video = index.isValid() ? videoAt(index.row()) : nullptr;
    if (!video)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return video->title();
    case Qt::CheckStateRole:
        return index.column() == 0 ? checkState(video->isChecked()) : QVariant();
    case Qt::DecorationRole:
        return videoIcon();
    default:
        return {};
    }
}

bool WishListVideosModel::flipTick(int row)
{
    Video* video = videoAt(row);
    if (!video)
        return false;
    video->setChecked(!video->isChecked());
    return true;
}
