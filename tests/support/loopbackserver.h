#pragma once

#include "tests/support/httprequest.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>

class QThread;

namespace TestSupport {

class ServerConnection;
class TcpListener;

// A TCP server on 127.0.0.1 and a free port that runs on a thread of its own,
// so the code under test may block the test's thread or run nested event
// loops (modal dialogs, blocking stream creation) while it is being served.
// Requests are recorded for assertions.
//
// Threads: serve() and everything a derived class does with connections run
// on the server thread; the recorded requests are guarded by m_mutex; the
// public calls may come from any thread.
class LoopbackServer : public QObject
{
    Q_OBJECT
public:
    ~LoopbackServer() override;

    // Listens on 127.0.0.1; with `tls`, every connection is served over TLS
    // with a certificate signed by TlsFixture's test authority.
    bool start(bool tls = false);
    quint16 port() const { return m_port; }
    bool isTls() const { return m_tls; }
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

    QList<HttpRequest> requests() const;
    HttpRequest lastRequest() const;
    int requestCount() const;
    void clearRequests();
    // Processes events of the calling thread until `count` requests arrived.
    bool waitForRequests(int count, int timeoutMs = 10000) const;
    int openConnections() const;

protected:
    LoopbackServer();

    // Server thread: answer `request`, then call connection->finishResponse.
    virtual void serve(ServerConnection* connection, const HttpRequest& request) = 0;
    // Derived destructors call this first, so that no serve() runs on a
    // partly destroyed object.
    void stop();
    // Runs `job` on the server thread and waits for it.
    void runOnServerThread(const std::function<void()>& job) const;
    QList<ServerConnection*> connections() const; // server thread only

private:
    void accept(ServerConnection* connection);

    QThread* m_thread = nullptr;
    TcpListener* m_listener = nullptr;
    quint16 m_port = 0;
    bool m_tls = false;
    mutable QMutex m_mutex;
    QList<HttpRequest> m_requests;
    QList<ServerConnection*> m_connections;
};

// A loopback port on which nothing listens (one just freed), for refused
// connections.
quint16 closedLoopbackPort();

} // namespace TestSupport
