/*
 * Opens a connection to the address's host and starts a single-shot timer beside it. Connected,
 * socket error and time-out all lead to answer(), where the first to arrive ends the probe and is
 * emitted.
 */
#include "player/services/directoryprobe.h"

#include "player/services/webports.h"
#include "qtextlib/logcategories.h"

#include <QUrl>

DirectoryProbe::DirectoryProbe(QObject* parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { answer(false); });
    connect(&m_socket, &QTcpSocket::connected, this, [this] { answer(true); });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { answer(false); });
}

void DirectoryProbe::start(const QUrl& url, int timeoutMs)
{
    // Cleared before abort(), so that whatever the old connection still reports is ignored by
    // answer().
    m_running = false;
    m_timeout.stop();
    m_socket.abort();
    m_running = true;
    m_timeout.start(timeoutMs);
    m_socket.connectToHost(url.host(), webPort(url));
}

// Only the first outcome of a probe counts: the abort below reports an
// error of its own.
void DirectoryProbe::answer(bool reachable)
{
    if (!m_running)
        return;
    m_running = false;
    m_timeout.stop();
    m_socket.abort();
    qCDebug(QT_EXT::lcNetwork) << "DirectoryProbe::answer" << reachable;
    emit signal_answered(reachable);
}
