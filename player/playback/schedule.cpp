/*
 * Resets and copies the plain values of a schedule. The constructor goes through clear, and copy
 * construction and assignment share copyFields, so a new field has to be added to both functions.
 */
#include "player/playback/schedule.h"

namespace Dravik {

Schedule::Schedule()
{
    clear();
}

Schedule::Schedule(const Schedule& other)
{
    copyFields(other);
}

Schedule& Schedule::operator=(const Schedule& other)
{
    if (this != &other)
        copyFields(other);
    return *this;
}

void Schedule::clear()
{
    startDate = QDate();
    startTime = QTime();
    duration = 0;
    rectype = 0;
    splitmins = 0;
    frequency = 0;
    days.clear();
    preset.init();
    id = 0;
    startRecording = true;
    autoStart = false;
    muteVolume = false;
    externalname.clear();
    m_running = false;
}

// m_running is left out: it belongs to the object and not to its settings, and assignment keeps
// the target's own.
void Schedule::copyFields(const Schedule& other)
{
    startDate = other.startDate;
    startTime = other.startTime;
    duration = other.duration;
    rectype = other.rectype;
    splitmins = other.splitmins;
    frequency = other.frequency;
    days = other.days;
    preset = other.preset;
    id = other.id;
    startRecording = other.startRecording;
    autoStart = other.autoStart;
    muteVolume = other.muteVolume;
    externalname = other.externalname;
}

} // namespace Dravik
