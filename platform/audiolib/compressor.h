#pragma once

#include "platform/audiolib/effect.h"

#include <vector>

namespace AudioLib {

// BASS_FX_DX8_COMPRESSOR: lowers the sound above the threshold by the ratio,
// then adds the gain. The level is the peak of all channels, followed with
// the attack and release times; the sound itself runs the pre-delay behind
// it, so the gain is already down when a loud attack arrives.
class Compressor : public Effect
{
public:
    Compressor(DWORD channel, int rate, int channels);

protected:
    bool setLocked(const void* params) override;
    void getLocked(void* params) const override;
    void resetLocked() override;
    void processLocked(float* samples, qint64 frames) override;

private:
    void prepare();
    float frameGain(const float* frame);

    BASS_DX8_COMPRESSOR m_params;
    double m_attack = 0.0; // per-sample smoothing factors
    double m_release = 0.0;
    double m_envelope = 0.0;
    // Pre-delay line: interleaved frames, a ring.
    std::vector<float> m_delay;
    qint64 m_delayFrames = 0;
    qint64 m_delayPos = 0;
};

} // namespace AudioLib
