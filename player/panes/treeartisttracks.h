#pragma once

#include "player/panes/treewishlistview.h"

#include <QMap>

class QAction;

// The song list of the music panes: the top tracks and playlist pages of
// the albums view and the Playlist pane's list. The owning pane fills it;
// the ticks live in the songs. With its own menu it hands songs to the
// Playlist pane or the bookmarks through the main window. GUI thread only.
class TreeArtistTracks : public TreeWishListView
{
    Q_OBJECT
public:
    // With playButton each row shows a play button under the mouse; with
    // ownMenu the list opens its own context menu for its songs.
    TreeArtistTracks(QWidget* parent, bool playButton, bool ownMenu);

    bool hasPlayButton() const { return m_playButton; }
    bool hasOwnMenu() const { return ownMenu; }

    using TreeWishListView::setTracks;
    // The map's songs in key order.
    void setTracks(const QMap<QString, WishListModel::TrackPtr>& tracks);
    int trackCount() const;
    WishListModel::TrackItems allTracks() const;
    WishListModel::TrackItems checkedTracks() const;

    // Songs holding only the "artist - title" texts of these, in their
    // order, each with the id made from its text (the playlist takes equal
    // texts once): a bookmark's file field is its picture, no sound.
    static BASS::TrackInfoList playlistTracks(const WishListModel::TrackItems& songs);

protected slots:
    void slot_trackContextMenu(const BASS::TrackInfo* track);
    void slot_Action(QAction* action);

protected:
    virtual void showTrackMenu(const BASS::TrackInfo* track);

private:
    void addToPlaylist(const WishListModel::TrackItems& songs, bool asVideo);
    void bookmark(const WishListModel::TrackItems& songs);
    // The ticked songs, else the one under the menu.
    WishListModel::TrackItems checkedOrContext() const;

    const bool m_playButton;
    bool ownMenu;
    const BASS::TrackInfo* contextTrack = nullptr;
};
