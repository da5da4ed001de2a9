#pragma once

#include "platform/audiolib/bass.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace AudioLib {

// The processing steps of one channel, run on the samples it hands out, the
// highest priority first (equal priorities in the order added). A step is a
// caller's DSP callback or an effect. run() works on a snapshot taken under
// m_mutex, so a step may add or remove steps; the channel's CallbackGuard
// keeps a removed step from running after its removal returns.
class DspChain
{
public:
    // Interleaved float samples of the channel's format, `frames` frames.
    using Processor = std::function<void(float* samples, qint64 frames)>;

    void add(DWORD handle, int priority, Processor processor);
    bool remove(DWORD handle);
    // Step `old` gives way to the new one in one change: a run sees either.
    void replace(DWORD old, DWORD handle, int priority, Processor processor);
    bool isEmpty() const;
    void run(float* samples, qint64 frames) const;

private:
    struct Step
    {
        DWORD handle;
        int priority;
        Processor processor;
    };
    using Steps = std::vector<Step>;

    static void insert(Steps& steps, DWORD handle, int priority, Processor processor);

    mutable std::mutex m_mutex;
    std::shared_ptr<const Steps> m_steps = std::make_shared<Steps>();
};

} // namespace AudioLib
