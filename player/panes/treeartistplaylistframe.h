#pragma once

#include <QFrame>
#include <QList>
#include <QSharedPointer>
#include <QString>

class QLabel;
class QListWidget;

namespace BASS {
class TrackInfo;
}

// The Playlist pane: songs ("artist - title") that the main window plays
// one after the other. An entry handed out for playing is marked
// (TrackInfo::HasVideoLink) and shown in italics; the search for the next
// entry passes over marked ones. GUI thread only.
class TreeArtistPlaylistFrame : public QFrame
{
    Q_OBJECT
public:
    using TrackPtr = QSharedPointer<BASS::TrackInfo>;

    explicit TreeArtistPlaylistFrame(QWidget* parent = nullptr);
    ~TreeArtistPlaylistFrame() override;

    // Lines of "artist - title", or tab-separated rows whose last field is
    // the artist and the one before it the title; a row whose artist is
    // "Artist" is a heading. Returns how many entries were added.
    int addTracksFromText(const QString& text);
    // Lines of the playlist file format ("artist - title", optionally
    // "|" and a video id or "V"); returns how many were added.
    int loadTracksFromText(const QString& text);
    // One entry of the text ("artist - title", or an artist alone); false
    // when an equal unmarked entry is there already.
    bool addTrack(const QString& artistTitle, bool isVideo);
    // Appends the file's entries; an unreadable file changes nothing.
    void loadPlaylistFile(const QString& path);

    // The entry last started from the pane, or null.
    BASS::TrackInfo* currentTrack() const { return m_current.data(); }
    // The first unmarked entry after the current one (from the top when
    // the current one is gone); with makeCurrent it becomes the current.
    BASS::TrackInfo* nextTrack(bool makeCurrent);
    const QList<TrackPtr>& tracks() const { return m_tracks; }
    QString playlistName() const { return m_playlistName; }
    // Shows the entries again, after a mark changed.
    void refresh();

private:
    // False when an equal unmarked entry is there already.
    bool appendTrack(const QString& artistTitle, bool isVideo, const QString& videoId);
    bool containsUnmarked(const BASS::TrackInfo& track) const;
    void setHeader();

    QLabel* m_header;
    QListWidget* m_list;
    QList<TrackPtr> m_tracks;
    // Shared, so that removing the entry leaves no dangling current.
    TrackPtr m_current;
    QString m_playlistName;
};
