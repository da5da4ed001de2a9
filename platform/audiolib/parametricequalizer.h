#pragma once

#include "platform/audiolib/effect.h"

#include <vector>

namespace AudioLib {

// BASS_FX_DX8_PARAMEQ: one peaking band, a second-order filter per channel
// that raises or lowers the band around the centre by the gain and leaves
// frequencies far from it as they are.
class ParametricEqualizer : public Effect
{
public:
    ParametricEqualizer(DWORD channel, int rate, int channels);

protected:
    bool setLocked(const void* params) override;
    void getLocked(void* params) const override;
    void resetLocked() override;
    void processLocked(float* samples, qint64 frames) override;

private:
    void design();

    BASS_DX8_PARAMEQ m_params;
    // Normalised coefficients and, per channel, the two state values.
    double m_b0 = 1.0;
    double m_b1 = 0.0;
    double m_b2 = 0.0;
    double m_a1 = 0.0;
    double m_a2 = 0.0;
    std::vector<double> m_state;
};

} // namespace AudioLib
