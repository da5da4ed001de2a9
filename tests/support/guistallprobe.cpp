#include "tests/support/guistallprobe.h"

#include <QFile>

#include <algorithm>

namespace TestSupport {

GuiStallProbe::GuiStallProbe(QObject* parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &GuiStallProbe::tick);
}

void GuiStallProbe::start()
{
    m_longestMs = 0;
    m_measured.start();
    m_sinceTick.start();
    m_readyWaitAtTick = readyWaitNs();
    m_timer.start();
}

void GuiStallProbe::stop()
{
    tick();
    m_timer.stop();
    m_measuredMs = m_measured.elapsed();
    m_measured.invalidate();
}

qint64 GuiStallProbe::longestStallMs() const
{
    return std::max(m_longestMs, currentGapMs());
}

void GuiStallProbe::tick()
{
    m_longestMs = std::max(m_longestMs, currentGapMs());
    m_sinceTick.restart();
    m_readyWaitAtTick = readyWaitNs();
}

qint64 GuiStallProbe::currentGapMs() const
{
    if (!m_timer.isActive())
        return 0;
    const qint64 preemptedMs = (readyWaitNs() - m_readyWaitAtTick) / 1000000;
    return std::max<qint64>(0, m_sinceTick.elapsed() - kIntervalMs - preemptedMs);
}

// The second figure of the thread's scheduler statistics; 0 where the
// kernel keeps none, which leaves the plain gap.
qint64 GuiStallProbe::readyWaitNs()
{
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
}

qint64 longestStallOfRuns(int runs, const std::function<void()>& action)
{
    qint64 longest = 0;
    for (int run = 0; run < runs; ++run) {
        GuiStallProbe probe;
        probe.start();
        action();
        probe.stop();
        longest = std::max(longest, probe.longestStallMs());
    }
    return longest;
}

} // namespace TestSupport
