/*
 * Copies a schedule into an event and folds its recording switch and mode into one station
 * parameter: with startRecording off it is 0, whatever rectype holds.
 */
#include "player/playback/eventconnectschedule.h"

EventConnectSchedule::EventConnectSchedule(const Dravik::Schedule& schedule)
    : QEvent(kType)
    , m_schedule(schedule)
{
    m_schedule.preset.setScheduleParam(m_schedule.startRecording ? m_schedule.rectype : 0);
}

EventConnectSchedule::~EventConnectSchedule() = default;
