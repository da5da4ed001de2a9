// Streams of tracks moved on to their next track (the forward button, the
// taskbar and tray, the end of a track), tracks chosen in music lists, and
// a Last.fm connect the user cancelled.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/labelclick.h"
#include "player/mainwindow/eventlastfmtrack.h"
#include "player/mainwindow/eventtrack.h"
#include "player/playback/appstream.h"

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

// A Playlist-pane track is only stopped: its next track would come from
// the Playlist pane, which is not built yet.
void Saffrel::playNextTrack(AppStream* stream)
{
    if (!stream)
        return;
    if (stream->isPlaylistTrack()) {
        stopStation(stream, false, true);
    } else if (stream->hasTrackList()) {
        stopStation(stream, false, true);
        QCoreApplication::postEvent(this, new EventTrack(stream, nullptr));
    } else if (stream->isLastFMStation()) {
        QCoreApplication::postEvent(this, new EventLastFMTrack(stream, nullptr));
    } else {
        selectNextStream();
    }
}

void Saffrel::slot_NextTrack()
{
    slot_Forward();
}

void Saffrel::slot_trackActivated(const LastFMTracks::Track* track)
{
    AppStream* open = m_streamManager.findTrackListStream();
    if (open)
        open->stopStream(true);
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
