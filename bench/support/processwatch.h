#pragma once

#include "bench/support/processusage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace BenchSupport {

// The user and system seconds of another running process, its ended
// threads included, at the kernel's ticks (/proc/<pid>/stat).
inline double runSeconds(qint64 pid)
{
    const QList<QByteArray> fields = statFields(QStringLiteral("/proc/%1/stat").arg(pid));
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

inline double residentMegabytesOf(qint64 pid)
{
    return residentMegabytes(QStringLiteral("/proc/%1/statm").arg(pid));
}

// The moment a starting program has settled: the end of the last short
// spell in which it kept the processor busy, once it then stayed quiet for
// quietMs. A quiet spell shorter than that (a fixed wait of the start-up)
// does not end the start.
class SettleWatch
{
public:
    explicit SettleWatch(qint64 pid, int quietMs = 2500)
        : m_pid(pid)
        , m_quietMs(quietMs)
    {
    }

    // Milliseconds from `started` to the settled moment; -1 when the
    // program ended or never settled within timeoutMs.
    double wait(const QElapsedTimer& started, int timeoutMs)
    {
        double lastBusyMs = started.nsecsElapsed() / 1e6;
        double before = runSeconds(m_pid);
        double sampledMs = lastBusyMs;
        while (started.elapsed() < timeoutMs) {
            QThread::msleep(kSampleMs);
            if (!QFile::exists(QStringLiteral("/proc/%1/task").arg(m_pid)))
                return -1.0;
            const double now = runSeconds(m_pid);
            const double nowMs = started.nsecsElapsed() / 1e6;
            // Busy: more than a tenth of the spell on a processor.
            if ((now - before) * 1000.0 > (nowMs - sampledMs) / 10.0)
                lastBusyMs = nowMs;
            else if (nowMs - lastBusyMs >= m_quietMs)
                return lastBusyMs;
            before = now;
            sampledMs = nowMs;
        }
        return -1.0;
    }

private:
    static const int kSampleMs = 10;

    qint64 m_pid;
    int m_quietMs;
};

} // namespace BenchSupport
