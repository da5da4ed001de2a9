/*
 * Reads the track only during construction, so the caller's may go afterwards.
 */
#include "player/mainwindow/eventtrack.h"

EventTrack::EventTrack(AppStream* stream, const LastFMTracks::Track* track)
    : EventStream(kType, stream)
{
    if (track)
        m_track = *track;
}

EventTrack::~EventTrack() = default;
