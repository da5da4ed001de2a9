#include "player/panes/treewishlistvideoframe.h"

#include "bassqt/trackinfo.h"
#include "player/dialogs/trackpropertiesdlg.h"
#include "player/music/musicwindow.h"
#include "player/storage/video.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QStandardItemModel>

#include <algorithm>

TreeWishListVideoFrame::TreeWishListVideoFrame(QWidget* parent)
    : TreeWishListAudioFrame(parent)
{
    setObjectName(QStringLiteral("TreeWishListVideoFrame"));
}

void TreeWishListVideoFrame::loadVideos(const VideoMap& videos)
{
    initPane();
    model()->clear();
    m_videos = videos.values();
    std::sort(m_videos.begin(), m_videos.end(), [](const VideoPtr& a, const VideoPtr& b) {
        return a->title().compare(b->title(), Qt::CaseInsensitive) < 0;
    });
    const QIcon icon(QStringLiteral(":/Saffrel/Resources/video.png"));
    for (const VideoPtr& video : m_videos) {
        QStandardItem* item = checkableRow(video->title());
        item->setIcon(icon);
        model()->appendRow(item);
    }
}

void TreeWishListVideoFrame::reloadVideosFromWindow()
{
    if (MusicWindow* window = MusicWindow::instance())
        loadVideos(window->videoBookmarks());
}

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

const Video* TreeWishListVideoFrame::videoAt(int row) const
{
    return row >= 0 && row < m_videos.count() ? m_videos.at(row).data() : nullptr;
}

QList<const Video*> TreeWishListVideoFrame::checkedVideos() const
{
    QList<const Video*> videos;
    for (int row : checkedRows())
        videos << videoAt(row);
    return videos;
}

void TreeWishListVideoFrame::showRowMenu(int row)
{
    const VideoPtr video = m_videos.value(row);
    if (!video)
        return;
    QMenu menu(this);
    QAction* remove = menu.addAction(tr("Remove from bookmarks"));
    menu.addSeparator();
    QAction* properties = menu.addAction(tr("Properties") + QStringLiteral("..."));
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == remove)
        emit signal_removeFromWishList(video.data());
    else if (chosen == properties)
        renameVideo(*video);
}

// The window stores the title of a video it still holds; the list is
// rebuilt either way.
void TreeWishListVideoFrame::renameVideo(const Video& video)
{
    BASS::TrackInfo song;
    song.SetArtistTitle(video.title(), true);
    TrackPropertiesDlg dialog(false, this);
    dialog.setTrack(song);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Video renamed;
    renamed = video;
    renamed.setTitle(dialog.track().GetArtistTitle(false));
    if (MusicWindow* window = MusicWindow::instance())
        window->renameVideoBookmark(renamed);
    updateVideo(&renamed);
}
