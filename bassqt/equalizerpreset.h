#pragma once

namespace BASS {

// A named equalizer setting: the preamp and the ten band gains, in dB.
struct EqualizerPreset
{
    static const int kBands = 10;

    const char* name; // untranslated
    float preamp;
    float bands[kBands];
};

} // namespace BASS
