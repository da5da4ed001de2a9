#include "player/music/lastfmtracks.h"

#include <QNetworkReply>

LastFMTracks::LastFMTracks(QObject* parent)
    : QObject(parent)
{
}

LastFMTracks::~LastFMTracks() = default;

void LastFMTracks::abortRequest()
{
    if (!m_pendingReply)
        return;
    QNetworkReply* reply = m_pendingReply;
    m_pendingReply = nullptr;
    reply->abort();
}

void LastFMTracks::clear()
{
    m_tracks.clear();
    m_trackFiles.clear();
    m_currentPosition = 0;
}
