/*
 * Runs interleaved samples through one peaking filter per channel. Setting the parameters checks
 * them and has design() turn them into coefficients, which processLocked() applies with two state
 * values per channel, kept from block to block.
 */
#include "platform/audiolib/parametricequalizer.h"

#include <algorithm>
#include <cmath>

namespace AudioLib {

namespace {
constexpr float kLowestCenter = 80.0f;
constexpr float kHighestCenter = 16000.0f;
constexpr float kDefaultCenter = 1000.0f;
constexpr float kDefaultBandwidth = 12.0f;
} // namespace

ParametricEqualizer::ParametricEqualizer(DWORD channel, int rate, int channels)
    : Effect(channel, rate, channels)
    , m_params {std::min(kDefaultCenter, float(rate / 3)), kDefaultBandwidth, 0.0f}
    , m_state(size_t(channels) * 2, 0.0)
{
    design();
}

bool ParametricEqualizer::setLocked(const void* params)
{
    const auto& p = *static_cast<const BASS_DX8_PARAMEQ*>(params);
    // A third of the rate caps the centre: 14700 Hz at 44100 Hz. This keeps sin(w0) in design()
    // above zero.
    const float highest = std::min(kHighestCenter, float(rate() / 3));
    // Written as "not within range" so that a NaN is refused too; a refusal leaves the old
    // settings in force.
    if (!(p.fCenter >= kLowestCenter && p.fCenter <= highest) || !(p.fBandwidth >= 1.0f && p.fBandwidth <= 36.0f)
        || !(p.fGain >= -15.0f && p.fGain <= 15.0f))
        return false;
    m_params = p;
    design();
    return true;
}

void ParametricEqualizer::getLocked(void* params) const
{
    *static_cast<BASS_DX8_PARAMEQ*>(params) = m_params;
}

void ParametricEqualizer::resetLocked()
{
    std::fill(m_state.begin(), m_state.end(), 0.0);
}

// The peaking filter of the well-known audio equalizer cookbook; the
// bandwidth in semitones is twelve to the octave.
void ParametricEqualizer::design()
{
    // The square root of the amplitude, as the filter applies it twice, in numerator and
    // denominator: 12 dB gives about 1.995 here and 3.98 at the centre. At 0 dB both sides are
    // equal and sound passes unchanged.
    const double gain = std::pow(10.0, double(m_params.fGain) / 40.0);
    const double w0 = 2.0 * M_PI * double(m_params.fCenter) / double(rate());
    const double octaves = double(m_params.fBandwidth) / 12.0;
    const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / std::sin(w0));
    const double a0 = 1.0 + alpha / gain;
    m_b0 = (1.0 + alpha * gain) / a0;
    m_b1 = -2.0 * std::cos(w0) / a0;
    m_b2 = (1.0 - alpha * gain) / a0;
    m_a1 = m_b1;
    m_a2 = (1.0 - alpha / gain) / a0;
}

void ParametricEqualizer::processLocked(float* samples, qint64 frames)
{
    const int count = channels();
    for (int c = 0; c < count; ++c) {
        double z1 = m_state[size_t(c) * 2];
        double z2 = m_state[size_t(c) * 2 + 1];
        for (qint64 i = 0; i < frames; ++i) {
            float& sample = samples[i * count + c];
            const double x = sample;
            const double y = m_b0 * x + z1;
            z1 = m_b1 * x - m_a1 * y + z2;
            // Uses this sample's x and y, after z1 has taken the old z2; swapping the two lines
            // would break the delay.
            z2 = m_b2 * x - m_a2 * y;
            sample = float(y);
        }
        m_state[size_t(c) * 2] = z1;
        m_state[size_t(c) * 2 + 1] = z2;
    }
}

} // namespace AudioLib
