#pragma once

#include <QByteArray>
#include <QTcpServer>

namespace TestSupport {

// A loopback HTTP server that never ends its reply: once a request came in
// it sends a fixed opening, then repeats a piece on a timer until the client
// goes or `limit` bytes went out. For clients that must end such a reply by
// themselves (size caps, deadlines). Runs on the thread that made it.
class HostileHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    enum Kind {
        EndlessHeaderLines, // "X-Filler: ..." lines, 4 KB every 5 ms
        EndlessHeaderLine,  // one header line without end
        Trickle,            // a whole header, then one body byte every 100 ms
        EndlessChunkSize,   // a chunked reply whose size line never ends
    };

    explicit HostileHttpServer(Kind kind, qint64 limit = 16 * 1024 * 1024);

    bool start() { return listen(QHostAddress::LocalHost); }
    QString url() const;
    qint64 bytesSent() const { return m_sent; }
    // True while a client is connected and has not gone.
    bool clientConnected() const { return m_connected; }

private:
    void serve(QTcpSocket* socket);
    QByteArray opening() const;
    QByteArray piece() const;
    int interval() const;

    Kind m_kind;
    qint64 m_limit;
    qint64 m_sent = 0;
    bool m_connected = false;
};

} // namespace TestSupport
