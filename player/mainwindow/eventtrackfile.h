#pragma once

#include "player/music/lastfmtracks.h"
#include "player/playback/eventstream.h"

// Asks the main window to play a chosen track file as a station; the
// stream is the track-list stream stopped for it, or null.
class EventTrackFile : public EventStream
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1010);

    // A copy of the file is kept; null gives an empty one.
    EventTrackFile(AppStream* stream, const LastFMTracks::TrackFile* file);
    ~EventTrackFile() override;

    const LastFMTracks::TrackFile& file() const { return m_file; }

private:
    LastFMTracks::TrackFile m_file;
};
