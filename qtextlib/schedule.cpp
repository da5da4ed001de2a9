/*
 * Builds up a task trigger in memory, one setter per part. The setters for start and duration work
 * in any order, while of setDaily() and setWeekly() the later call decides the trigger type;
 * without either it stays zero from the constructor.
 */
#include "qtextlib/schedule.h"

#include <cstring>

namespace QT_EXT {

Schedule::Schedule(QObject* parent)
    : QObject(parent)
{
    std::memset(&m_trigger, 0, sizeof m_trigger);
    m_trigger.cbTriggerSize = sizeof m_trigger;
}

void Schedule::setStartTime(const QDateTime& start)
{
    m_start = start;
    const QDate date = start.date();
    const QTime time = start.time();
    // Seconds are left out: a start of 14:30:45 triggers at 14:30, though startTime() still
    // returns the full time.
    m_trigger.wBeginYear = quint16(date.year());
    m_trigger.wBeginMonth = quint16(date.month());
    m_trigger.wBeginDay = quint16(date.day());
    m_trigger.wStartHour = quint16(time.hour());
    m_trigger.wStartMinute = quint16(time.minute());
}

void Schedule::setDuration(unsigned minutes)
{
    m_trigger.MinutesDuration = minutes;
}

void Schedule::setDaily()
{
    m_trigger.TriggerType = Win::TaskTimeTriggerDaily;
    m_trigger.Type.Daily.DaysInterval = 1;
}

void Schedule::setWeekly(const QList<int>& days)
{
    static const quint16 kDayBits[] = {Win::TaskMonday, Win::TaskTuesday,  Win::TaskWednesday, Win::TaskThursday,
                                       Win::TaskFriday, Win::TaskSaturday, Win::TaskSunday};
    quint16 bits = 0;
    for (int day : days) {
        // Days outside 1 to 7 are skipped and repeats change nothing; {1, 3, 3} gives Monday and
        // Wednesday.
        if (day >= 1 && day <= 7)
            bits |= kDayBits[day - 1];
    }
    m_trigger.TriggerType = Win::TaskTimeTriggerWeekly;
    m_trigger.Type.Weekly.WeeksInterval = 1;
    m_trigger.Type.Weekly.rgfDaysOfTheWeek = bits;
}

} // namespace QT_EXT
