// The main window's schedules: the program-wide list and its changes.
// The station views' schedule marks and the Schedules pane follow once
// they exist.

#include "player/mainwindow/saffrel.h"

#include "player/panes/schedulelistdlg.h"
#include "player/playback/scheduledlg.h"
#include "player/playback/schedulelist.h"
#include "qtextlib/messageboxes.h"

#include <QDialog>

ScheduleList& Saffrel::scheduleList()
{
    return ScheduleList::instance();
}

void Saffrel::updateSchedules(const QList<Dravik::Schedule*>& schedules, bool remove)
{
    if (remove)
        scheduleList().removeSchedules(schedules);
    else
        scheduleList().addSchedules(schedules);
    scheduleList().save();
}

void Saffrel::addStationSchedule(Preset* preset)
{
    if (!preset)
        return;
    ScheduleDlg dialog(this);
    dialog.setPreset(*preset);
    if (dialog.exec() != QDialog::Accepted)
        return;
    scheduleList().addSchedule(dialog.schedule(), true);
    QT_EXT::showInformation(QStringLiteral("%1: %2").arg(tr("New schedule added"), dialog.schedule().toolTipHtml()));
}

void Saffrel::editStationSchedules(Preset* preset)
{
    if (!preset || !scheduleList().hasSchedule(preset->stationId()))
        return;
    QList<Dravik::Schedule*> schedules;
    scheduleList().schedulesForStation(preset->stationId(), schedules);
    ScheduleListDlg dialog(this);
    dialog.setSchedules(schedules);
    dialog.exec();
}
