#include "player/panes/treewishlistaudioframe.h"

#include "bassqt/trackinfo.h"
#include "player/music/musicwindow.h"
#include "player/panes/treeartisttracks.h"

#include <QAction>
#include <QCursor>
#include <QListView>
#include <QMenu>
#include <QStandardItemModel>

#include <algorithm>

namespace {

QIcon wishListSongIcon(const BASS::TrackInfo& track)
{
    if (!track.IsVideo())
        return QIcon(QStringLiteral(":/Saffrel/Resources/song.png"));
    return QIcon(track.IsVideoIDEmpty() ? QStringLiteral(":/Saffrel/Resources/Video.ico")
                                        : QStringLiteral(":/Saffrel/Resources/video.png"));
}

} // namespace

TreeWishListAudioFrame::TreeWishListAudioFrame(QWidget* parent)
    : TreeBaseFrame(parent, false)
    , m_list(new QListView(this))
    , m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("TreeWishListAudioFrame"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { showRowMenu(m_list->indexAt(position).row()); });
    setCenterWidget(m_list);
}

QStandardItem* TreeWishListAudioFrame::checkableRow(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setToolTip(text);
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    return item;
}

// Sorted without regard to letter case, as the user reads the names.
void TreeWishListAudioFrame::loadTracks(const TrackMap& tracks)
{
    initPane();
    m_model->clear();
    m_tracks = tracks.values();
    std::sort(m_tracks.begin(), m_tracks.end(), [](const TrackPtr& a, const TrackPtr& b) {
        return a->GetArtistTitle(false).compare(b->GetArtistTitle(false), Qt::CaseInsensitive) < 0;
    });
    for (const TrackPtr& track : m_tracks) {
        QStandardItem* item = checkableRow(track->GetArtistTitle(false));
        item->setIcon(wishListSongIcon(*track));
        if (track->HasVideoLink()) {
            QFont italic = m_list->font();
            italic.setItalic(true);
            item->setFont(italic);
        }
        m_model->appendRow(item);
    }
}

void TreeWishListAudioFrame::reloadFromWindow()
{
    if (MusicWindow* window = MusicWindow::instance())
        loadTracks(window->songBookmarks());
}

void TreeWishListAudioFrame::addTrack(const BASS::TrackInfo*)
{
    reloadFromWindow();
}

void TreeWishListAudioFrame::removeTrack(const BASS::TrackInfo*)
{
    reloadFromWindow();
}

void TreeWishListAudioFrame::updateTrack(const BASS::TrackInfo*)
{
    reloadFromWindow();
}

const BASS::TrackInfo* TreeWishListAudioFrame::trackAt(int row) const
{
    return row >= 0 && row < m_tracks.count() ? m_tracks.at(row).data() : nullptr;
}

void TreeWishListAudioFrame::checkAll(bool checked)
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> TreeWishListAudioFrame::checkedRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row)->checkState() == Qt::Checked)
            rows << row;
    }
    return rows;
}

QList<const BASS::TrackInfo*> TreeWishListAudioFrame::checkedTracks() const
{
    QList<const BASS::TrackInfo*> tracks;
    for (int row : checkedRows())
        tracks << trackAt(row);
    return tracks;
}

// The record stays alive while the menu runs: the window replaces its map
// entry, and this page keeps its own reference until the action is done.
void TreeWishListAudioFrame::showRowMenu(int row)
{
    m_current = m_tracks.value(row);
    if (!m_current)
        return;
    QMenu menu(this);
    const auto addAction = [&menu](const QString& text, int id, const QString& icon) {
        menu.addAction(QIcon(icon), text)->setData(id);
    };
    addAction(tr("Add to playlist"), AddToPlaylistAction, QStringLiteral(":/Saffrel/Resources/Playlist.png"));
    addAction(tr("Add to playlist as video"), AddAsVideoAction, QStringLiteral(":/Saffrel/Resources/Video.ico"));
    menu.addSeparator();
    addAction(tr("Artist tracks"), ArtistTracksAction, QString());
    menu.addSeparator();
    addAction(tr("Remove from bookmarks"), RemoveAction, QString());
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen)
        doAction(chosen->data().toInt());
    m_current.reset();
}

void TreeWishListAudioFrame::doAction(int id)
{
    const TrackPtr track = m_current;
    m_current.reset();
    if (!track)
        return;
    MusicWindow* window = MusicWindow::instance();
    switch (id) {
    case ArtistTracksAction:
        if (window)
            window->showArtistTracks(track->GetArtist());
        break;
    case RemoveAction: emit signal_removeFromWishList(track.data()); break;
    case AddToPlaylistAction:
    case AddAsVideoAction: addToPlaylist(*track, id == AddAsVideoAction); break;
    default: break;
    }
}

// A video entry without an id is found by its text when played.
void TreeWishListAudioFrame::addToPlaylist(const BASS::TrackInfo& menuTrack, bool asVideo)
{
    QList<const BASS::TrackInfo*> tracks = checkedTracks();
    if (tracks.isEmpty())
        tracks << &menuTrack;
    if (MusicWindow* window = MusicWindow::instance())
        window->addToPlaylist(TreeArtistTracks::playlistTracks(tracks, false), false, asVideo);
    checkAll(false);
}
