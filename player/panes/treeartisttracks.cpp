/*
 * Shows songs for a pane and carries out the commands of its own context menu. A right-click
 * stores the song in contextTrack and opens the menu; the chosen entry's code then leads
 * slot_Action to the songs and to the main window. The single-song commands take the ticked songs
 * before the clicked one, while the "all" commands ignore the ticks. The playlist gets fresh
 * copies, the bookmarks the listed songs themselves. Without a main window nothing is handed over.
 */
#include "player/panes/treeartisttracks.h"

#include "player/music/musicwindow.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>

namespace {

// The command codes of the menu's entries.
enum TlTrackAction {
    // The codes travel in the action's data. They start at 1, so that an action without data,
    // which reads as 0, falls to the default case and does nothing.
    TlAddToPlaylistAction = 1,
    TlAddAsVideoAction = 2,
    TlBookmarkAction = 3,
    TlAddAllAction = 4,
    TlAddAllAsVideoAction = 5,
};

const QString kTlSongIcon = QStringLiteral(":/Saffrel/Resources/song.png");
const QString kTlVideoIcon = QStringLiteral(":/Saffrel/Resources/Video.ico");

} // namespace

TreeArtistTracks::TreeArtistTracks(QWidget* parent, bool playButton, bool ownMenu)
    : TreeWishListView(parent, playButton)
    , m_playButton(playButton)
    , ownMenu(ownMenu)
{
    connect(this, &TreeWishListView::signal_trackContextMenu, this, &TreeArtistTracks::slot_trackContextMenu);
}

void TreeArtistTracks::setTracks(const QMap<QString, WishListModel::TrackPtr>& tracks)
{
    // Calls the base class overload for lists, which stays visible beside this one through the
    // using declaration in the class. QMap::values() returns the songs sorted by key.
    setTracks(tracks.values(), false);
}

int TreeArtistTracks::trackCount() const
{
    return wishListModel() ? wishListModel()->rowCount() : 0;
}

WishListModel::TrackItems TreeArtistTracks::allTracks() const
{
    WishListModel::TrackItems items;
    allItems(&items);
    return items;
}

WishListModel::TrackItems TreeArtistTracks::checkedTracks() const
{
    WishListModel::TrackItems items;
    checkedItems(&items);
    return items;
}

BASS::TrackInfoList TreeArtistTracks::playlistTracks(const WishListModel::TrackItems& songs)
{
    BASS::TrackInfoList tracks;
    for (const BASS::TrackInfo* song : songs) {
        if (!song)
            continue;
        WishListModel::TrackPtr copy(new BASS::TrackInfo);
        copy->SetArtistTitle(song->GetArtistTitle(false), false);
        tracks.append(copy);
    }
    return tracks;
}

void TreeArtistTracks::slot_trackContextMenu(const BASS::TrackInfo* track)
{
    contextTrack = track;
    if (ownMenu)
        showTrackMenu(track);
}

void TreeArtistTracks::showTrackMenu(const BASS::TrackInfo* track)
{
    if (!track)
        return;
    QMenu menu(this);
    const auto addAction = [&menu](const QString& icon, const QString& text, int code) {
        QAction* action = menu.addAction(QIcon(icon), text);
        action->setData(code);
        return action;
    };
    addAction(kTlSongIcon, tr("Add to playlist"), TlAddToPlaylistAction);
    addAction(kTlVideoIcon, tr("Add to playlist as video"), TlAddAsVideoAction);
    menu.addSeparator();
    addAction(kTlSongIcon, tr("Add all to playlist"), TlAddAllAction);
    addAction(kTlVideoIcon, tr("Add all to playlist as video"), TlAddAllAsVideoAction);
    menu.addSeparator();
    QAction* bookmarkAction =
        addAction(QStringLiteral(":/Saffrel/Resources/Add_Bookmark.png"), tr("Bookmark"), TlBookmarkAction);
    const MusicWindow* window = MusicWindow::instance();
    // Greyed out once the song under the mouse is bookmarked; with no main window to ask, it stays
    // enabled.
    bookmarkAction->setEnabled(!window || !window->isSongBookmarked(*track));
    connect(&menu, &QMenu::triggered, this, &TreeArtistTracks::slot_Action);
    // Blocks until the menu closes. slot_Action runs inside this call, while the menu and its
    // actions on the stack still exist.
    menu.exec(QCursor::pos());
}

void TreeArtistTracks::slot_Action(QAction* action)
{
    switch (action->data().toInt()) {
    case TlAddToPlaylistAction: addToPlaylist(checkedOrContext(), false); break;
    case TlAddAsVideoAction: addToPlaylist(checkedOrContext(), true); break;
    case TlAddAllAction: addToPlaylist(allTracks(), false); break;
    case TlAddAllAsVideoAction: addToPlaylist(allTracks(), true); break;
    case TlBookmarkAction: bookmark(checkedOrContext()); break;
    default: break;
    }
}

WishListModel::TrackItems TreeArtistTracks::checkedOrContext() const
{
    // Ticks win: with three songs ticked and a right-click on a fourth, the three are taken and
    // the fourth is not.
    WishListModel::TrackItems songs = checkedTracks();
    if (songs.isEmpty() && contextTrack)
        songs << contextTrack;
    return songs;
}

void TreeArtistTracks::addToPlaylist(const WishListModel::TrackItems& songs, bool asVideo)
{
    const BASS::TrackInfoList tracks = playlistTracks(songs);
    if (tracks.isEmpty())
        return;
    if (MusicWindow* window = MusicWindow::instance())
        window->addToPlaylist(tracks, false, asVideo);
    // Also after "add all", so that the next command starts without old ticks, which would go
    // before the song clicked.
    uncheckAll();
}

void TreeArtistTracks::bookmark(const WishListModel::TrackItems& songs)
{
    MusicWindow* window = MusicWindow::instance();
    for (const BASS::TrackInfo* song : songs) {
        if (window && song)
            window->slot_addToWishList(song);
    }
    uncheckAll();
}
