/*
 * Captures Qt log messages by replacing the process-wide message handler while a LogCapture lives.
 * The constructor publishes the object in g_active, and the static handler appends to it from
 * whichever thread logs. The readers search a copy of the lines, so logging can go on meanwhile.
 */
#include "tests/support/logcapture.h"

#include <QMutexLocker>

namespace TestSupport {

namespace {

QMutex g_activeMutex;
LogCapture* g_active = nullptr;

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&g_activeMutex);
    g_active = this;
    m_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    // Taking g_activeMutex waits for a capture() in progress; a message that comes later finds
    // g_active null and is dropped.
    QMutexLocker lock(&g_activeMutex);
    qInstallMessageHandler(m_previous);
    g_active = nullptr;
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

QString LogCapture::text() const
{
    return lines().join(QLatin1Char('\n'));
}

int LogCapture::indexOf(const QString& prefix, int from) const
{
    const QStringList all = lines();
    for (int i = from; i < all.size(); ++i) {
        if (all.at(i).startsWith(prefix))
            return i;
    }
    return -1;
}

QStringList LogCapture::linesStartingWith(const QString& prefix) const
{
    QStringList found;
    for (const QString& line : lines()) {
        if (line.startsWith(prefix))
            found << line;
    }
    return found;
}

void LogCapture::capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_activeMutex);
    if (!g_active)
        return;
    // Lock order is g_activeMutex, then m_mutex; the readers take m_mutex alone.
    QMutexLocker appending(&g_active->m_mutex);
    g_active->m_lines.append(message);
}

QUrl withSecrets(const QUrl& address)
{
    QUrl url = address;
    url.setUserInfo(QStringLiteral("anna:secretWord"));
    url.setQuery(QStringLiteral("pwd=secretDigest"));
    url.setFragment(QStringLiteral("secretFragment"));
    return url;
}

} // namespace TestSupport
