#pragma once

#include "player/music/lastfmtracks.h"
#include "player/playback/eventstream.h"

// Asks the main window to play a track: the given one, or the next of the
// stream's own track list when the track has no title; without a stream
// the track is looked up and played as a station.
class EventTrack : public EventStream
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1008);

    // A copy of the track is kept; null gives an empty one.
    EventTrack(AppStream* stream, const LastFMTracks::Track* track);
    ~EventTrack() override;

    const LastFMTracks::Track& track() const { return m_track; }

private:
    LastFMTracks::Track m_track;
};
