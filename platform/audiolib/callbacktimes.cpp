/*
 * Samples wall time, thread CPU time and context switch counts on both sides of a callback and
 * folds the differences into atomic maxima and counters, so that several threads can add their
 * results without a lock.
 */
#include "platform/audiolib/callbacktimes.h"

#include <ctime>
#include <sys/resource.h>

namespace AudioLib {

CallbackTimes::Sample CallbackTimes::Sample::now()
{
    timespec wall {};
    timespec cpu {};
    clock_gettime(CLOCK_MONOTONIC, &wall);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return {wall.tv_sec * 1000000000LL + wall.tv_nsec, cpu.tv_sec * 1000000000LL + cpu.tv_nsec, usage.ru_nvcsw,
            usage.ru_nivcsw};
}

void CallbackTimes::add(const Sample& before, const Sample& after)
{
    raise(m_longestWallNs, after.wallNs - before.wallNs);
    raise(m_longestCpuNs, after.cpuNs - before.cpuNs);
    // Counts callbacks, not switches: three switches inside one callback add 1.
    if (after.voluntarySwitches != before.voluntarySwitches)
        ++m_blocked;
    if (after.involuntarySwitches != before.involuntarySwitches)
        ++m_preempted;
}

void CallbackTimes::raise(std::atomic<qint64>& longest, qint64 value)
{
    qint64 seen = longest;
    // A failed exchange reloads `seen`: a thread with 5 that meets another's 9 gives up, one with
    // 12 tries again.
    while (value > seen && !longest.compare_exchange_weak(seen, value)) {
    }
}

void CallbackTimes::reset()
{
    m_longestWallNs = 0;
    m_longestCpuNs = 0;
    m_blocked = 0;
    m_preempted = 0;
}

} // namespace AudioLib
