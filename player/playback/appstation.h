#pragma once

#include "bassqt/station.h"

class Preset;

// The radio library's station record as the player fills it from the
// user's station records.
class AppStation : public BASS::Station
{
    Q_OBJECT
public:
    AppStation();
    ~AppStation() override;

    // Fills any station from a preset: its streams in order, the current
    // one flagged, then the station's texts, flags and recording texts. A
    // preset without a current stream leaves the station untouched.
    static void copyFromPreset(BASS::Station& station, const Preset& preset);
};
