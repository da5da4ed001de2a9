// Streams of tracks moved on to their next track (the forward button, the
// taskbar and tray, the end of a track), tracks chosen in music lists, a
// Last.fm connect the user cancelled, and tracks reaching the Playlist pane.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/labelclick.h"
#include "player/dialogs/listdlg.h"
#include "player/mainwindow/eventlastfmtrack.h"
#include "player/mainwindow/eventplaylisttrack.h"
#include "player/mainwindow/eventtrack.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treebrowserframe.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "qtextlib/httpdownloaddlg.h"

#include <QCoreApplication>

namespace {

// The stream object still belongs to the manager: a posted event may
// outlive a stream.
bool isManagedStream(const StreamManager& manager, const AppStream* stream)
{
    for (const QSharedPointer<AppStream>& managed : manager.streams()) {
        if (managed.data() == stream)
            return true;
    }
    return false;
}

} // namespace

void Saffrel::connectTrackNavigation()
{
    connect(&m_taskBar, &TaskBarWin::signal_NextTrack, this, &Saffrel::slot_NextTrack);
}

void Saffrel::playNextTrack(AppStream* stream, bool makeCurrent)
{
    if (!stream) {
        postNextPlaylistTrack(nullptr, makeCurrent, false);
        showPlaylistTrackInfo();
    } else if (stream->isPlaylistTrack()) {
        // Read before the stop ends the recording.
        const bool keepRecording = stream->IsRecording() && !stream->isStopAfterSong();
        stopStation(stream, false, true);
        postNextPlaylistTrack(stream, makeCurrent, keepRecording);
    } else if (stream->hasTrackList()) {
        stopStation(stream, false, true);
        QCoreApplication::postEvent(this, new EventTrack(stream, nullptr));
    } else if (stream->isLastFMStation()) {
        QCoreApplication::postEvent(this, new EventLastFMTrack(stream, nullptr));
    } else {
        selectNextStream();
    }
}

void Saffrel::postNextPlaylistTrack(AppStream* stream, bool makeCurrent, bool keepRecording)
{
    TreeArtistPlaylistFrame* pane = playlistFrame();
    BASS::TrackInfo* next = pane ? pane->nextTrack(true) : nullptr;
    if (!next)
        return;
    next->SetHasVideoLink(true);
    pane->refresh();
    QCoreApplication::postEvent(this, new EventPlaylistTrack(stream, next, makeCurrent, keepRecording));
}

// A stream with a song of its own shows that one instead.
void Saffrel::showPlaylistTrackInfo()
{
    AppStream* current = currentStream();
    if (current && !current->GetSongCopy().IsEmpty())
        return;
    const TreeArtistPlaylistFrame* playlist = playlistFrame();
    const BASS::TrackInfo* track = playlist ? playlist->currentTrack() : nullptr;
    TreeBrowserFrame* info = browserFrame();
    if (track && info)
        info->setTrackText(track->GetArtistTitle(true));
}

void Saffrel::slot_NextTrack()
{
    slot_Forward();
}

void Saffrel::slot_trackActivated(const LastFMTracks::Track* track)
{
    AppStream* open = m_streamManager.findTrackListStream();
    if (open)
        stopStation(open, false, true);
    QCoreApplication::postEvent(this, new EventTrack(open, track));
}

// A track without a title is the next of the stream's own list.
void Saffrel::playEventTrack(AppStream* stream, const LastFMTracks::Track& track)
{
    if (!stream) {
        playDiscoveredTrack(&track);
        return;
    }
    if (!isManagedStream(m_streamManager, stream) || !stream->hasTrackList())
        return;
    if (track.name.isEmpty()) {
        stream->playNextTrackFile();
        return;
    }
    LastFMTracks::Track chosen = track;
    stream->connectTrackFile(&chosen);
}

void Saffrel::slot_LastFMCanceled(AppStream* stream)
{
    if (!stream)
        return;
    stream->CancelConnect();
    stream->stopStream(false);
    setStreamState(stream, AppStream::STATUS_STOPPED, false);
    stream->Reset();
    lblStatus->clearLabel();
    showBusy(false);
}

void Saffrel::slot_spotifyURL()
{
    if (!playlistFrame() || m_spotifyLookupUrl.isEmpty())
        return;
    QT_EXT::HttpDownloadDlg lookup(this);
    lookup.setGetUrl(m_spotifyLookupUrl);
    if (lookup.exec(true) != QDialog::Accepted)
        return;
    if (playlistFrame()->loadTracksFromText(ListDlg::trackTextOfReply(lookup.result()) + QLatin1Char('\n')) > 0)
        showPane(TreeTabsFrame::PlaylistPane, false);
}

void Saffrel::slot_importPlaylist()
{
    TreeArtistPlaylistFrame* pane = playlistFrame();
    if (!pane)
        return;
    pane->loadPlaylistFile(m_droppedName);
    showPane(TreeTabsFrame::PlaylistPane, false);
}
