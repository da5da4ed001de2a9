#pragma once

#include <QHash>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class Video;
namespace BASS {
class TrackInfo;
}

// What the Music and Bookmarks panes and the tag and backup dialogs ask
// of the main window: the bookmarked songs and videos, the playlist, the
// songs to play and the tag writer companion. GUI thread only.
class MusicWindow
{
public:
    // The window that runs (AppWindow), null while none does.
    static MusicWindow* instance();

    virtual const QHash<QString, QSharedPointer<BASS::TrackInfo>>& songBookmarks() const = 0;
    // By its id or, in any letter case, by its artist and title.
    virtual bool isSongBookmarked(const BASS::TrackInfo& track) const = 0;
    // The bookmarked videos by id; empty without a window's store.
    virtual const QMap<QString, QSharedPointer<Video>>& videoBookmarks() const;
    // The Playlist pane, made current, takes copies of the songs (each
    // with its file, video mark and video id); asVideo (or Ctrl held)
    // makes them video entries, start plays the first one added.
    virtual void addToPlaylist(const QHash<QString, QSharedPointer<BASS::TrackInfo>>& tracks, bool start,
                               bool asVideo)
    {
        Q_UNUSED(tracks)
        Q_UNUSED(start)
        Q_UNUSED(asVideo)
    }
    // One song given as "artist - title", added like addToPlaylist.
    virtual void addTrackTextToPlaylist(const QString& text, bool start, bool asVideo)
    {
        Q_UNUSED(text)
        Q_UNUSED(start)
        Q_UNUSED(asVideo)
    }
    // Plays an entry of the Playlist pane, marks it played and goes on
    // with the next entry while one cannot be played.
    virtual void playPlaylistTrack(BASS::TrackInfo* track, bool byUser, bool record)
    {
        Q_UNUSED(track)
        Q_UNUSED(byUser)
        Q_UNUSED(record)
    }
    // Shows the lyrics of "artist - title" in the Currently Playing pane.
    virtual void showTrackLyrics(const QString& text) { Q_UNUSED(text) }
    // Bookmarks the song.
    virtual void addToWishList(const BASS::TrackInfo& track) { Q_UNUSED(track) }
    // Plays a file found for "artist - title"; with chooseFile (or Ctrl
    // held) the user picks it from a list.
    virtual void playSong(const QString& text, bool chooseFile)
    {
        Q_UNUSED(text)
        Q_UNUSED(chooseFile)
    }
    // Shows the Music pane searching the artist.
    virtual void showArtistTracks(const QString& artist) { Q_UNUSED(artist) }
    // Hands a tag job to the tag writer companion.
    virtual void sendTagJob(const QString& job) = 0;

protected:
    MusicWindow() = default;
    ~MusicWindow() = default;
    MusicWindow(const MusicWindow&) = delete;
    MusicWindow& operator=(const MusicWindow&) = delete;
};
