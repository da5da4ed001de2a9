#pragma once

#include "tests/support/localhttpserver.h"

#include <QByteArray>
#include <QList>

namespace TestSupport {

// The old Last.fm radio service on one loopback server: the radio
// handshake, the scrobbler's handshake (path "/"), station tuning, the
// XSPF playlist and track locations that redirect to the audio. Both
// service addresses of the client point at url().
class LastFMRadioServer : public LocalHttpServer
{
    Q_OBJECT
public:
    static const QByteArray kRadioSession;
    static const QByteArray kScrobbleSession;

    struct Track
    {
        QByteArray artist;
        QByteArray title;
        // Where the track's location redirects; empty: the location answers 404.
        QByteArray audioUrl;
        int durationMs = 0;
    };

    LastFMRadioServer() = default;
    ~LastFMRadioServer() override;

    // Starts listening and installs the default replies.
    bool startService();
    // Good handshakes, a tuned station and an empty playlist.
    void serveDefaults();
    // The playlist of every later playlist request; track n (from 1) is
    // located at "/track/n".
    void setTracks(const QList<Track>& tracks);
    void setScrobblerReply(const QByteArray& reply);
    void setAdjustReply(const QByteArray& reply);

    // An XSPF playlist of the given tracks, located on this server.
    QByteArray playlist(const QList<Track>& tracks) const;
    // The requests received so far whose path is `path`.
    QList<HttpRequest> requestsTo(const QByteArray& path) const;
};

} // namespace TestSupport
