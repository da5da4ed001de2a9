#include "player/music/lastfmapi.h"

LastFMApi::LastFMApi()
{
    for (int slot = 0; slot < kSongSlots; ++slot)
        m_songs.add(new BASS::Song);
}

LastFMApi::~LastFMApi() = default;

bool LastFMApi::isBusy()
{
    return m_parser.isBusy();
}

void LastFMApi::abort()
{
    m_currentSong = nullptr;
    m_parser.abort();
}
