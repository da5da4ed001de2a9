#pragma once

#include "player/music/lastfmapi.h"
#include "qtextlib/treeviewbase.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QSharedPointer>

class MusicWindow;
class QEvent;
class TrackHistoryModel;
namespace BASS {
class TrackInfo;
}

// The songs of the window's track history, newest on top: artist, song,
// station and time, with commands on the song of a row (context menu and
// hover icons): play it, its artist's tracks, web searches, bookmark, buy,
// copy, and with a Last.fm login the Last.fm station, page, love and
// playlist. A model over the window's own list shows the rows, so a
// history of 100,000 songs costs about what a bare view of it does; a
// song that comes while the pointer rests on the list leaves the row under
// the pointer where it is. A command acts on the row the menu or the icons
// were shown for, whose track the list holds until the next such row: a
// refill meanwhile takes nothing from under it. GUI thread only.
class TreeTrackHistory : public QT_EXT::TreeViewBase
{
    Q_OBJECT
public:
    using TrackPtr = QSharedPointer<BASS::TrackInfo>;

    enum ActionId : int {
        ArtistInfoAction,
        CopyTrackAction,
        LastFMArtistAction,
        LastFMTrackAction,
        LoveTrackAction,
        AddToPlaylistAction,
        BuyTrackAction,
        ArtistTracksAction,
        GoogleAction,
        YouTubeAction,
        BookmarkAction,
        PlayAction,
        ActionCount
    };

    explicit TreeTrackHistory(QWidget* parent = nullptr);

    // The window's whole list, oldest first: its last track ends on top.
    void setTracks(const QList<TrackPtr>& tracks);
    bool isListLoaded() const { return m_listLoaded; }
    TrackHistoryModel* historyModel() const { return m_model; }
    // Null off the rows.
    BASS::TrackInfo* trackAt(int row) const;
    QAction* action(ActionId id) const { return m_actions[id]; }

    // The columns: their texts and widths, the font and the header.
    void initList();
    // Nothing beside the rows; the Last.fm entries with a login stored now.
    void showContextMenu(const QPoint& globalPosition) override;

signals:
    void signal_trackSelected(const BASS::TrackInfo* track);

public slots:
    void slot_artistInfo();
    void slot_copyArtist();
    void slot_buyTrack();
    // Asks first: the station stops the playing streams.
    void slot_artistLastFM();
    void slot_trackLastFM();
    void slot_LastFMAddToLoved();
    void slot_LastFMAddToPlaylist();
    void slot_Google();
    void slot_YouTube();
    void slot_Bookmark();
    void slot_Play();
    void slot_Tracks();

protected:
    void onIndexActivated(const QModelIndex& index) override;
    void onShowIconMenu(QModelIndex& index, QT_EXT::IconMenu* menu) override;
    // The first column always stays.
    bool isColumnToggleable(int column) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void createActions();
    // The Last.fm icons only with a login stored now.
    void createIconStrip();
    // The header with its column menu symbol.
    void installHeader();
    // The row under the pointer while it lies over the rows, else none.
    QModelIndex rowUnderPointer() const;
    // Scrolls by whole rows, once the rows put in have been laid out.
    void scrollByRows(int rows);
    // A text cut short in its column shows whole in the status bar once
    // the pointer comes to it.
    void showElidedText(const QModelIndex& index);
    void reportTrackAt(int row);
    // The window while a command has its song; null otherwise.
    MusicWindow* commandWindow() const;
    // "artist - title" of the command's song; the artist alone without a
    // title.
    QString contextText() const;
    // Love or playlist, with the stored Last.fm login.
    void sendToLastFM(void (LastFMApi::*send)(const QString&, const QString&, BASS::Song*));

    QAction* m_actions[ActionCount] = {};
    LastFMApi m_lastFMApi;
    TrackHistoryModel* m_model;
    bool m_listLoaded = false;
    // The song of the row the menu or the icons were last shown for.
    TrackPtr m_contextTrack;
    // The cell whose text the status bar was last asked to show.
    QPersistentModelIndex m_hoveredCell;
};
