/*
 * Collects interleaved samples until a receiver is handed over, then forwards each later block
 * straight to it. Replay and switch happen under the same lock that take() needs, so no block can
 * be lost or overtake the held ones.
 */
#include "platform/audiolib/encoderhold.h"

#include "platform/audiolib/logcategories.h"

namespace AudioLib {

namespace {

// Far beyond the time a program takes to stop and the next to start; only
// a hold nobody takes reaches it.
constexpr qint64 kLongestHoldSeconds = 60;

} // namespace

EncoderHold::EncoderHold(DWORD step, int channels, int rate)
    : m_step(step)
    , m_channels(channels)
    , m_largestSamples(kLongestHoldSeconds * rate * channels)
{
}

void EncoderHold::take(const float* samples, qint64 frames)
{
    const qint64 count = frames * m_channels;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_next) {
        m_next(samples, frames);
        return;
    }
    // The limit counts samples, not frames: 60 seconds of 44100 Hz stereo make 5,292,000. A block
    // that would pass it is dropped whole.
    if (qint64(m_samples.size()) + count > m_largestSamples) {
        if (!m_overflowReported)
            qCWarning(lcAudio) << "EncoderHold::take no encoder took the held samples; later ones are dropped";
        m_overflowReported = true;
        return;
    }
    m_samples.insert(m_samples.end(), samples, samples + count);
}

void EncoderHold::handOver(const Feed& next)
{
    // The receiver runs with the lock held, here and in take(), so it must not call back into this
    // hold.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_samples.empty())
        next(m_samples.data(), qint64(m_samples.size()) / m_channels);
    m_samples.clear();
    m_next = next;
}

std::vector<float> EncoderHold::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<float> held;
    held.swap(m_samples);
    return held;
}

} // namespace AudioLib
