/*
 * Carries the song's pointer alone, so the song must outlive its use.
 */
#include "player/mainwindow/eventlastfmtrack.h"

EventLastFMTrack::EventLastFMTrack(AppStream* stream, BASS::Song* song)
    : EventStream(kType, stream)
    , m_song(song)
{
}

EventLastFMTrack::~EventLastFMTrack() = default;
