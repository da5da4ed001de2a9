// The main window's schedules: the program-wide list and its changes.

#include "player/mainwindow/saffrel.h"

#include "player/playback/schedulelist.h"

ScheduleList& Saffrel::scheduleList()
{
    static ScheduleList list;
    return list;
}

void Saffrel::updateSchedules(const QList<Dravik::Schedule*>& schedules, bool remove)
{
    if (remove)
        scheduleList().removeSchedules(schedules);
    else
        scheduleList().addSchedules(schedules);
    scheduleList().save();
}
