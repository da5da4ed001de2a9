#pragma once

#include "platform/audiolib/bassaddons.h"
#include "platform/audiolib/effect.h"

namespace AudioLib {

// BASS_FX_BFX_DAMP: raises quiet passages toward the target level (the
// behaviour of each parameter is described with the record).
class DynamicAmplifier : public Effect
{
public:
    DynamicAmplifier(DWORD channel, int rate, int channels);

protected:
    bool setLocked(const void* params) override;
    void getLocked(void* params) const override;
    void resetLocked() override;
    void processLocked(float* samples, qint64 frames) override;

private:
    bool works(int channel) const;
    float framePeak(const float* frame) const;
    void follow(float peak);
    void step();

    BASS_BFX_DAMP m_params;
    double m_highestGain = 1.0; // linear
    double m_decay = 0.0; // per-sample fall of the level
    qint64 m_stepFrames = 0;
    // Processing state.
    double m_level = 0.0;
    double m_gain = 1.0;
    qint64 m_stepPos = 0;
    qint64 m_holdFrames = 0;
};

} // namespace AudioLib
