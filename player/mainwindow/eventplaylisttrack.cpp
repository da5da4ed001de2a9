/*
 * Dereferences the track only while the event is built, so the caller's list may change before the
 * event is handled.
 */
#include "player/mainwindow/eventplaylisttrack.h"

EventPlaylistTrack::EventPlaylistTrack(AppStream* stream, const BASS::TrackInfo* track, bool makeCurrent,
                                       bool keepRecording)
    : EventStream(kType, stream)
    , m_track(track ? *track : BASS::TrackInfo())
    , m_makeCurrent(makeCurrent)
    , m_keepRecording(keepRecording)
{
}

EventPlaylistTrack::~EventPlaylistTrack() = default;
