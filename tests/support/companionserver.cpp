/*
 * Records messages sent over a local socket. accept takes in each connection, its bytes gather in
 * m_pending while it is open, and finish turns them into at most one entry of m_messages when it
 * closes.
 */
#include "tests/support/companionserver.h"

#include "platform/win/userruntimepath.h"
#include "tests/support/waitfor.h"

#include <QLocalSocket>

namespace TestSupport {

CompanionServer::CompanionServer(const QString& name)
{
    const QString path = Win::userRuntimePath(name);
    // A socket file left by a run that crashed would keep listen from succeeding.
    QLocalServer::removeServer(path);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &CompanionServer::accept);
    m_server.listen(path);
}

// The connections still open are the server's children and close after
// this object's lists are gone: they must not report to it then.
CompanionServer::~CompanionServer()
{
    for (QLocalSocket* connection : m_pending.keys())
        connection->disconnect(this);
}

QStringList CompanionServer::texts(uint command) const
{
    // The bar is part of the prefix, so command 1 does not match a message of command 12.
    const QString prefix = QString::number(command) + QLatin1Char('|');
    QStringList found;
    for (const QString& message : m_messages) {
        if (message.startsWith(prefix))
            found << message.mid(prefix.size());
    }
    return found;
}

bool CompanionServer::waitForMessages(int count, int timeoutMs)
{
    return waitFor([this, count] { return m_messages.size() >= count; }, timeoutMs);
}

bool CompanionServer::hasConnectionNow()
{
    return m_server.waitForNewConnection(0) || !m_pending.isEmpty();
}

void CompanionServer::accept()
{
    while (QLocalSocket* connection = m_server.nextPendingConnection()) {
        m_pending.insert(connection, QByteArray());
        connect(connection, &QLocalSocket::readyRead, this,
                [this, connection] { m_pending[connection] += connection->readAll(); });
        connect(connection, &QLocalSocket::disconnected, this, [this, connection] { finish(connection); });
        // A sender may be gone before the signals above were connected; disconnected would then
        // not come again, so the connection is finished here.
        if (connection->state() != QLocalSocket::ConnectedState)
            finish(connection);
    }
}

void CompanionServer::finish(QLocalSocket* connection)
{
    // The first call takes the entry out, so a second one for the same connection records nothing
    // twice.
    if (!m_pending.contains(connection))
        return;
    // Bytes may have come in that readyRead has not yet handed over.
    QByteArray data = m_pending.take(connection) + connection->readAll();
    const int end = data.indexOf('\0');
    if (end >= 0)
        data.truncate(end);
    // A connection that sent nothing only looked whether we listen.
    if (!data.isEmpty())
        m_messages << QString::fromUtf8(data);
    connection->deleteLater();
}

} // namespace TestSupport
