// The Recordings and File menus' tools: the scheduled recordings and a new
// one for the playing station, the recording folders, the clean-up of the recording folder and the file
// conversion, each in its own dialog.

#include "player/mainwindow/saffrel.h"

#include "player/panes/recordingsdlg.h"
#include "player/panes/schedulelistdlg.h"
#include "player/playback/appstream.h"
#include "player/playback/changerecordingfolderdlg.h"
#include "player/playback/saveaudiofiledlg.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationevents.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"

void Saffrel::connectRecordingToolActions()
{
    connect(actionEditSchedules, &QAction::triggered, this, &Saffrel::slot_editSchedules);
    connect(actionScheduleRecording, &QAction::triggered, this, &Saffrel::slot_scheduleRecording);
    connect(action_Change_recording_folder, &QAction::triggered, this, &Saffrel::slot_changeRecordingFolder);
    connect(actionOpen_Recording_folder, &QAction::triggered, this, &Saffrel::slot_openRecordingFolder);
    connect(actionClean_up, &QAction::triggered, this, &Saffrel::slot_cleanUpRecordingFolder);
    connect(actionConvert_file, &QAction::triggered, this, &Saffrel::slot_convertFile);
}

// The dialog changes no schedule's station: the marks of the stations
// scheduled before follow the list OK wrote back.
void Saffrel::slot_editSchedules()
{
    const QSet<QString> stationIds = scheduledStationIds();
    QList<Dravik::Schedule*> schedules;
    scheduleList().allSchedules(schedules);
    ScheduleListDlg dialog(this);
    dialog.setSchedules(schedules);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (const QString& stationId : stationIds)
        emit StationEvents::instance().scheduledChanged(stationId, scheduleList().hasSchedule(stationId));
}

// The schedules dialog only changes schedules: a new one starts here or in
// a station's menu.
void Saffrel::slot_scheduleRecording()
{
    AppStream* stream = currentStream();
    if (!stream || stream->IsLocalFile() || stream->GetStationID().isEmpty()) {
        QT_EXT::showInformation(tr("Play the station you want to record first, or choose Schedule recording in "
                                   "its menu in a station list."));
        return;
    }
    Preset station = stationRecordOf(stream);
    addStationSchedule(&station);
}

void Saffrel::slot_changeRecordingFolder()
{
    ChangeRecordingFolderDlg dialog(false, this);
    dialog.exec();
}

void Saffrel::slot_openRecordingFolder()
{
    QT_EXT::openLocalFile(AppSettings::instance().GetMusicRecordingsFolder());
}

void Saffrel::slot_cleanUpRecordingFolder()
{
    RecordingsDlg dialog(this);
    dialog.exec();
}

void Saffrel::slot_convertFile()
{
    SaveAudioFileDlg dialog(this);
    dialog.exec();
}
