// The Currently Playing pane as the window drives it: the current stream's
// song and cover, the lyrics the Playlist pane asks for, and the requests
// of its pages (track lists for the Playlist pane, web searches).

#include "player/mainwindow/saffrel.h"

#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treebrowserframe.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"

TreeBrowserFrame* Saffrel::browserFrame() const
{
    return qobject_cast<TreeBrowserFrame*>(currentlyPlayingFrame());
}

void Saffrel::showTrackLyrics(const QString& text)
{
    TreeBrowserFrame* pane = browserFrame();
    if (!pane)
        return;
    showPane(TreeTabsFrame::CurrentlyPlayingPane, false);
    pane->showTrackLyrics(text);
}

void Saffrel::addTracksToPlaylist(const QString& text)
{
    TreeArtistPlaylistFrame* pane = playlistFrame();
    if (pane && pane->addTracksFromText(text) > 0)
        showPane(TreeTabsFrame::PlaylistPane, false);
}

QString Saffrel::playingArtist() const
{
    AppStream* stream = currentStream();
    return stream ? stream->GetSongCopy().GetArtist() : QString();
}

bool Saffrel::playingSong(QString& artist, QString& title) const
{
    AppStream* stream = currentStream();
    if (!stream)
        return false;
    const BASS::Song song = stream->GetSongCopy();
    artist = song.GetArtist();
    title = song.GetTitle();
    return true;
}

void Saffrel::showTrackInBrowserPane(AppStream* stream, const QPixmap& cover)
{
    TreeBrowserFrame* pane = browserFrame();
    if (pane && stream && stream == currentStream())
        pane->setCurrentTrack(stream, cover);
}
