/*
 * Creates the shared event object and keeps its set of running recordings in step with its own
 * signal.
 */
#include "player/storage/stationevents.h"

StationEvents& StationEvents::instance()
{
    static StationEvents events;
    return events;
}

StationEvents::StationEvents()
{
    // Connected before any list can be, so in direct connections isRecording already gives the new
    // answer when a list's slot runs.
    connect(this, &StationEvents::recordingChanged, this, &StationEvents::followRecording);
}

void StationEvents::followRecording(const QString& stationId, bool on)
{
    if (on)
        m_recording.insert(stationId);
    else
        m_recording.remove(stationId);
}
