#pragma once

#include "tests/support/debugtrace.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

namespace TestSupport {

// Collects the lines written while it lives, from any thread, with the
// program's debug lines turned on; one at a time.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    QString text() const;
    // Index of the first line that starts with prefix at or after from; -1 when none.
    int indexOf(const QString& prefix, int from = 0) const;
    // The lines that start with prefix, in order.
    QStringList linesStartingWith(const QString& prefix) const;

private:
    static void capture(QtMsgType, const QMessageLogContext&, const QString& message);

    DebugTrace m_trace;
    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The address with user info, query and fragment that all hold the word
// "secret", for tests of what a log line shows of it.
QUrl withSecrets(const QUrl& address);

} // namespace TestSupport
