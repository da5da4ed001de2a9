#pragma once

#include "player/storage/presets.h"

// The recently played stations: filled from the station history database,
// at most MaxStationHistory of them, written to "recent[_user].xml" in the
// Cache folder at every addition but never read from it.
//
// GUI thread only.
class RecentStationList : public Presets
{
public:
    RecentStationList();

    void load(bool clearFirst) override;
    // The latest played first.
    void sortedList(PresetList& list) override;
    QString filePath() override;
};
