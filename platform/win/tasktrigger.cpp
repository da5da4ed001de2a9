/*
 * Translates a trigger record into a systemd calendar expression. The start time is checked and
 * formatted first, as every kind ends with it; the trigger type then decides which date part goes
 * in front. An empty string is the one sign of failure, so callers must test for it.
 */
#include "platform/win/tasktrigger.h"

#include <QDate>
#include <QStringList>

namespace Win {

namespace {

QString weekDays(quint16 days)
{
    static const struct
    {
        quint16 bit;
        const char* name;
    } kDays[] = {{TaskMonday, "Mon"}, {TaskTuesday, "Tue"},  {TaskWednesday, "Wed"}, {TaskThursday, "Thu"},
                 {TaskFriday, "Fri"}, {TaskSaturday, "Sat"}, {TaskSunday, "Sun"}};
    QStringList names;
    // Names come out in table order, Monday first, whatever the bit values: 0x22 gives "Mon,Fri".
    // Bits outside the table are ignored.
    for (const auto& day : kDays) {
        if (days & day.bit)
            names << QString::fromLatin1(day.name);
    }
    return names.join(QLatin1Char(','));
}

} // namespace

QString calendarExpression(const TaskTrigger& trigger)
{
    // The fields are unsigned, so only the upper limits need a check.
    if (trigger.wStartHour > 23 || trigger.wStartMinute > 59)
        return QString();
    const QString time = QStringLiteral("%1:%2:00")
                             .arg(trigger.wStartHour, 2, 10, QLatin1Char('0'))
                             .arg(trigger.wStartMinute, 2, 10, QLatin1Char('0'));
    switch (trigger.TriggerType) {
    case TaskTimeTriggerOnce: {
        const QDate date(trigger.wBeginYear, trigger.wBeginMonth, trigger.wBeginDay);
        return date.isValid() ? date.toString(Qt::ISODate) + QLatin1Char(' ') + time : QString();
    }
    case TaskTimeTriggerDaily:
        return trigger.Type.Daily.DaysInterval == 1 ? QLatin1String("*-*-* ") + time : QString();
    case TaskTimeTriggerWeekly: {
        // This union member holds meaningful data only for the weekly type. Monday and Friday at
        // 9:05 give "Mon,Fri *-*-* 09:05:00".
        const QString days = weekDays(trigger.Type.Weekly.rgfDaysOfTheWeek);
        if (trigger.Type.Weekly.WeeksInterval != 1 || days.isEmpty())
            return QString();
        return days + QLatin1String(" *-*-* ") + time;
    }
    default:
        return QString();
    }
}

} // namespace Win
