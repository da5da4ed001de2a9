#pragma once

#include "player/panes/treebaseframe.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>

class QListView;
class QStandardItem;
class QStandardItemModel;
namespace BASS {
class TrackInfo;
}

// The songs page of the Bookmarks pane: the window's bookmarked songs,
// sorted by "artist - title", each with a tick for the bulk actions. The
// window owns the bookmarks; the page rebuilds its rows from them after
// every change and hands the user's requests back as signals. GUI thread
// only.
class TreeWishListAudioFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    using TrackPtr = QSharedPointer<BASS::TrackInfo>;
    using TrackMap = QHash<QString, TrackPtr>;

    explicit TreeWishListAudioFrame(QWidget* parent = nullptr);

    QListView* listView() const { return m_list; }
    QStandardItemModel* model() const { return m_model; }

    void loadTracks(const TrackMap& tracks);
    // The window changed its bookmarks; the rows follow its map.
    void addTrack(const BASS::TrackInfo* track);
    void removeTrack(const BASS::TrackInfo* track);
    void updateTrack(const BASS::TrackInfo* track);

    // Null for a row that is not there.
    const BASS::TrackInfo* trackAt(int row) const;
    // Every row's tick; the pages keep the ticks in their rows.
    void checkAll(bool checked);
    QList<const BASS::TrackInfo*> checkedTracks() const;

    // The menu's commands, by the ids of their actions, on the song the
    // menu was opened for; that song is forgotten afterwards.
    enum ActionId : int {
        ArtistTracksAction = 4,
        RemoveAction = 7,
        PropertiesAction = 8,
        AddToPlaylistAction = 10,
        AddAsVideoAction = 11
    };
    virtual void doAction(int id);

signals:
    void signal_addToWishList(const BASS::TrackInfo* track);
    void signal_removeFromWishList(const BASS::TrackInfo* track);
    void signal_updateWishList(const BASS::TrackInfo* track);

protected:
    // The context menu of a row; nothing for a place without a row.
    virtual void showRowMenu(int row);
    QList<int> checkedRows() const;
    static QStandardItem* checkableRow(const QString& text);

private:
    void reloadFromWindow();
    // Edits a copy in the properties dialog; the window stores it after OK.
    void editProperties(const BASS::TrackInfo& track);
    // The ticked songs, else the menu's song, as Playlist pane lines.
    void addToPlaylist(const BASS::TrackInfo& menuTrack, bool asVideo);

    QListView* m_list;
    QStandardItemModel* m_model;
    QList<TrackPtr> m_tracks;
    TrackPtr m_current;
};
