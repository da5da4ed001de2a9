/*
 * Answers a request with a reply that drags on until the client gives up. Every accepted socket
 * gets its own timer: the end of the request head writes opening() and starts the timer, and later
 * ticks append piece() until the limit or a disconnect stops them. The two belong together, since
 * a piece continues where the opening broke off. The byte count and the connected flag are shared
 * by all connections of one server.
 */
#include "tests/support/hostilehttpserver.h"

#include <QTcpSocket>
#include <QTimer>

namespace TestSupport {

HostileHttpServer::HostileHttpServer(Kind kind, qint64 limit)
    : m_kind(kind)
    , m_limit(limit)
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection())
            serve(socket);
    });
}

QString HostileHttpServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/endless").arg(serverPort());
}

void HostileHttpServer::serve(QTcpSocket* socket)
{
    m_connected = true;
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_connected = false;
        socket->deleteLater();
    });
    auto* timer = new QTimer(socket);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, timer] {
        if (!socket->readAll().contains("\r\n\r\n") || timer->isActive())
            return;
        m_sent += socket->write(opening());
        timer->start(interval());
    });
    connect(timer, &QTimer::timeout, socket, [this, socket, timer] {
        // The limit is tested before a write, so the total can pass it by less than one piece.
        if (m_sent >= m_limit || socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        m_sent += socket->write(piece());
    });
}

QByteArray HostileHttpServer::opening() const
{
    switch (m_kind) {
    case Trickle:
        return "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    case EndlessChunkSize:
        // The size line stays open after its first digit; the zeros from piece() make it 1000...
        // with no CRLF to end it.
        return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1";
    case EndlessHeaderLine:
        return "HTTP/1.1 200 OK\r\nX-Endless: ";
    case EndlessHeaderLines:
        break;
    }
    return "HTTP/1.1 200 OK\r\n";
}

QByteArray HostileHttpServer::piece() const
{
    switch (m_kind) {
    case Trickle:
        return "x";
    case EndlessChunkSize:
        return QByteArray(4096, '0');
    case EndlessHeaderLine:
        return QByteArray(4096, 'a');
    case EndlessHeaderLines:
        break;
    }
    // 10 + 52 + 2 bytes make a 64-byte line, and 64 lines make 4096 bytes, as much as the other
    // fast pieces.
    QByteArray lines;
    for (int i = 0; i < 64; ++i)
        lines += "X-Filler: " + QByteArray(52, 'f') + "\r\n";
    return lines;
}

int HostileHttpServer::interval() const
{
    return m_kind == Trickle ? 100 : 5;
}

} // namespace TestSupport
