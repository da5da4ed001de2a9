/*
 * Follows the peak of the chosen channels frame by frame and multiplies those channels by one
 * common gain, from 1 up to m_highestGain. For each frame follow() may cut the gain at once; after
 * every m_stepFrames frames step() may raise it. A cut also restarts the hold time, during which
 * step() leaves the gain alone.
 */
#include "platform/audiolib/dynamicamplifier.h"

#include <algorithm>
#include <cmath>

namespace AudioLib {

namespace {
constexpr int kStepsPerSecond = 100;
constexpr double kLevelFallSeconds = 1.0;
} // namespace

// Until its parameters are set it changes nothing: no gain to give.
DynamicAmplifier::DynamicAmplifier(DWORD channel, int rate, int channels)
    : Effect(channel, rate, channels)
    , m_params {1.0f, 0.0f, 0.1f, 0.0f, 0.0f, BASS_BFX_CHANALL}
    , m_decay(std::exp(-1.0 / (kLevelFallSeconds * rate)))
    , m_stepFrames(std::max(1, rate / kStepsPerSecond))
{
    resetLocked();
}

bool DynamicAmplifier::setLocked(const void* params)
{
    const auto& p = *static_cast<const BASS_BFX_DAMP*>(params);
    // The ranges are written as negated conditions so that a NaN is refused too. Nothing is stored
    // before all of them pass.
    if (!(p.fTarget > 0.0f && p.fTarget <= 1.0f) || !(p.fQuiet >= 0.0f && p.fQuiet <= 1.0f)
        || !(p.fRate > 0.0f && p.fRate <= 1.0f) || !(p.fGain >= 0.0f && p.fGain <= 60.0f) || !(p.fDelay >= 0.0f)
        || p.lChannel < BASS_BFX_CHANALL || p.lChannel >= channels())
        return false;
    m_params = p;
    // Decibels to a factor: 20 dB gives 10, and 0 dB gives 1, which leaves no room to amplify.
    m_highestGain = std::pow(10.0, double(p.fGain) / 20.0);
    // A lower limit takes effect at once, while a higher one is approached through step().
    m_gain = std::min(m_gain, m_highestGain);
    return true;
}

void DynamicAmplifier::getLocked(void* params) const
{
    *static_cast<BASS_BFX_DAMP*>(params) = m_params;
}

void DynamicAmplifier::resetLocked()
{
    m_level = 0.0;
    m_gain = 1.0;
    m_stepPos = 0;
    // Seconds to frames: a delay of 0.5 at 44100 Hz holds for 22050 frames.
    m_holdFrames = qint64(double(m_params.fDelay) * rate());
}

bool DynamicAmplifier::works(int channel) const
{
    return m_params.lChannel == BASS_BFX_CHANALL || m_params.lChannel == channel;
}

float DynamicAmplifier::framePeak(const float* frame) const
{
    float peak = 0.0f;
    for (int c = 0; c < channels(); ++c) {
        if (works(c))
            peak = std::max(peak, std::fabs(frame[c]));
    }
    return peak;
}

// The level rises at once and falls slowly; the gain falls with it at once.
void DynamicAmplifier::follow(float peak)
{
    // Without new peaks the level falls to about 37% in one second.
    m_level = std::max(double(peak), m_level * m_decay);
    if (m_gain > 1.0 && m_level * m_gain > m_params.fTarget) {
        // Brings the peak exactly to the target: level 0.5 with gain 4 and target 0.8 gives gain
        // 1.6. The floor of 1 means that sound already above the target is not made quieter.
        m_gain = std::max(1.0, m_params.fTarget / m_level);
        m_holdFrames = qint64(double(m_params.fDelay) * rate());
    }
}

// Every 10 ms: a part of the way up, once the delay has passed and unless the level is silence.
void DynamicAmplifier::step()
{
    m_holdFrames = std::max<qint64>(0, m_holdFrames - m_stepFrames);
    // A level that even the highest gain could not lift to fQuiet counts as silence: with a gain
    // of 10 and fQuiet 0.02, anything under 0.002. The test for zero protects the division below
    // when fQuiet is 0.
    if (m_holdFrames > 0 || m_level * m_highestGain < m_params.fQuiet || m_level <= 0.0)
        return;
    const double wanted = std::clamp(m_params.fTarget / m_level, 1.0, m_highestGain);
    // Each step covers the share fRate of the remaining distance: from 1 toward 3 at 0.5 the gain
    // goes 2, 2.5, 2.75.
    if (wanted > m_gain)
        m_gain += (wanted - m_gain) * m_params.fRate;
}

void DynamicAmplifier::processLocked(float* samples, qint64 frames)
{
    const int count = channels();
    for (qint64 i = 0; i < frames; ++i) {
        float* frame = samples + i * count;
        follow(framePeak(frame));
        for (int c = 0; c < count; ++c) {
            if (works(c))
                frame[c] = float(frame[c] * m_gain);
        }
        if (++m_stepPos == m_stepFrames) {
            m_stepPos = 0;
            step();
        }
    }
}

} // namespace AudioLib
