/*
 * Working threads add their own CPU time to one shared counter through Measure, and percent()
 * divides the counter's growth by the wall time since the last accepted reading.
 */
#include "platform/audiolib/cpumeter.h"

#include <ctime>

namespace AudioLib {

namespace {
constexpr qint64 kMinWindowNs = 100000000; // shorter readings repeat the last value
}

std::atomic<qint64> CpuMeter::s_busy {0};
std::mutex CpuMeter::s_readMutex;
qint64 CpuMeter::s_lastBusy = 0;
qint64 CpuMeter::s_lastWall = 0;
float CpuMeter::s_lastPercent = 0.0f;

CpuMeter::Measure::Measure()
    : m_start(threadNanoseconds())
{
}

CpuMeter::Measure::~Measure()
{
    // The clock is per thread, so a Measure must end on the thread that began it.
    s_busy += threadNanoseconds() - m_start;
}

float CpuMeter::percent()
{
    std::lock_guard<std::mutex> lock(s_readMutex);
    const qint64 wall = wallNanoseconds();
    const qint64 busy = s_busy.load();
    // Zero marks the first call, which only sets the base. Two threads busy for 75 ms each within
    // 100 ms read as 150.
    if (s_lastWall != 0 && wall - s_lastWall < kMinWindowNs)
        return s_lastPercent;
    if (s_lastWall != 0)
        s_lastPercent = float(double(busy - s_lastBusy) * 100.0 / double(wall - s_lastWall));
    s_lastBusy = busy;
    s_lastWall = wall;
    return s_lastPercent;
}

qint64 CpuMeter::threadNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 CpuMeter::wallNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace AudioLib
