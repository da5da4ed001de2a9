#pragma once

#include <QString>
#include <QtGlobal>

namespace Win {

// Task Scheduler 1.0's trigger record, laid out as Windows has it (48 bytes).
struct TaskTrigger
{
    quint16 cbTriggerSize;
    quint16 Reserved1;
    quint16 wBeginYear;
    quint16 wBeginMonth;
    quint16 wBeginDay;
    quint16 wEndYear;
    quint16 wEndMonth;
    quint16 wEndDay;
    quint16 wStartHour;
    quint16 wStartMinute;
    quint32 MinutesDuration;
    quint32 MinutesInterval;
    quint32 rgFlags;
    qint32 TriggerType;
    union
    {
        struct
        {
            quint16 DaysInterval;
        } Daily;
        struct
        {
            quint16 WeeksInterval;
            quint16 rgfDaysOfTheWeek;
        } Weekly;
        quint32 monthly[2]; // the monthly kinds, which the program never sets
    } Type;
    quint16 Reserved2;
    quint16 wRandomMinutesInterval;
};
static_assert(sizeof(TaskTrigger) == 48, "TASK_TRIGGER is 48 bytes");

enum TaskTriggerType { TaskTimeTriggerOnce = 0, TaskTimeTriggerDaily = 1, TaskTimeTriggerWeekly = 2 };

// Day bits of a weekly trigger.
enum TaskDay {
    TaskSunday = 0x01,
    TaskMonday = 0x02,
    TaskTuesday = 0x04,
    TaskWednesday = 0x08,
    TaskThursday = 0x10,
    TaskFriday = 0x20,
    TaskSaturday = 0x40
};

// The systemd calendar expression (OnCalendar=) that fires when the trigger
// does: once at the begin date and start time, every day, or every week on
// the trigger's days. Empty for a trigger that no expression matches (other
// kinds, intervals other than 1, a week without days, an invalid time).
QString calendarExpression(const TaskTrigger& trigger);

} // namespace Win
