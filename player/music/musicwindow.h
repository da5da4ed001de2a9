#pragma once

#include <QHash>
#include <QList>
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
    // The Playlist pane, made current, takes copies of the songs in their
    // order (each with its file, video mark and video id); asVideo (or
    // Ctrl held) makes them video entries, start plays the first one added.
    virtual void addToPlaylist(const QList<QSharedPointer<BASS::TrackInfo>>& tracks, bool start, bool asVideo)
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
    // Plays a file found for "artist - title"; with chooseFile (or Ctrl
    // held) the user picks it from a list. False when none was found or
    // the user picked none.
    virtual bool playSong(const QString& text, bool chooseFile)
    {
        Q_UNUSED(text)
        Q_UNUSED(chooseFile)
        return false;
    }
    // Shows the Music pane searching the artist.
    virtual void showArtistTracks(const QString& artist) { Q_UNUSED(artist) }
    // Gives the bookmarked video of that id the video's title and stores
    // it; nothing for a video that is not bookmarked.
    virtual void renameVideoBookmark(const Video& video) { Q_UNUSED(video) }
    // Shows the Music pane with the artist's albums.
    virtual void showArtistAlbums(const QString& artist) { Q_UNUSED(artist) }
    // The Currently Playing pane, made current, shows the lyrics of
    // "artist - title"; nothing without that pane.
    virtual void showTrackLyrics(const QString& text) { Q_UNUSED(text) }
    // The Playlist pane takes the songs of a tab-separated table and is
    // shown when it added any.
    virtual void addTracksToPlaylist(const QString& text) { Q_UNUSED(text) }
    // The artist of the current stream's song; empty while none plays.
    virtual QString playingArtist() const { return QString(); }
    // The current stream's song, its title whole; false while no stream
    // is current.
    virtual bool playingSong(QString& artist, QString& title) const
    {
        Q_UNUSED(artist)
        Q_UNUSED(title)
        return false;
    }
    // Hands a tag job to the tag writer companion.
    virtual void sendTagJob(const QString& job) = 0;

    // Videos and web searches of the Websites pane.
    enum VideoOpenMode : int { VideoInBrowser = 1, VideoInPlayer = 2, VideoInVlc = 3 };
    // False for an empty address; any other mode does nothing.
    virtual bool openVideoUrl(const QString& url, int mode)
    {
        Q_UNUSED(url)
        Q_UNUSED(mode)
        return false;
    }
    // Looks the video up on the video site and bookmarks it.
    virtual void addVideoToWishList(const QString& id) { Q_UNUSED(id) }
    // The playing song as "artist - title"; empty while nothing plays.
    virtual QString currentSongText() const { return QString(); }
    // The Websites pane shows its Google page searching the text.
    virtual void searchGoogle(const QString& text, bool startNow)
    {
        Q_UNUSED(text)
        Q_UNUSED(startNow)
    }
    // The same for the track's "artist - title", the playing song's without one.
    virtual void searchGoogleForTrack(const BASS::TrackInfo* track, bool startNow)
    {
        Q_UNUSED(track)
        Q_UNUSED(startNow)
    }
    // A song's commands in the Music, Websites and Bookmarks panes. A null
    // track stands for the playing song where a search takes one.
    virtual void showArtistTracksForTrack(const BASS::TrackInfo* track, bool flag)
    {
        Q_UNUSED(track)
        Q_UNUSED(flag)
    }
    // On the Websites pane's YouTube page, or in the desktop browser
    // without one; in the video player when useCompanion is set and Ctrl
    // is held.
    virtual void searchYouTubeForTrack(const BASS::TrackInfo* track, bool useCompanion)
    {
        Q_UNUSED(track)
        Q_UNUSED(useCompanion)
    }
    // The Last.fm page of "artist - title" in the Websites pane.
    virtual void showLastFMPage(const QString& text) { Q_UNUSED(text) }
    // The Websites pane current, showing its page of the key (a key
    // without a page leaves the shown one); nothing without the pane.
    virtual void showWebsitesPage(int key) { Q_UNUSED(key) }
    // Bookmarks a copy of the song, once.
    virtual void slot_addToWishList(const BASS::TrackInfo* track) { Q_UNUSED(track) }
    // Sends the video's id to the player of the mode (VideoOpenMode);
    // false for an empty id or another mode.
    virtual bool playVideo(const QString& id, int mode)
    {
        Q_UNUSED(id)
        Q_UNUSED(mode)
        return false;
    }
    // The current pane shows afresh what the window holds.
    virtual void refreshCurrentPane() {}

protected:
    MusicWindow() = default;
    ~MusicWindow() = default;
    MusicWindow(const MusicWindow&) = delete;
    MusicWindow& operator=(const MusicWindow&) = delete;
};
