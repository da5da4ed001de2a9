#pragma once

#include "player/storage/preset.h"

#include <QList>
#include <QPair>
#include <QVector>

// Streams read one XML element or database row at a time, added to their
// stations in one pass each: the ids and addresses a station holds go into
// a hash, so a station with many streams loads in linear time. A station
// keeps at most Preset::kMaxStreams of them; the others are left out and
// counted. The stations must live until addToStations.
//
// Used on one thread.
class PresetStreamBatch
{
public:
    void add(Preset* station, const PresetStream& stream);
    // Adds the streams collected (the first flagged current of a station's
    // stays so) and empties the batch; answers the streams left out.
    int addToStations();

private:
    QVector<QPair<Preset*, QList<PresetStream>>> m_streams;
};
