#include "tests/support/logcapture.h"

#include <QMutexLocker>

namespace TestSupport {

namespace {

QMutex s_activeMutex;
LogCapture* s_active = nullptr;

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&s_activeMutex);
    s_active = this;
    m_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    QMutexLocker lock(&s_activeMutex);
    s_active = nullptr;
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
    QMutexLocker activeLock(&s_activeMutex);
    if (!s_active)
        return;
    QMutexLocker lock(&s_active->m_mutex);
    s_active->m_lines.append(message);
}

} // namespace TestSupport
