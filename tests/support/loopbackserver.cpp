/*
 * Runs a TCP server on a thread of its own and passes its requests to the derived class. An
 * accepted socket goes from TcpListener into a new ServerConnection, whose callback records the
 * request and then calls serve(). start() and stop() do their listener work through
 * runOnServerThread, which blocks the caller until the job is done. m_mutex guards the request and
 * connection lists, which callers get as copies.
 */
#include "tests/support/loopbackserver.h"

#include "tests/support/serverconnection.h"
#include "tests/support/tlsfixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

namespace TestSupport {

// Hands every accepted socket, plain or TLS, to a callback on the server thread.
class TcpListener : public QTcpServer
{
public:
    using Callback = std::function<void(QTcpSocket*)>;
    TcpListener(bool tls, Callback callback)
        : m_tls(tls)
        , m_callback(std::move(callback))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!m_tls) {
            auto* socket = new QTcpSocket;
            socket->setSocketDescriptor(descriptor);
            m_callback(socket);
            return;
        }
        auto* socket = new QSslSocket;
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(TlsFixture::serverCertificate());
        socket->setPrivateKey(TlsFixture::serverKey());
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        // The certificate and key must be set before this starts the handshake, which goes on
        // after the callback has the socket.
        socket->startServerEncryption();
        m_callback(socket);
    }

private:
    bool m_tls;
    Callback m_callback;
};

LoopbackServer::LoopbackServer() = default;

LoopbackServer::~LoopbackServer()
{
    stop();
}

bool LoopbackServer::start(bool tls)
{
    if (m_thread)
        return false;
    // Checked before the thread is made, so a failure here leaves nothing to stop.
    if (tls && !TlsFixture::ensure())
        return false;
    m_tls = tls;
    m_thread = new QThread;
    m_thread->setObjectName("LoopbackServer");
    m_thread->start();
    bool ok = false;
    runOnServerThread([this, &ok] {
        m_listener = new TcpListener(m_tls, [this](QTcpSocket* socket) {
            accept(new ServerConnection(
                socket,
                [this](ServerConnection* c, const HttpRequest& r) {
                    {
                        // The lock ends before serve(), so serve() may call requests() or
                        // lastRequest() without a deadlock.
                        QMutexLocker lock(&m_mutex);
                        m_requests.append(r);
                    }
                    serve(c, r);
                },
                m_listener));
        });
        // Port 0 lets the system pick a free one, which m_port then keeps for url().
        ok = m_listener->listen(QHostAddress::LocalHost, 0);
        m_port = m_listener->serverPort();
    });
    return ok;
}

void LoopbackServer::stop()
{
    if (!m_thread)
        return;
    runOnServerThread([this] {
        delete m_listener;
        m_listener = nullptr;
        // Locked only after the delete, since a closed signal raised during it would take m_mutex
        // as well.
        QMutexLocker lock(&m_mutex);
        m_connections.clear();
    });
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void LoopbackServer::runOnServerThread(const std::function<void()>& job) const
{
    // A blocking queued call to the current thread would wait for itself forever, so the job runs
    // directly there.
    if (QThread::currentThread() == m_thread) {
        job();
        return;
    }
    QObject context;
    context.moveToThread(m_thread);
    QMetaObject::invokeMethod(&context, job, Qt::BlockingQueuedConnection);
}

QUrl LoopbackServer::url(const QString& pathAndQuery) const
{
    // The path goes in last, so that an escape such as %20 in it is not taken for a place marker.
    return QUrl(QString("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(m_port).arg(pathAndQuery));
}

QList<HttpRequest> LoopbackServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

HttpRequest LoopbackServer::lastRequest() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.isEmpty() ? HttpRequest() : m_requests.last();
}

int LoopbackServer::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.size();
}

void LoopbackServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

bool LoopbackServer::waitForRequests(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    // The count runs from the last clearRequests(), and a request counts once it is recorded,
    // perhaps before its answer is sent.
    while (requestCount() < count) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

int LoopbackServer::openConnections() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections.size();
}

QList<ServerConnection*> LoopbackServer::connections() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

void LoopbackServer::accept(ServerConnection* connection)
{
    {
        QMutexLocker lock(&m_mutex);
        m_connections.append(connection);
    }
    connect(connection, &ServerConnection::closed, connection, [this](ServerConnection* c) {
        QMutexLocker lock(&m_mutex);
        m_connections.removeOne(c);
    });
}

quint16 closedLoopbackPort()
{
    QTcpServer probe;
    // The system picks a free port here, and the probe's destructor closes it on return.
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace TestSupport
