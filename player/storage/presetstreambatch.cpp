#include "player/storage/presetstreambatch.h"

// A station's streams come one after the other; one that comes back later
// gets a second entry, which adds against what the first one added.
void PresetStreamBatch::add(Preset* station, const PresetStream& stream)
{
    if (m_streams.isEmpty() || m_streams.last().first != station)
        m_streams.append(qMakePair(station, QList<PresetStream>()));
    m_streams.last().second.append(stream);
}

int PresetStreamBatch::addToStations()
{
    int leftOut = 0;
    for (auto& entry : m_streams)
        entry.first->addStreamCopies(entry.second, Preset::kMaxStreams, &leftOut);
    m_streams.clear();
    return leftOut;
}
