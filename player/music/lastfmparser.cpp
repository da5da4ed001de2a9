#include "player/music/lastfmparser.h"

LastFMParser::LastFMParser() = default;

LastFMParser::~LastFMParser() = default;

bool LastFMParser::isBusy() const
{
    return m_handshakeId != 0 || m_scrobblerHandshakeId != 0 || m_adjustId != 0 || m_playlistId != 0;
}

void LastFMParser::abort()
{
    m_handshakeId = 0;
    m_scrobblerHandshakeId = 0;
    m_adjustId = 0;
    m_playlistId = 0;
    m_http.abortAll();
}
