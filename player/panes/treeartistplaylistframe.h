#pragma once

#include "player/panes/treebaseframe.h"
#include "qtextlib/serialwriter.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QAction;
class QStackedWidget;
class TagsLabel;
class TreeArtistTracks;
namespace BASS {
class TrackInfo;
}

// The Playlist pane: songs and videos ("artist - title") that the main
// window plays one after the other. An entry handed out for playing is
// marked (TrackInfo::HasVideoLink) and shown in italics; the search for
// the next entry passes over marked ones. Saved playlists are text files
// in the playlists folder, offered as words under the list. The list
// itself is kept in the data folder ("CurrentPlaylist.txt") a moment after
// each change and when the pane goes, so a restart finds it again, with
// the name of the file it came from. Playlist files and pasted text are
// read on the pane's own thread, which also writes the kept list, one job
// after the other; the entries it makes are appended on the GUI thread.
// GUI thread only.
class TreeArtistPlaylistFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    using TrackPtr = QSharedPointer<BASS::TrackInfo>;
    using TrackList = QList<TrackPtr>;

    explicit TreeArtistPlaylistFrame(QWidget* parent = nullptr);
    // Writes a change not kept yet.
    ~TreeArtistPlaylistFrame() override;

    // Copies of the songs not listed unplayed yet, in their order, with
    // their files and ids; asVideo makes them video entries; with start the
    // first added plays.
    void addTracks(const TrackList& tracks, bool start, bool asVideo);
    // The songs of an HTML chart (artistCol and songCol cells).
    void addTracksFromHtml(const QString& html);
    // Tab-separated rows whose last field is the artist and the one before
    // it the title; a row whose artist is "Artist" is a heading. Returns
    // how many entries were added.
    int addTracksFromText(const QString& text);
    // Lines of the playlist file format ("artist - title", optionally "|"
    // and a video id or "V"); returns how many were added.
    int loadTracksFromText(const QString& text);
    // Appends the file's entries once a worker has read them, then names
    // the playlist after the file; an unreadable file changes nothing.
    // signal_fileRead tells the end either way.
    void loadPlaylistFile(const QString& path);
    // The first equal entry of each track goes, played ones included.
    void removeTracks(const QList<const BASS::TrackInfo*>& tracks);
    // Writes the ticked entries, or all; every entry carries its video
    // field with asVideo. An error box tells why a file was not written.
    void writePlaylistFile(const QString& path, bool asVideo);
    void savePlaylist(bool asVideo);
    // The clipboard's chart, shop chart or "artist - title" lines; lines
    // are read on a worker and appended when it is done.
    void paste();
    // Where the list is kept between runs.
    static QString keptPlaylistPath();
    // The list of the last run is back (nothing is kept before).
    bool isKeptPlaylistBack() const { return m_keptRead; }

    // The entry last started from the pane, or null.
    BASS::TrackInfo* currentTrack() const { return currentPlaying.data(); }
    // The first unmarked entry after the current one (from the top when
    // the current one is gone); with makeCurrent it becomes the current.
    BASS::TrackInfo* nextTrack(bool makeCurrent);
    const QList<TrackPtr>& tracks() const { return playlistTracks; }
    TreeArtistTracks* trackList() const { return m_list; }
    TagsLabel* tagsLabel() const { return m_tagsLabel; }
    QString playlistName() const { return m_playlistName; }
    QString playlistPath() const { return m_playlistPath; }
    // The playlist's name, else the header; the playing stream's name.
    QString playlistTitle() const;
    // Shows the entries again, after a mark changed.
    void refresh();

signals:
    // A playlist file read on the worker was appended; added is -1 when the
    // file could not be read.
    void signal_fileRead(const QString& path, int added);
    // Pasted lines read on the worker were appended.
    void signal_pasted(int added);

public slots:
    void slot_Remove();
    void slot_Open();
    void slot_Save();
    void slot_SaveAs();
    void slot_SaveAsVideo();
    void slot_tagsLinkClicked(const QString& link);
    void slot_tagsItemDeleted(const QString& item);

protected slots:
    void slot_trackActivated(const BASS::TrackInfo* track);
    void slot_trackContextMenu(const BASS::TrackInfo* track);
    void slot_Action(QAction* action);

protected:
    virtual QList<TrackPtr> parsePlaylistText(const QString& text) const;
    virtual void startTrack(BASS::TrackInfo* track);
    virtual void showTrackMenu(const BASS::TrackInfo* track);

private:
    QWidget* createBottomBar();
    void loadSavedPlaylists();
    // Takes entries the importers made from text, in their order.
    int appendTracks(const QList<TrackPtr>& tracks, bool start);
    // Makes entries on the pane's thread, one job after the other; done
    // takes them on the GUI thread.
    void makeOnWorker(std::function<QList<TrackPtr>()> make, std::function<void(const QList<TrackPtr>&)> done);
    // Appends an entry unless an equal one is listed unplayed.
    bool appendEntry(const TrackPtr& entry);
    void afterAdding(const TrackPtr& firstAdded, bool start);
    bool containsTrack(const BASS::TrackInfo& track, bool skipPlayed) const;
    int findTrack(const BASS::TrackInfo& track, bool skipPlayed) const;
    void indexEntry(const TrackPtr& entry);
    void rebuildIndex();
    // The list shows the change and keeps it.
    void listChanged();
    void setPlaylistFile(const QString& path);
    // The kept list of the last run, read on the pane's thread.
    void readKeptPlaylist();
    // A moment after a change, so that a run of changes is one write.
    void scheduleKeep();
    void keepPlaylist();
    void copyTracks() const;
    QList<const BASS::TrackInfo*> checkedOrAll() const;
    QString savedPlaylistPath(const QString& item) const;
    void setHeader();

    QList<TrackPtr> playlistTracks;
    TagsLabel* m_tagsLabel;
    QStackedWidget* listStack;
    TreeArtistTracks* m_list;
    // Shared, so that removing the entry leaves no dangling current.
    TrackPtr currentPlaying;
    const BASS::TrackInfo* contextTrack = nullptr;
    QString m_playlistName;
    QString m_playlistPath;
    // The entries under their ids, and those with a video id under it, so
    // adding does not walk the list.
    QMultiHash<QString, TrackPtr> m_byId;
    QMultiHash<QString, TrackPtr> m_byVideoId;
    // Saved playlists by word, for those saved outside the folder.
    QHash<QString, QString> m_savedPaths;
    QTimer m_keepTimer;
    // A change waits to be kept; nothing is kept before the last run's
    // list is back, which would lose it.
    bool m_keepPending = false;
    bool m_keptRead = false;
    // Last, so that it ends first: it finishes its jobs while the rest of
    // the pane is still whole.
    QT_EXT::SerialWriter m_files;
};
