#pragma once

#include "player/storage/presets.h"
#include "qtextlib/serialwriter.h"

// The recently played stations: filled from the station history database,
// at most MaxStationHistory of them, written to "recent[_user].xml" in the
// Cache folder at every addition but never read from it. The file is
// written on a thread of the list's own, since an addition comes with the
// turn in which a station starts playing; the list waits for the last save
// when it ends.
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
    // Takes the file's text now and writes it on the list's writer.
    void save() override;
    // The file goes after the saves handed over before.
    void removeFile(bool deleteFile) override;

private:
    QT_EXT::SerialWriter m_writer;
};
