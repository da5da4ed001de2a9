// Switching between the open streams and the play toggle.

#include "player/mainwindow/saffrel.h"

#include "player/playback/appstream.h"

void Saffrel::selectNextStream()
{
    if (!m_busy)
        setCurrentStream(m_streamManager.nextStream(), false);
}

void Saffrel::selectPrevStream()
{
    if (!m_busy)
        setCurrentStream(m_streamManager.prevStream(), false);
}

void Saffrel::slot_PrevStream()
{
    if (!m_busy)
        setCurrentStream(m_streamManager.prevStream(), true);
}

// The next track of Last.fm stations, track lists and playlist tracks
// comes with their track handling; a station moves on to the next stream.
void Saffrel::slot_Forward()
{
    AppStream* current = currentStream();
    if (current && !current->isLastFMStation() && !current->hasTrackList() && !current->isPlaylistTrack())
        selectNextStream();
}

void Saffrel::togglePlay(bool controlStopsAll)
{
    if (controlStopsAll && isControlHeld()) {
        stopStreams(true, true);
        return;
    }
    if (!isStreamPlaying() && !isStreamConnecting())
        startPlaying(true);
    else
        stopCurrent(true);
}
