// Recording from the window: where a recording goes, starting and stopping
// it, pending record requests, the engine's report of a stop, and the log
// window that takes the lines of unattended failures.

#include "player/mainwindow/saffrel.h"

#include "bassqt/station.h"
#include "player/dialogs/logdlg.h"
#include "player/playback/appstream.h"
#include "player/playback/changerecordingfolderdlg.h"
#include "player/services/busycursor.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationevents.h"
#include "qtextlib/messageboxes.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

const int kFolderNameLength = 50;
const int kPendingRecordingDelayMs = 1000;
const int kResumedMessageMs = 10000;
// The engine's recording modes.
const int kRecordingSplit = 1;
const int kRecordingWhole = 2;
const QString kPlaylistTracksFolder = QStringLiteral("PlaylistTracks");

bool isTrackStream(AppStream* stream)
{
    return stream->hasTrackList() || stream->isPlaylistTrack();
}

} // namespace

bool Saffrel::startStreamRecording(AppStream* stream, bool ask, bool split, QAction* choice)
{
    if (!stream)
        stream = currentStream();
    if (!stream || !stream->GetHChannel())
        return false;
    bool currentSongOnly = false;
    if (ask && !stream->IsLocalFile() && choice) {
        const RecordMenuEntry::Ptr entry = recordMenuEntryByAction(choice);
        if (!entry || entry->cancelled)
            return false;
        if (entry->kind == 1)
            split = true;
        else if (entry->kind == 2 || entry->kind == 4 || entry->kind == 5)
            split = false;
        else if (entry->kind == 3)
            currentSongOnly = true;
    }
    if (stream->IsRecording()) {
        stopStreamRecording(stream, ask, nullptr);
        return false;
    }
    const QString path = recordingPath(stream, ask, split);
    if (path.isEmpty() || !createRecordingFolder(path, ask))
        return false;
    // The folder dialog runs an event loop of its own, in which the station
    // may have stopped.
    if (!stream->GetHChannel()) {
        if (ask)
            reportRecordingNotStarted(tr("The station stopped playing before it could be recorded."));
        return false;
    }
    const bool started = beginRecording(stream, path, split, AppSettings::instance().GetRecordingType(), false);
    stream->setStopRecordingAfterSong(currentSongOnly);
    if (ask && !started)
        reportRecordingNotStarted(stream->GetErrorText());
    return stream->IsRecording();
}

bool Saffrel::beginRecording(AppStream* stream, const QString& folder, bool split, int type, bool resumed)
{
    bool started = false;
    {
        BusyCursor wait;
        if (trayRecordAction)
            trayRecordAction->setEnabled(true);
        addLogEntry(stream, split ? tr("Recording with splitting started") : tr("Recording without splitting started"));
        if (resumed)
            started = stream->resumeRecording(folder, type, split ? kRecordingSplit : kRecordingWhole);
        else if (split)
            started = stream->StartRecordingSplit(folder, type);
        else
            started = stream->StartRecordingContinuous(folder, type);
    }
    updateTrayRecordAction(stream);
    updateTrayIcon(stream);
    updateNowPlaying(stream);
    updateRecordControls(stream);
    refreshLibraryRow(stream);
    reportRecordingState(stream);
    return started;
}

// The recording a reconnect took up goes on as it was, in a new file
// numbered after the last one, whatever the settings say by now.
bool Saffrel::resumeRecording(AppStream* stream)
{
    const auto found = m_recordingsToResume.constFind(stream->GetStationID());
    if (found == m_recordingsToResume.constEnd())
        return false;
    const BASS::CBass::RecordingToResume recording = found.value();
    m_recordingsToResume.erase(found);
    if (!createRecordingFolder(recording.folder, false) ||
        !beginRecording(stream, recording.folder, recording.mode == kRecordingSplit, recording.type, true))
        return true;
    const QString text = tr("Recording resumed: %1").arg(stream->GetStationName(0));
    addLogEntry(stream, tr("Recording resumed"));
    showStatusMessage(text, kResumedMessageMs);
    return true;
}

void Saffrel::reportRecordingNotStarted(const QString& reason)
{
    QT_EXT::showErrorMessage(tr("The recording did not start.") + QStringLiteral("\n") + reason);
}

// The sub-folder name before it is cleaned: the station's own folder, else
// the folder format's; a local file records straight into the folder.
QString Saffrel::recordingFolderName(AppStream* stream, bool split) const
{
    if (stream->IsLocalFile())
        return QString();
    QString name = stream->GetStationConst().GetRecordingFolder();
    if (!name.isEmpty())
        return name;
    const QString format = AppSettings::instance().GetRecordingFolderFormat();
    if (format == g_sFolderStationName)
        name = stream->GetStationName(kFolderNameLength);
    else if (format != g_sFolderNone)
        name = format;
    if (split && isTrackStream(stream))
        name = kPlaylistTracksFolder;
    return name;
}

// Without a music folder a user may choose one; an unattended start uses
// the data folder. Names a server sent are cleaned, so that ".." cannot
// lead out of the recordings folder.
QString Saffrel::recordingPath(AppStream* stream, bool ask, bool split)
{
    const AppSettings& settings = AppSettings::instance();
    const QString name = recordingFolderName(stream, split);
    QString path = settings.musicRecordingSubFolder(name);
    if (path.isEmpty() && ask) {
        ChangeRecordingFolderDlg dialog(true, this);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        path = settings.musicRecordingSubFolder(name);
    } else if (path.isEmpty()) {
        QString cleaned = name;
        AppSettings::validFolderName(cleaned);
        path = QDir::toNativeSeparators(settings.dataFilePath(cleaned));
    }
    if (path.isEmpty() || !split || !isTrackStream(stream))
        return path;
    QString track = stream->GetStationName(kFolderNameLength);
    if (track.isEmpty())
        return path;
    AppSettings::validFileName(track);
    return QDir::toNativeSeparators(QDir(path).filePath(track));
}

bool Saffrel::createRecordingFolder(const QString& path, bool ask)
{
    if (QFileInfo(path).isDir() || (QDir().mkpath(path) && QFileInfo(path).isDir()))
        return true;
    const QString message = tr("Failed to create recording path.") + QStringLiteral("<br><b>") + path.toHtmlEscaped() +
                            QStringLiteral("</b>");
    if (ask)
        QT_EXT::showErrorWithReason(message, nullptr, this);
    else
        logToLogWindow(message);
    return false;
}

void Saffrel::stopStreamRecording(AppStream* stream, bool ask, QAction* choice)
{
    // After the song the engine has closed the file already, and the stop is still to make.
    if (!stream || (!stream->IsRecording() && !stream->isStopAfterSong()))
        return;
    if (ask && choice) {
        // Any action but the stop menu's leaves the recording alone.
        const RecordMenuEntry::Ptr entry = recordMenuEntryByAction(choice);
        if (!entry)
            return;
        if (entry->kind == 2) {
            stream->setStopRecordingAfterSong(true);
            return;
        }
        if (entry->kind == 3) {
            slot_menuSleeperAction();
            return;
        }
    }
    // The record controls follow when the engine reports the stop.
    stream->StopRecording();
    frameInfo->restoreBarColors();
    updateTrayIcon(stream);
    updateNowPlaying(stream);
    refreshLibraryRow(stream);
    reportRecordingState(stream);
    m_recordingsListStale = true;
    addLogEntry(stream, QStringLiteral("Recording stopped"));
}

void Saffrel::onRecordingStopped(AppStream* stream)
{
    clearRecordingLabels();
    frameInfo->restoreBarColors();
    updateTrayIcon(stream);
    updateNowPlaying(stream);
    updateRecordControls(stream);
    refreshLibraryRow(stream);
    reportRecordingState(stream);
}

void Saffrel::reportRecordingState(AppStream* stream)
{
    if (stream)
        emit StationEvents::instance().recordingChanged(stream->GetStationID(), stream->IsRecording());
}

void Saffrel::slot_Record()
{
    startStreamRecording(currentStream(), true, AppSettings::instance().GetSplitRecordings(), nullptr);
}

void Saffrel::slot_TB_Record()
{
    startStreamRecording(currentStream(), false, AppSettings::instance().GetSplitRecordings(), nullptr);
}

void Saffrel::slot_stream_StopRecording(AppStream* stream)
{
    stopStreamRecording(stream, false, nullptr);
}

// A timed recording from the menu keeps the station playing; a schedule's
// or a reconnect's end stops it too. The stream may have been closed
// before the queued report came.
void Saffrel::slot_stream_StopSchedule(AppStream* stream)
{
    if (!isStreamOpen(stream))
        return;
    stopStreamRecording(stream, false, nullptr);
    if (stream->stopPlayingAtTimedEnd())
        stopStation(stream, false, true);
    if (stream->isLastFMStation())
        resetPlayerDisplay(stream);
}

// A stream connected with a record request starts recording a second
// after it started playing.
void Saffrel::pendingRecordingOnStart(AppStream* stream)
{
    if (!stream->HasRecordRequest() || stream->IsRecording() || stream->isStopAfterSong())
        return;
    if (stream->isLastFMStation()) {
        m_lastFMRecordingStream = stream;
        QTimer::singleShot(kPendingRecordingDelayMs, this, &Saffrel::slot_StartRecordingLastFM);
    } else {
        m_pendingRecordingStreams.append(stream);
        QTimer::singleShot(kPendingRecordingDelayMs, this, &Saffrel::slot_StartRecording);
    }
}

// The stream that asked, in the order the streams started, whichever is
// current by now. It may have been closed or have lost its request
// meanwhile; a recording the user started is not toggled off.
void Saffrel::slot_StartRecording()
{
    if (m_pendingRecordingStreams.isEmpty())
        return;
    AppStream* stream = m_pendingRecordingStreams.takeFirst();
    if (!isStreamOpen(stream) || !stream->HasRecordRequest())
        return;
    const int mode = stream->GetRecordRequest();
    stream->ClearRecordRequest();
    if (!stream->IsRecording() && !resumeRecording(stream))
        startStreamRecording(stream, false, mode == 1, nullptr);
}

// A second late: the stream may have been closed or given another
// station meanwhile.
void Saffrel::slot_StartRecordingLastFM()
{
    AppStream* stream = m_lastFMRecordingStream;
    m_lastFMRecordingStream = nullptr;
    if (!isStreamOpen(stream) || !stream->isLastFMStation())
        return;
    stream->ClearRecordRequest();
    if (!stream->IsRecording())
        startStreamRecording(stream, false, true, nullptr);
}

void Saffrel::logToLogWindow(const QString& text)
{
    if (m_logDlg)
        m_logDlg->addText(text);
}

void Saffrel::showLogWindow()
{
    if (!m_logDlg) {
        m_logDlg = new LogDlg(this);
        m_logDlg->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_logDlg, &QDialog::finished, this, &Saffrel::slot_logDlgFinished);
    }
    m_logDlg->show();
    m_logDlg->raise();
}

void Saffrel::slot_logDlgFinished(int)
{
    if (m_logDlg)
        disconnect(m_logDlg, &QDialog::finished, this, &Saffrel::slot_logDlgFinished);
    m_logDlg = nullptr;
}
