#pragma once

#include "player/panes/treebasestations.h"
#include "player/services/brontalradioapi.h"

class QAction;
class QTreeWidgetItem;

// The Last.fm pane's list: the Last.fm stations of the directory client,
// the global tag stations, a row to type an artist or tag into and, with a
// Last.fm user name, a Playlists node whose list nodes load their artists
// or tracks when expanded. Artist and track rows play, go to the Playlist
// pane or open the artist in the Music pane, through the window. Several
// requests fill the list of one load, so it empties itself when it loads.
// GUI thread only.
class TreeLastFM : public TreeBaseStations
{
    Q_OBJECT
public:
    // The kinds of the rows the list makes itself.
    enum RowKind { TrackRow = 11, ArtistRow = 12, PlaylistsNode = 13 };

    explicit TreeLastFM(QWidget* parent = nullptr);
    ~TreeLastFM() override;

    // Clears the list and asks the client again; nothing while it works.
    virtual void loadList();
    // The rows of a list node, else the row itself, to the Playlist pane.
    virtual void addItemToPlaylist(QTreeWidgetItem* item);
    void reload() override;

    // Null until a load finished.
    QTreeWidgetItem* inputRow() const { return m_inputRow; }
    // Null without a Last.fm user name.
    QTreeWidgetItem* playlistsNode() const { return m_playlistsNode; }
    // The list node whose rows go to the Playlist pane when its request
    // ends; null when none waits.
    QTreeWidgetItem* pendingNode() const { return m_pendingNode; }

    // The rows it deletes are forgotten; a Playlists node still waiting for
    // its place stays.
    void clearList() override;
    void setSorting() override;
    void hideDefaultColumns() override;
    // The category nodes keep their texts without counts.
    void setNodeCountText(QTreeWidgetItem* node) override;
    // Expansions while the base builds a row start no request.
    TreeStationItem* addStationItem(const BASS::Station* station, int kind) override;
    // A Last.fm list node (Top Artists, Top Tracks, a playlist) goes under
    // the Playlists node and shows an expander before its rows come.
    void insertRow(QTreeWidgetItem* row, QTreeWidgetItem* top) override;
    // A list node asks for its rows when first expanded after a load.
    void itemExpanded(QTreeWidgetItem* item) override;
    // Artist and track rows play the song, list nodes go to the playlist,
    // stations play as stations.
    void playItem(QTreeWidgetItem* row) override;
    // Entries by the kind of the row; a station row has none.
    void showContextMenu(const QPoint& globalPosition) override;
    // A collapsed list node has no strip.
    QT_EXT::IconMenu* iconMenuFor(const TreeItem* record) const override;

    QAction* artistStationAction() const { return m_artistStationAction; }
    QAction* artistTracksAction() const { return m_artistTracksAction; }
    QAction* currentTrackAction() const { return m_currentTrackAction; }
    QAction* addToPlaylistAction() const { return m_addToPlaylistAction; }

public slots:
    void slot_bnAPIFinished(int id, bool error);
    void slot_lastFMTagFound(const BrontalRadioAPI::LastFMTag& tag);
    // An artist or a track of the list node being filled.
    void slot_trackFound(const BASS::Song& song);
    // The typed artist or tag starts its station.
    void slot_itemChanged(QTreeWidgetItem* item, int column);

private slots:
    void slot_artistStation();
    void slot_artistTracks();
    void slot_currentTrack();
    void slot_addContextToPlaylist();

private:
    void createActions();
    void dropPlaylistsNode();
    void showLoading();
    void addInputRow();
    void resetInputRow();
    // The station address prefix the user picks for the typed text; empty
    // when the menu is closed without a choice.
    QString askStationPrefix();
    // A collapsed node loads first; its rows go when its request ends.
    void addNodeToPlaylist(QTreeWidgetItem* node);
    // The request for the rows of the playlist's node; its id, 0 when none.
    int requestRows(const LastFMPlaylist& playlist);
    QList<QAction*> menuEntries(const TreeStationItem& record) const;
    // The playlist behind a list node; null for any other row.
    BrontalRadioAPI::LastFMPlaylistPtr playlistOf(const QTreeWidgetItem* row) const;
    static bool isSongRow(const TreeStationItem& record);
    static void playSong(const TreeStationItem& record);

    QAction* m_artistStationAction = nullptr;
    QAction* m_artistTracksAction = nullptr;
    QAction* m_currentTrackAction = nullptr;
    QAction* m_addToPlaylistAction = nullptr;
    bool m_adding = false;
    bool m_editing = false;
    QTreeWidgetItem* m_inputRow = nullptr;
    QTreeWidgetItem* m_playlistsNode = nullptr;
    QTreeWidgetItem* m_pendingNode = nullptr;
    // The request filling the client's target node; 0 once it ended.
    int m_nodeRequest = 0;
};
