#pragma once

#include "bassqt/trackinfo.h"
#include "player/playback/eventstream.h"

// Asks the main window to play a track of the Playlist pane.
class EventPlaylistTrack : public EventStream
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1011);

    // A copy of the track is kept; null gives an empty one.
    EventPlaylistTrack(AppStream* stream, const BASS::TrackInfo* track, bool makeCurrent, bool keepRecording);
    ~EventPlaylistTrack() override;

    const BASS::TrackInfo& track() const { return m_track; }
    bool makeCurrent() const { return m_makeCurrent; }
    bool keepRecording() const { return m_keepRecording; }

private:
    BASS::TrackInfo m_track;
    bool m_makeCurrent;
    bool m_keepRecording;
};
