#include "qtextlib/ipcsocket.h"

#include "platform/win/logcategories.h"
#include "platform/win/peeruser.h"
#include "platform/win/userruntimepath.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace QT_EXT {

namespace {

constexpr int kConnectAttempts = 2;
constexpr int kDispatchDelayMs = 100;
// Far above any command text; a peer that sends more is not one of ours.
constexpr int kMaxMessageBytes = 1024 * 1024;

// The other end of a connection that another user made, or a server that
// another user runs, is no program of ours: nothing is said or taken.
bool isOwnPeer(const QLocalSocket& socket, const QString& path)
{
    if (Win::isPeerSameUser(socket.socketDescriptor()))
        return true;
    qCWarning(Win::lcPlatform) << "IPCSocket refused" << path << "of user" << Win::peerUserId(socket.socketDescriptor());
    return false;
}

bool connectToServer(QLocalSocket& socket, const QString& path, int timeoutMs)
{
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        socket.connectToServer(path, QIODevice::ReadWrite);
        if (socket.waitForConnected(timeoutMs)) {
            if (isOwnPeer(socket, path))
                return true;
            socket.abort();
            return false;
        }
        socket.abort();
    }
    return false;
}

bool serverAnswers(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(IPCSocket::kTimeoutMs) && isOwnPeer(probe, path);
}

// A message ends at its first zero byte, if it has one.
QString decodeMessage(const QByteArray& data)
{
    const int end = data.indexOf('\0');
    return QString::fromUtf8(data.constData(), end < 0 ? data.size() : end);
}

void closeConnection(QLocalSocket* connection, QObject* reader)
{
    connection->disconnect(reader);
    connection->deleteLater();
}

} // namespace

IPCSocket::IPCSocket(QObject* parent, const QString& serverName)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &IPCSocket::slot_IPC_NewConnection);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    listen(Win::userRuntimePath(serverName));
}

IPCSocket::~IPCSocket() = default;

bool IPCSocket::isListening() const
{
    return m_server->isListening();
}

bool IPCSocket::sendCommand(uint command, const QString& text, const QString& serverName)
{
    return writeToServer(commandMessage(command, text), serverName, kTimeoutMs);
}

QString IPCSocket::commandMessage(uint command, const QString& text)
{
    return QString::number(command) + QLatin1Char('|') + text;
}

bool IPCSocket::writeToServer(const QString& message, const QString& serverName, int timeoutMs)
{
    QLocalSocket socket;
    if (!connectToServer(socket, Win::userRuntimePath(serverName), timeoutMs))
        return false;
    socket.write(message.toUtf8());
    // One wait may move only part of a long message, and what is still
    // buffered when the socket closes is lost.
    const QDeadlineTimer deadline(timeoutMs);
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    return true;
}

bool IPCSocket::isServerListening(const QString& serverName)
{
    return serverAnswers(Win::userRuntimePath(serverName));
}

void IPCSocket::listen(const QString& path)
{
    if (serverAnswers(path)) {
        qCDebug(Win::lcPlatform) << "IPCSocket::listen another program listens as" << path;
        return;
    }
    // A file left there belongs to a program that ended without closing its server.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path))
        qCWarning(Win::lcPlatform) << "IPCSocket::listen" << path << m_server->errorString();
}

void IPCSocket::slot_IPC_NewConnection()
{
    if (!m_server->hasPendingConnections())
        return;
    QLocalSocket* connection = m_server->nextPendingConnection();
    if (!isOwnPeer(*connection, m_server->fullServerName())) {
        closeConnection(connection, this);
        return;
    }
    m_incoming.append(Incoming{connection, {}});
    connect(connection, &QLocalSocket::readyRead, this, [this, connection] { readIncoming(connection); });
    connect(connection, &QLocalSocket::disconnected, this, [this, connection] { finishIncoming(connection); });
    // A peer that stays connected gives what it sent so far.
    QTimer::singleShot(kTimeoutMs, connection, [this, connection] { finishIncoming(connection); });
    readIncoming(connection);
}

void IPCSocket::readIncoming(QLocalSocket* connection)
{
    const int index = incomingIndex(connection);
    if (index < 0)
        return;
    QByteArray& data = m_incoming[index].data;
    data += connection->readAll();
    if (data.size() <= kMaxMessageBytes)
        return;
    qCDebug(Win::lcPlatform) << "IPCSocket::readIncoming message longer than" << kMaxMessageBytes << "bytes dropped";
    m_incoming.removeAt(index);
    closeConnection(connection, this);
    queueFinishedMessages();
}

void IPCSocket::finishIncoming(QLocalSocket* connection)
{
    readIncoming(connection);
    const int index = incomingIndex(connection);
    if (index < 0)
        return;
    m_incoming[index].connection = nullptr;
    closeConnection(connection, this);
    queueFinishedMessages();
}

int IPCSocket::incomingIndex(const QLocalSocket* connection) const
{
    for (int i = 0; i < m_incoming.size(); ++i) {
        if (m_incoming[i].connection == connection)
            return i;
    }
    return -1;
}

// Messages are queued in the order their connections came in, so a slow
// sender is not overtaken by a later one.
void IPCSocket::queueFinishedMessages()
{
    while (!m_incoming.isEmpty() && !m_incoming.first().connection) {
        m_queue.append(decodeMessage(m_incoming.takeFirst().data));
        QTimer::singleShot(kDispatchDelayMs, this, &IPCSocket::slot_processMessage);
    }
}

void IPCSocket::slot_processMessage()
{
    if (m_queue.isEmpty())
        return;
    const QString message = m_queue.takeFirst();
    emit signal_messageReceived(message);
    // Only the first bar separates: the text may hold bars of its own.
    const int bar = message.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return;
    emit signal_commandReceived(message.leftRef(bar).toUInt(), message.mid(bar + 1));
}

} // namespace QT_EXT
