#pragma once

#include "player/playback/eventstream.h"

namespace BASS {
class Song;
}

// Asks the main window to move a Last.fm stream to a song of its play
// list, or to the next one when no song is given.
class EventLastFMTrack : public EventStream
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1004);

    // The song belongs to the stream's play list; not owned.
    explicit EventLastFMTrack(AppStream* stream = nullptr, BASS::Song* song = nullptr);
    ~EventLastFMTrack() override;

    BASS::Song* song() const { return m_song; }

private:
    BASS::Song* m_song;
};
