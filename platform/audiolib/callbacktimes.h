#pragma once

#include <QtGlobal>
#include <atomic>
#include <chrono>

namespace AudioLib {

// How long callbacks on a time-critical thread held it up: the longest wall
// time, the longest CPU time of the calling thread, and how many callbacks
// left the CPU inside: blocked (a lock, a page read, a sleep) or preempted
// by another thread. A long wall time with a short CPU time is a wait; the
// switch counts tell whose. All counters are atomics.
class CallbackTimes
{
public:
    // Runs `callback` and adds its times.
    template <typename F>
    void measure(F callback)
    {
        const Sample before = Sample::now();
        callback();
        add(before, Sample::now());
    }

    std::chrono::nanoseconds longestWall() const { return std::chrono::nanoseconds(m_longestWallNs.load()); }
    std::chrono::nanoseconds longestCpu() const { return std::chrono::nanoseconds(m_longestCpuNs.load()); }
    int blocked() const { return m_blocked; }
    int preempted() const { return m_preempted; }
    void reset();

private:
    struct Sample
    {
        static Sample now();
        qint64 wallNs;
        qint64 cpuNs;
        long voluntarySwitches;
        long involuntarySwitches;
    };

    void add(const Sample& before, const Sample& after);
    static void raise(std::atomic<qint64>& longest, qint64 value);

    std::atomic<qint64> m_longestWallNs {0};
    std::atomic<qint64> m_longestCpuNs {0};
    std::atomic<int> m_blocked {0};
    std::atomic<int> m_preempted {0};
};

} // namespace AudioLib
