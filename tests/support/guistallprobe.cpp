/*
 * A 10 ms timer calls tick(), which closes the gap since the last tick, keeps the longer figures
 * and opens the next gap. start() clears the figures and stop() closes the last gap; the getters
 * also count a gap still open. longestStallOfRuns() uses a new probe for each run and merges the
 * results.
 */
#include "tests/support/guistallprobe.h"

#include <pthread.h>

#include <algorithm>

namespace TestSupport {

void StallFigures::takeLonger(const StallFigures& other)
{
    processorMs = std::max(processorMs, other.processorMs);
    wallMs = std::max(wallMs, other.wallMs);
}

QString StallFigures::text() const
{
    return QStringLiteral("%1 ms of processor time (longest gap %2 ms wall)").arg(processorMs).arg(wallMs);
}

GuiStallProbe::GuiStallProbe(QObject* parent)
    : QObject(parent)
{
    // Bound to the making thread, this clock gives that thread's time whichever thread reads it;
    // the fallback gives the reading thread's own.
    if (pthread_getcpuclockid(pthread_self(), &m_threadClock) != 0)
        m_threadClock = CLOCK_THREAD_CPUTIME_ID;
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &GuiStallProbe::tick);
}

void GuiStallProbe::start()
{
    m_longestMs = 0;
    m_longestWallMs = 0;
    m_measured.start();
    m_sinceTick.start();
    m_processorAtTick = threadProcessorNs();
    m_timer.start();
}

void GuiStallProbe::stop()
{
    // Must come before the timer stops, since the current gap reads as 0 from then on. An action
    // that never returns to the event loop has this one gap only, and it would be lost.
    tick();
    m_timer.stop();
    m_measuredMs = m_measured.elapsed();
    m_measured.invalidate();
}

qint64 GuiStallProbe::longestStallMs() const
{
    return std::max(m_longestMs, currentProcessorMs());
}

qint64 GuiStallProbe::longestWallMs() const
{
    return std::max(m_longestWallMs, currentWallMs());
}

void GuiStallProbe::tick()
{
    m_longestMs = std::max(m_longestMs, currentProcessorMs());
    m_longestWallMs = std::max(m_longestWallMs, currentWallMs());
    m_sinceTick.restart();
    m_processorAtTick = threadProcessorNs();
}

qint64 GuiStallProbe::currentProcessorMs() const
{
    return m_timer.isActive() ? (threadProcessorNs() - m_processorAtTick) / 1000000 : 0;
}

qint64 GuiStallProbe::currentWallMs() const
{
    // The timer's own 10 ms are no delay: a gap of 95 ms counts as 85, one of 9 ms as 0.
    return m_timer.isActive() ? std::max<qint64>(0, m_sinceTick.elapsed() - kIntervalMs) : 0;
}

qint64 GuiStallProbe::threadProcessorNs() const
{
    timespec now {};
    if (clock_gettime(m_threadClock, &now) != 0)
        return 0;
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

StallFigures longestStallOfRuns(int runs, const std::function<void()>& action, const std::function<void()>& between)
{
    StallFigures longest;
    for (int run = 0; run < runs; ++run) {
        GuiStallProbe probe;
        probe.start();
        action();
        probe.stop();
        longest.takeLonger(probe.figures());
        if (between)
            between();
    }
    return longest;
}

} // namespace TestSupport
