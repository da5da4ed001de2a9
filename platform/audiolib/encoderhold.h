#pragma once

#include "platform/audiolib/bass.h"

#include <QtGlobal>
#include <functional>
#include <mutex>
#include <vector>

namespace AudioLib {

// A channel's samples from the split of its encoder on, kept for the next
// encoder started on the channel, which takes them before any later ones:
// the old program gets all before the split point, the new one all after.
// Its step sits in the channel's chain where the encoder's was, and once
// handed over passes what still reaches it on to the new encoder.
// Threads: take() runs on the channel's thread, release() and handOver()
// on the one that starts the next encoder; under m_mutex.
class EncoderHold
{
public:
    using Feed = std::function<void(const float* samples, qint64 frames)>;

    EncoderHold(DWORD step, int channels, int rate);

    DWORD step() const { return m_step; }
    void take(const float* samples, qint64 frames);
    // What is held, out of the hold.
    std::vector<float> release();
    // `next` gets what is held, then all that comes.
    void handOver(const Feed& next);

private:
    const DWORD m_step;
    const int m_channels;
    const qint64 m_largestSamples;
    std::mutex m_mutex;
    std::vector<float> m_samples;
    bool m_overflowReported = false;
    Feed m_next;
};

} // namespace AudioLib
