/*
 * Works on interleaved float samples one frame at a time: frameGain() turns the incoming frame
 * into a single factor, and processLocked() applies it to the frame that leaves the delay ring.
 * prepare() derives the smoothing factors and the ring's length from m_params, so it has to follow
 * each change of them. Envelope and ring carry over from one block to the next.
 */
#include "platform/audiolib/compressor.h"

#include <algorithm>
#include <cmath>

namespace AudioLib {

namespace {

constexpr double kSilence = 1e-9;

bool inRange(float value, float low, float high)
{
    return value >= low && value <= high; // false for NaN
}

double smoothing(float ms, int rate)
{
    // The share of the old envelope kept per sample; after ms about 63 % of a step is covered. 10
    // ms at 48000 Hz gives exp(-1/480), about 0.998.
    return std::exp(-1000.0 / (double(ms) * rate));
}

} // namespace

// Until its parameters are set it changes nothing: ratio 1, no gain, no delay.
Compressor::Compressor(DWORD channel, int rate, int channels)
    : Effect(channel, rate, channels)
    , m_params {0.0f, 10.0f, 200.0f, -20.0f, 1.0f, 0.0f}
{
    prepare();
}

bool Compressor::setLocked(const void* params)
{
    const auto& p = *static_cast<const BASS_DX8_COMPRESSOR*>(params);
    // One value out of range rejects the set before anything is stored.
    if (!inRange(p.fGain, -60.0f, 60.0f) || !inRange(p.fAttack, 0.01f, 500.0f) || !inRange(p.fRelease, 50.0f, 3000.0f)
        || !inRange(p.fThreshold, -60.0f, 0.0f) || !inRange(p.fRatio, 1.0f, 100.0f) || !inRange(p.fPredelay, 0.0f, 4.0f))
        return false;
    m_params = p;
    prepare();
    return true;
}

void Compressor::getLocked(void* params) const
{
    *static_cast<BASS_DX8_COMPRESSOR*>(params) = m_params;
}

void Compressor::resetLocked()
{
    m_envelope = 0.0;
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    m_delayPos = 0;
}

void Compressor::prepare()
{
    m_attack = smoothing(m_params.fAttack, rate());
    m_release = smoothing(m_params.fRelease, rate());
    const auto frames = qint64(std::lround(double(m_params.fPredelay) * rate() / 1000.0));
    // An unchanged length keeps the delayed sound, so a new gain or threshold leaves no gap. 4 ms
    // at 44100 Hz are 176 frames.
    if (frames != m_delayFrames) {
        m_delayFrames = frames;
        m_delay.assign(size_t(frames * channels()), 0.0f);
        m_delayPos = 0;
    }
}

float Compressor::frameGain(const float* frame)
{
    float peak = 0.0f;
    for (int c = 0; c < channels(); ++c)
        peak = std::max(peak, std::fabs(frame[c]));
    const double smooth = peak > m_envelope ? m_attack : m_release;
    m_envelope = smooth * m_envelope + (1.0 - smooth) * peak;
    const double over = 20.0 * std::log10(std::max(m_envelope, kSilence)) - m_params.fThreshold;
    // At threshold -20 and ratio 4, an envelope of -8 dB is 12 over and is reduced by 9.
    const double reduction = over > 0.0 ? over * (1.0 - 1.0 / m_params.fRatio) : 0.0;
    return float(std::pow(10.0, (m_params.fGain - reduction) / 20.0));
}

void Compressor::processLocked(float* samples, qint64 frames)
{
    const int count = channels();
    for (qint64 i = 0; i < frames; ++i) {
        float* frame = samples + i * count;
        const float gain = frameGain(frame);
        if (m_delayFrames > 0) {
            float* delayed = m_delay.data() + m_delayPos * count;
            // The swap stores the new frame and takes out the one written m_delayFrames ago.
            for (int c = 0; c < count; ++c)
                std::swap(frame[c], delayed[c]);
            m_delayPos = (m_delayPos + 1) % m_delayFrames;
        }
        for (int c = 0; c < count; ++c)
            frame[c] *= gain;
    }
}

} // namespace AudioLib
