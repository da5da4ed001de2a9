#pragma once

#include "player/music/lastfmapi.h"
#include "player/panes/treebase.h"

#include <QList>
#include <QSharedPointer>

class MusicWindow;
class QEvent;
namespace BASS {
class TrackInfo;
}

// The songs of the window's track history, newest on top: artist, song,
// station and time, with commands on the song of a row (context menu and
// hover icons): play it, its artist's tracks, web searches, bookmark, buy,
// copy, and with a Last.fm login the Last.fm station, page, love and
// playlist. The list shares the window's tracks until the next fill; each
// row's record carries the key of its track. A command acts on the row the
// menu or the icons were shown for, whose track the list holds until the
// next such row: a refill meanwhile takes nothing from under it. GUI thread
// only.
class TreeTrackHistory : public TreeBase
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

    // Replaces every row; the list's last track ends on top.
    void setTracks(const QList<TrackPtr>& tracks);
    // Null for a row without record.
    BASS::TrackInfo* trackOfItem(const QTreeWidgetItem* item) const;
    QAction* action(ActionId id) const { return m_actions[id]; }

    void initList() override;
    void itemActivated(QTreeWidgetItem* item, int column) override;
    void onSelectionChanged() override;
    // Nothing beside the rows; the Last.fm entries with a login stored now.
    void showContextMenu(const QPoint& globalPosition) override;
    void prepareIconMenu(QTreeWidgetItem* item, QT_EXT::IconMenu* menu) override;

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
    void changeEvent(QEvent* event) override;

private:
    void createActions();
    // The Last.fm icons only with a login stored now.
    void createIconStrip();
    // How many of the oldest songs the list lost when it is the held list
    // without them and with newer ones after it; -1 when it is not.
    int droppedOldest(const QList<TrackPtr>& tracks) const;
    // The rows of the held tracks below the index.
    void removeOldestRows(int dropped);
    // On top, the rows of the held tracks from the index on.
    void addNewestRows(int from);
    // The row of the held track at the index; null for a track without
    // artist.
    QTreeWidgetItem* makeTrackRow(int index);
    // The index of the row's track in the held list; -1 without record.
    int indexOfRow(const QTreeWidgetItem* item) const;
    TrackPtr trackPtrOfItem(const QTreeWidgetItem* item) const;
    void reportTrackOf(const QTreeWidgetItem* item);
    // The window while a command has its song; null otherwise.
    MusicWindow* commandWindow() const;
    // "artist - title" of the command's song; the artist alone without a
    // title.
    QString contextText() const;
    // Love or playlist, with the stored Last.fm login.
    void sendToLastFM(void (LastFMApi::*send)(const QString&, const QString&, BASS::Song*));

    QAction* m_actions[ActionCount] = {};
    LastFMApi m_lastFMApi;
    // The window's list as handed over. A row's record id is the serial of
    // its track: the serial of the first track plus its index. The serials
    // go on growing, so a row of a track gone finds no track.
    QList<TrackPtr> m_tracks;
    quint64 m_firstSerial = 1;
    // The song of the row the menu or the icons were last shown for.
    TrackPtr m_contextTrack;
};
