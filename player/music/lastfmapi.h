#pragma once

#include "bassqt/songs.h"
#include "player/music/lastfmparser.h"

// The Last.fm side of one radio stream: its protocol client, whose signals
// the stream listens to, and the ten song slots of the station's playlist
// with the track that plays now. GUI thread only.
class LastFMApi
{
public:
    static const int kSongSlots = 10;

    LastFMApi();
    virtual ~LastFMApi();
    LastFMApi(const LastFMApi&) = delete;
    LastFMApi& operator=(const LastFMApi&) = delete;

    LastFMParser& parser() { return m_parser; }

    virtual bool isBusy();
    // Drops the pending request and forgets the current track.
    virtual void abort();

private:
    LastFMParser m_parser;
    BASS::Songs m_songs {true};
    // The playing track, null when none; it points into the slots.
    BASS::Song* m_currentSong = nullptr;
};
