#pragma once

#include <QtGlobal>
#include <atomic>
#include <mutex>

namespace AudioLib {

// CPU time the library's output and decoding threads spend working, as a
// percentage of the wall-clock time since the previous reading. The counter
// is an atomic; the reading state is guarded by s_readMutex.
class CpuMeter
{
public:
    // Adds the calling thread's CPU time between construction and destruction.
    class Measure
    {
    public:
        Measure();
        ~Measure();
        Measure(const Measure&) = delete;
        Measure& operator=(const Measure&) = delete;

    private:
        qint64 m_start;
    };

    static float percent();

private:
    static qint64 threadNanoseconds();
    static qint64 wallNanoseconds();

    static std::atomic<qint64> s_busy;
    static std::mutex s_readMutex;
    static qint64 s_lastBusy;
    static qint64 s_lastWall;
    static float s_lastPercent;
};

} // namespace AudioLib
