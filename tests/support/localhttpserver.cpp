/*
 * Answers HTTP requests from a table of scripted routes. serve() copies the matching route out of
 * the table, resolve() turns it into the final reply (handler, authorization, redirect, range),
 * and answer() writes the head and passes the body to writePieces() or writeFile(). The table is
 * guarded by m_routesMutex, held only for the lookup or change, so replies are built and sent from
 * a copy. Bodies may go out over many event loop turns, so the writers check that the connection
 * still exists.
 */
#include "tests/support/localhttpserver.h"

#include "tests/support/serverconnection.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace TestSupport {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

bool hasHeader(const HeaderList& headers, const QByteArray& name)
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Applies "Range: bytes=N-" or "bytes=N-M" to a 200 answer.
HttpRoute applyRange(HttpRoute route, const QByteArray& range)
{
    if (!range.startsWith("bytes="))
        return route;
    const QList<QByteArray> bounds = range.mid(6).split('-');
    const qint64 size = route.body.size();
    const qint64 first = bounds.value(0).toLongLong();
    const qint64 last = bounds.value(1).isEmpty() ? size - 1 : qMin(size - 1, bounds.value(1).toLongLong());
    if (first >= size || last < first) {
        route.status = 416;
        addHeader(route.headers, "Content-Range", "bytes */" + QByteArray::number(size));
        route.body.clear();
        return route;
    }
    route.status = 206;
    addHeader(route.headers, "Content-Range", QByteArray("bytes %1-%2/%3")
                                               .replace("%1", QByteArray::number(first))
                                               .replace("%2", QByteArray::number(last))
                                               .replace("%3", QByteArray::number(size)));
    route.body = route.body.mid(first, last - first + 1);
    return route;
}

// The size line is in hex: 26 bytes give "1a". The piece must not be empty, since a chunk of size
// 0 ends the body.
QByteArray chunkOf(const QByteArray& piece)
{
    return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
}

// Writes the body from offset on piece by piece with the route's delay, then
// ends the answer. Without a delay the pieces go out in one loop, so that a
// long body does not keep a copy of itself per piece.
void writePieces(QPointer<ServerConnection> connection, QByteArray body, int offset, HttpRoute route, bool keepAlive)
{
    const int size = route.pieceSize > 0 ? route.pieceSize : body.size();
    // The pointer is tested on each round because the connection can go away between pieces. An
    // empty body skips the loop and goes straight to the ending below.
    while (connection && offset < body.size()) {
        const QByteArray piece = body.mid(offset, size);
        offset += piece.size();
        if (route.pieceDelayMs > 0) {
            // One timer per piece: the lambda holds the offset already moved on, writes its piece
            // and calls writePieces() for the rest. The first piece waits for the delay too. A
            // body of 10 with pieces of 4 goes out as 4, 4 and 2.
            QTimer::singleShot(route.pieceDelayMs, connection, [=] {
                if (!connection)
                    return;
                connection->write(route.chunked ? chunkOf(piece) : piece);
                writePieces(connection, body, offset, route, keepAlive);
            });
            return;
        }
        connection->write(route.chunked ? chunkOf(piece) : piece);
    }
    if (!connection)
        return;
    if (route.chunked)
        connection->write("0\r\n\r\n");
    connection->finishResponse(keepAlive);
}

// Keeps at most a window of the file in the socket's buffer, so a body of
// hundreds of megabytes costs the server no more memory than that.
void writeFile(QPointer<ServerConnection> connection, const QString& path, bool keepAlive)
{
    constexpr qint64 kWindow = 1024 * 1024;
    constexpr qint64 kChunk = 256 * 1024;
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        // The head with its length has already been sent, so a failed open can only be shown by
        // breaking the connection.
        connection->abort();
        return;
    }
    QTcpSocket* socket = connection->socket();
    // Shared because fill needs the handle of a signal connection that is made only after fill
    // itself.
    auto pump = std::make_shared<QMetaObject::Connection>();
    auto fill = [connection, socket, file, pump, keepAlive] {
        // The window is tested before each read, so the buffer can exceed it by less than one
        // chunk.
        while (connection && connection->isOpen() && socket->bytesToWrite() < kWindow && !file->atEnd())
            connection->write(file->read(kChunk));
        // The response is finished once: the handle is cleared below, so a later call of fill
        // stops here.
        if (!connection || !file->atEnd() || !*pump)
            return;
        QObject::disconnect(*pump);
        *pump = QMetaObject::Connection();
        connection->finishResponse(keepAlive);
    };
    *pump = QObject::connect(socket, &QTcpSocket::bytesWritten, connection, fill);
    // Has to come after the connect. A short file ends within this call, and without a valid
    // handle fill would return before finishing the response.
    fill();
}

} // namespace

HttpRoute HttpRoute::text(const QByteArray& body, const QByteArray& contentType)
{
    HttpRoute r;
    r.body = body;
    addHeader(r.headers, "Content-Type", contentType);
    return r;
}

HttpRoute HttpRoute::withStatus(int code)
{
    HttpRoute r;
    r.status = code;
    return r;
}

LocalHttpServer::~LocalHttpServer()
{
    // Stops before m_routes and its mutex are destroyed, since serve() uses both.
    stop();
}

void LocalHttpServer::route(const QByteArray& target, const HttpRoute& route)
{
    QMutexLocker lock(&m_routesMutex);
    // Replacing a route also sets its count of silenced requests back to 0.
    m_routes.insert(target, RouteState{route, 0});
}

void LocalHttpServer::removeRoute(const QByteArray& target)
{
    QMutexLocker lock(&m_routesMutex);
    m_routes.remove(target);
}

void LocalHttpServer::serve(ServerConnection* connection, const HttpRequest& request)
{
    HttpRoute route;
    if (!takeRoute(request, &route))
        return; // silent: the client waits for an answer that never comes
    // Silence and dropping are read from the stored route, before its handler runs.
    if (route.dropConnection) {
        connection->abort();
        return;
    }
    answer(connection, request, resolve(route, request));
}

bool LocalHttpServer::takeRoute(const HttpRequest& request, HttpRoute* route)
{
    QMutexLocker lock(&m_routesMutex);
    // The full target with its query wins over the bare path, so a test can script one query apart
    // from the rest.
    auto it = m_routes.find(request.target);
    if (it == m_routes.end())
        it = m_routes.find(request.path());
    if (it == m_routes.end()) {
        *route = HttpRoute::text("not found");
        route->status = 404;
        return true;
    }
    RouteState& state = it.value();
    const int silent = state.route.silentRequests;
    // With silentRequests at 2 the first two requests get no answer and the third does; a negative
    // value silences the route for good.
    if (silent < 0 || state.silenced < silent) {
        ++state.silenced;
        return false;
    }
    *route = state.route;
    return true;
}

HttpRoute LocalHttpServer::resolve(const HttpRoute& scripted, const HttpRequest& request)
{
    // The handler's route replaces the scripted one entirely, including its authorization and
    // redirect. No lock is held here, so a handler may call route() itself.
    HttpRoute route = scripted.handler ? scripted.handler(request) : scripted;
    // Checked before redirect and range, so a client without the right credentials learns neither
    // the target nor the body. basicAuth is the plain text and is encoded for the comparison.
    if (!route.basicAuth.isEmpty()
        && request.header("Authorization") != "Basic " + route.basicAuth.toBase64()) {
        HttpRoute denied = HttpRoute::text("authorization required");
        denied.status = 401;
        addHeader(denied.headers, "WWW-Authenticate", "Basic realm=\"" + route.realm + "\"");
        return denied;
    }
    if (!route.redirectTo.isEmpty()) {
        // A redirect target alone is enough: a status outside 300 to 399 becomes 302.
        if (route.status < 300 || route.status > 399)
            route.status = 302;
        addHeader(route.headers, "Location", route.redirectTo);
        return route;
    }
    if (route.ranges && route.status == 200) {
        addHeader(route.headers, "Accept-Ranges", "bytes");
        if (request.hasHeader("Range"))
            route = applyRange(route, request.header("Range"));
    }
    return route;
}

void LocalHttpServer::answer(ServerConnection* connection, const HttpRequest& request, HttpRoute route)
{
    const bool keepAlive = request.keepAlive() && !route.closeConnection;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " "
                      + (route.reason.isEmpty() ? reasonPhrase(route.status) : route.reason) + "\r\n";
    if (!hasHeader(route.headers, "Content-Type"))
        addHeader(route.headers, "Content-Type", "text/plain");
    // Taken from the whole body even for HEAD, which reports the length but sends no content.
    const qint64 size = route.bodyFile.isEmpty() ? route.body.size() : QFileInfo(route.bodyFile).size();
    if (route.chunked)
        addHeader(route.headers, "Transfer-Encoding", "chunked");
    else
        addHeader(route.headers, "Content-Length", QByteArray::number(size));
    if (!keepAlive)
        addHeader(route.headers, "Connection", "close");
    for (const auto& h : route.headers)
        head += h.first + ": " + h.second + "\r\n";
    connection->write(head + "\r\n");
    if (!route.bodyFile.isEmpty() && request.method != "HEAD") {
        writeFile(connection, route.bodyFile, keepAlive);
        return;
    }
    const QByteArray body = request.method == "HEAD" ? QByteArray() : route.body;
    // The head has announced the full length, but only the first stallAfter bytes follow and the
    // response is not finished, so the client is left waiting. 0 sends the head alone. Bodies from
    // a file have left above and do not stall.
    if (route.stallAfter >= 0) {
        connection->write(body.left(route.stallAfter));
        return;
    }
    writePieces(connection, body, 0, route, keepAlive);
}

} // namespace TestSupport
