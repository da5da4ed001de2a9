// Whether streams record, play or connect, as the window's controls ask.

#include "player/mainwindow/saffrel.h"

#include "player/playback/appstream.h"

bool Saffrel::isStreamRecording(AppStream* stream) const
{
    AppStream* subject = stream ? stream : currentStream();
    return subject && subject->IsRecording();
}

bool Saffrel::isStreamPlaying(AppStream* stream) const
{
    if (stream)
        return stream->GetHChannel() != 0;
    return m_streamManager.isAnyPlaying();
}

// Downloading a playlist counts: the play button already offers the stop.
bool Saffrel::isStreamConnecting() const
{
    AppStream* stream = m_streamManager.connectingStream();
    if (!stream)
        return false;
    const int status = stream->GetStatus();
    return stream->IsConnecting() || stream->IsBusy() || status == AppStream::STATUS_CONNECTING || status == AppStream::STATUS_DOWNLOADING;
}
