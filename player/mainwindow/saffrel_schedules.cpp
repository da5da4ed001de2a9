// The main window's schedules: the program-wide list, its changes and the
// schedules that fall due. The station views' schedule marks follow
// through StationEvents.

#include "player/mainwindow/saffrel.h"

#include "player/panes/schedulelistdlg.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/playback/scheduledlg.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationevents.h"
#include "qtextlib/messageboxes.h"

#include <QDialog>

ScheduleList& Saffrel::scheduleList()
{
    return ScheduleList::instance();
}

void Saffrel::updateSchedules(const QList<Dravik::Schedule*>& schedules, bool remove)
{
    // Read first: a removed schedule may be the list's own record.
    QList<QString> stationIds;
    for (const Dravik::Schedule* schedule : schedules)
        stationIds << schedule->preset.stationId();
    if (remove)
        scheduleList().removeSchedules(schedules);
    else
        scheduleList().addSchedules(schedules);
    // A station keeps its mark while another schedule names it.
    for (const QString& stationId : qAsConst(stationIds))
        emit StationEvents::instance().scheduledChanged(stationId, !remove);
    scheduleList().save();
}

QSet<QString> Saffrel::scheduledStationIds()
{
    QList<Dravik::Schedule*> schedules;
    scheduleList().allSchedules(schedules);
    QSet<QString> stationIds;
    for (const Dravik::Schedule* schedule : qAsConst(schedules))
        stationIds.insert(schedule->preset.stationId());
    return stationIds;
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
    emit StationEvents::instance().scheduledChanged(preset->stationId(), true);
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

// A one-time schedule has left the list by now: the Schedules pane shows
// the list as it is, and the station's mark follows once the schedule has
// had its turn, whether its station connects or not.
void Saffrel::connectSchedule(const Dravik::Schedule& schedule)
{
    if (tabsFrame && currentPaneType() == TreeTabsFrame::SchedulesPane)
        tabsFrame->refreshSchedulesPane();
    playSchedule(schedule);
    emit StationEvents::instance().scheduledChanged(schedule.preset.stationId(), false);
}

void Saffrel::playSchedule(const Dravik::Schedule& schedule)
{
    Preset preset = schedule.preset;
    if (const Preset::PresetPtr favorite = favoritePreset(preset.stationId()))
        preset = *favorite;
    bool wasOpen = false;
    ConnectOptions options;
    options.scheduled = true;
    options.byUser = false;
    options.background = true;
    options.wasOpen = &wasOpen;
    AppStream* stream = connectStation(preset, options);
    if (!stream)
        return;
    stream->setSchedule(schedule);
    if (schedule.startRecording) {
        addLogEntry(stream, QStringLiteral("Scheduled - start recording"));
        if (wasOpen && !stream->IsRecording())
            startStreamRecording(stream, false, AppSettings::instance().GetSplitRecordings(), nullptr);
        else if (!wasOpen)
            stream->SetRecordRequest(schedule.rectype);
        if (schedule.splitmins > 0)
            stream->setTimedSplit(quint32(schedule.splitmins) * 60);
    } else {
        addLogEntry(stream, QStringLiteral("Scheduled - play only"));
    }
    stream->setTimedRecord(quint32(qMax(0, schedule.duration)), true);
    if (schedule.duration > 0)
        m_scheduleEnds.insert(stream->GetStationID(), QDateTime::currentDateTime().addSecs(schedule.duration));
    else
        m_scheduleEnds.remove(stream->GetStationID());
    if (schedule.muteVolume)
        setMute(true);
}
