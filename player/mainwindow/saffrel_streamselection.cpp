// Switching between the open streams and the play toggle.

#include "player/mainwindow/saffrel.h"

#include "player/playback/appstream.h"

// Switches between the open streams, which m_busy blocks while streams are being stopped, and lets
// one play toggle start, stop or, with Ctrl, stop the others.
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

void Saffrel::slot_Forward()
{
    if (AppStream* current = currentStream())
        playNextTrack(current, true);
}

void Saffrel::togglePlay(bool controlStopsAll)
{
    if (controlStopsAll && isControlHeld()) {
        stopStreams(true, true);
        return;
    }
    // A stream still connecting counts as playing here, so a second press gives it up.
    if (!isStreamPlaying() && !isStreamConnecting())
        startPlaying(true);
    else
        stopCurrent(true);
}
