#pragma once

#include "player/panes/wishlistmodel.h"
#include "player/storage/video.h"

#include <QMap>

// The rows of the bookmarked videos, sorted by title; the tick is the
// video's own. The inherited song rows stay empty. GUI thread only.
class WishListVideosModel : public WishListModel
{
    Q_OBJECT
public:
    using VideoPtr = QSharedPointer<Video>;
    using VideoMap = QMap<QString, VideoPtr>;
    using VideoItems = QList<const Video*>;

    WishListVideosModel(QObject* parent, const QFont& font, const VideoMap* videos = nullptr);

    void setVideos(const VideoMap& videos);
    // Null off the rows and for a row without a video.
    Video* videoAt(int row) const;

    void checkAll(bool checked) override;
    void allVideos(VideoItems* items) const;
    void checkedVideos(VideoItems* items) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool flipTick(int row) override;
    int recordCount() const override { return m_videos.size(); }

private:
    QList<VideoPtr> m_videos;
};
