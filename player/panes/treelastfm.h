#pragma once

#include "player/panes/treebasestations.h"
#include "player/services/brontalradioapi.h"

class QTreeWidgetItem;

// The Last.fm pane's list: the Last.fm stations of the directory client,
// the global tag stations, a row to type an artist or tag into and, with a
// Last.fm user name, a Playlists node whose list nodes load their artists
// or tracks when expanded. Several requests fill the list of one load, so
// it empties itself when it loads. GUI thread only.
class TreeLastFM : public TreeBaseStations
{
    Q_OBJECT
public:
    explicit TreeLastFM(QWidget* parent = nullptr);
    ~TreeLastFM() override;

    // Clears the list and asks the client again; nothing while it works.
    virtual void loadList();
    void reload() override;

    // Null until a load finished.
    QTreeWidgetItem* inputRow() const { return m_inputRow; }
    // Null without a Last.fm user name.
    QTreeWidgetItem* playlistsNode() const { return m_playlistsNode; }

    // The rows it deletes are forgotten; a Playlists node still waiting for
    // its place stays.
    void clearList() override;
    void setSorting() override;
    void hideDefaultColumns() override;
    // The category nodes keep their texts without counts.
    void setNodeCountText(QTreeWidgetItem* node) override;
    // A Last.fm list node (Top Artists, Top Tracks, a playlist) goes under
    // the Playlists node and shows an expander before its rows come.
    void insertRow(QTreeWidgetItem* row, QTreeWidgetItem* top) override;
    // A list node asks for its rows when first expanded after a load.
    void itemExpanded(QTreeWidgetItem* item) override;

public slots:
    void slot_bnAPIFinished(int id, bool error);
    void slot_lastFMTagFound(const BrontalRadioAPI::LastFMTag& tag);
    // An artist or a track of the list node being filled.
    void slot_trackFound(const BASS::Song& song);

private:
    void dropPlaylistsNode();
    void showLoading();
    // The playlist behind a list node; null for any other row.
    BrontalRadioAPI::LastFMPlaylistPtr playlistOf(const QTreeWidgetItem* row) const;

    QTreeWidgetItem* m_inputRow = nullptr;
    QTreeWidgetItem* m_playlistsNode = nullptr;
};
