#pragma once

#include <QtGlobal>

namespace AudioLib {

// Where an output device's mix goes, and what paces it. Used by the
// device's output thread only (start and stop by the thread that owns the device).
class OutputSink
{
public:
    virtual ~OutputSink() = default;

    virtual int rate() const = 0;
    virtual int channels() const = 0;
    virtual int latencyMs() const = 0;
    // False when nothing is heard: the channels are only consumed in real time.
    virtual bool isAudible() const = 0;
    virtual bool start() = 0;
    virtual void stop() = 0;
    // Waits for the next period and returns how many frames it needs.
    virtual qint64 nextPeriod() = 0;
    virtual void write(const float* frames, qint64 count) = 0;
};

} // namespace AudioLib
