/*
 * Scripts the replies of a radio service as routes of the base HTTP server. startService() listens
 * first and then installs the defaults; the setters replace single routes at any later time. The
 * playlist points each track at a path on this server, and that path's route redirects to the
 * audio, so setTracks() has to write both together.
 */
#include "tests/support/lastfmradioserver.h"

namespace TestSupport {

const QByteArray LastFMRadioServer::kRadioSession = "radiosession0123456789";
const QByteArray LastFMRadioServer::kScrobbleSession = "scrobblesession9876543210";

LastFMRadioServer::~LastFMRadioServer()
{
    stop();
}

bool LastFMRadioServer::startService()
{
    if (!start())
        return false;
    serveDefaults();
    return true;
}

void LastFMRadioServer::serveDefaults()
{
    route("/radio/handshake.php", HttpRoute::text("session=" + kRadioSession + "\nstream_url=http://unused/\n"));
    // The reply names /np and /submit, but no route is set for them here: they answer 404 until a
    // test adds some.
    setScrobblerReply("OK\n" + kScrobbleSession + "\n" + url(QStringLiteral("/np")).toEncoded() + "\n"
                      + url(QStringLiteral("/submit")).toEncoded() + "\n");
    setAdjustReply("response=OK\nurl=lastfm://artist/Band/similarartists\nstationname=Band Radio\n");
    setTracks({});
}

void LastFMRadioServer::setTracks(const QList<Track>& tracks)
{
    route("/radio/xspf.php", HttpRoute::text(playlist(tracks), "text/xml"));
    // Paths count from 1, as playlist() does. Routes left from a longer earlier list are not
    // removed.
    for (int index = 0; index < tracks.size(); ++index) {
        const QByteArray path = "/track/" + QByteArray::number(index + 1);
        HttpRoute redirect = HttpRoute::withStatus(404);
        if (!tracks.at(index).audioUrl.isEmpty()) {
            redirect = HttpRoute::withStatus(302);
            redirect.redirectTo = tracks.at(index).audioUrl;
        }
        route(path, redirect);
    }
}

void LastFMRadioServer::setScrobblerReply(const QByteArray& reply)
{
    route("/", HttpRoute::text(reply));
}

void LastFMRadioServer::setAdjustReply(const QByteArray& reply)
{
    route("/radio/adjust.php", HttpRoute::text(reply));
}

// Artist and title go into the XML as they stand, so callers pass text that is already escaped.
// The locations carry a query, "/track/1?auth=1", yet reach the route "/track/1" because the base
// server falls back to the path when the full target has no route.
QByteArray LastFMRadioServer::playlist(const QList<Track>& tracks) const
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" "
                     "xmlns:lastfm=\"http://www.audioscrobbler.net/dtd/xspf-lastfm\">\n"
                     "<title>Band Radio</title>\n<trackList>\n";
    for (int index = 0; index < tracks.size(); ++index) {
        const Track& track = tracks.at(index);
        xml += "<track>\n<location>" + url(QStringLiteral("/track/%1?auth=1").arg(index + 1)).toEncoded()
            + "</location>\n<title>" + track.title + "</title>\n<album>Album " + QByteArray::number(index + 1)
            + "</album>\n<creator>" + track.artist + "</creator>\n<duration>" + QByteArray::number(track.durationMs)
            + "</duration>\n<image>http://127.0.0.1/cover.jpg</image>\n<lastfm:trackauth>auth"
            + QByteArray::number(index + 1) + "</lastfm:trackauth>\n</track>\n";
    }
    return xml + "</trackList>\n</playlist>\n";
}

QList<HttpRequest> LastFMRadioServer::requestsTo(const QByteArray& path) const
{
    QList<HttpRequest> found;
    for (const HttpRequest& request : requests()) {
        // Compares without the query, so "/track/1" also finds requests for "/track/1?auth=1".
        if (request.path() == path)
            found << request;
    }
    return found;
}

} // namespace TestSupport
