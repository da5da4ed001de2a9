#pragma once

#include "tests/support/loopbackserver.h"

#include <QHash>
#include <functional>

namespace TestSupport {

// What the server answers on one route. The plain fields script a fixed
// answer; `handler` computes one per request (it runs on the server thread).
struct HttpRoute
{
    int status = 200;
    QByteArray reason;          // default: the usual phrase of `status`
    HeaderList headers;         // added as given; Content-Type defaults to text/plain
    QByteArray body;
    bool chunked = false;       // Transfer-Encoding: chunked
    int pieceSize = 0;          // > 0: the body goes out in pieces of this size
    int pieceDelayMs = 0;       // pause before each piece (a slow body)
    QByteArray redirectTo;      // answer with `status` (302 unless 3xx given) and this Location
    QByteArray basicAuth;       // "user:password": 401 until a request carries it
    QByteArray realm = "Velmora test";
    bool ranges = false;        // honour "Range: bytes=N-" and "bytes=N-M"
    int silentRequests = 0;     // this many requests get no answer at all (-1: every one)
    bool closeConnection = false;
    bool dropConnection = false; // the connection closes with no answer at all
    int stallAfter = -1;        // >= 0: the body stops after this many bytes, the connection kept open
    QString bodyFile;           // the body is this file, read as the connection drains (large bodies)
    std::function<HttpRoute(const HttpRequest&)> handler;

    static HttpRoute text(const QByteArray& body, const QByteArray& contentType = "text/plain");
    static HttpRoute withStatus(int code);
};

// In-process HTTP(S) server with scripted routes; see LoopbackServer.
// A route is found by the full target (path and query) first, then by path;
// unknown paths get 404.
class LocalHttpServer : public LoopbackServer
{
    Q_OBJECT
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() override;

    void route(const QByteArray& target, const HttpRoute& route);
    void removeRoute(const QByteArray& target);

protected:
    void serve(ServerConnection* connection, const HttpRequest& request) override;

private:
    struct RouteState
    {
        HttpRoute route;
        int silenced = 0;
    };

    bool takeRoute(const HttpRequest& request, HttpRoute* route);
    static HttpRoute resolve(const HttpRoute& route, const HttpRequest& request);
    static void answer(ServerConnection* connection, const HttpRequest& request, HttpRoute route);

    QHash<QByteArray, RouteState> m_routes; // guarded by m_routesMutex
    QMutex m_routesMutex;
};

} // namespace TestSupport
