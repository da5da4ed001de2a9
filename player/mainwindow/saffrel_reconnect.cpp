// Streams that ended or failed: the station's next address, the timed
// retries of scheduled stations and the reconnects they post.

#include "player/mainwindow/saffrel.h"

#include "bassqt/stationstream.h"
#include "player/playback/appstream.h"
#include "player/playback/eventconnectschedule.h"
#include "player/storage/logcategories.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

const int kEndedReconnectMs = 500;
const int kScheduleReconnectMs = 1000;
const int kMaxRetries = 2;
const int kErrorFileOpen = 2;
const int kErrorFileForm = 41;
const int kErrorUnknown = -1;

// The stream's schedule; a stream timed from the menu has none, and its
// own station is connected again.
Dravik::Schedule scheduleOf(AppStream* stream)
{
    Dravik::Schedule schedule = stream->schedule();
    if (schedule.preset.isEmpty(false))
        schedule.preset.fromStation(stream->GetStation());
    return schedule;
}

} // namespace

// Refused, unreadable or unreachable: the same address may answer later.
bool Saffrel::isServerError(int error)
{
    return error == kErrorFileForm || error == kErrorFileOpen || error == kErrorUnknown;
}

// A reconnect is the program's own connect: it reads no key, and a station
// that was not current comes back without taking the current place.
void Saffrel::slot_connectPreset()
{
    if (m_reconnects.isEmpty())
        return;
    const Reconnect reconnect = m_reconnects.takeFirst();
    ConnectOptions options;
    options.useFavorite = false;
    options.byUser = false;
    options.background = reconnect.background;
    connectStation(reconnect.preset, options);
}

void Saffrel::slot_connectSchedule()
{
    if (m_pendingSchedules.isEmpty())
        return;
    QCoreApplication::postEvent(this, new EventConnectSchedule(m_pendingSchedules.takeFirst()));
    QCoreApplication::processEvents();
}

void Saffrel::setPendingSchedule(const Dravik::Schedule& schedule, int delayMs)
{
    m_pendingSchedules.append(schedule);
    QTimer::singleShot(delayMs, this, &Saffrel::slot_connectSchedule);
}

int Saffrel::keepRecordingForReconnect(AppStream* stream)
{
    const BASS::CBass::RecordingToResume recording = stream->GetRecordingToResume();
    if (recording.mode != 0)
        m_recordingsToResume.insert(stream->GetStationID(), recording);
    return recording.mode;
}

void Saffrel::reconnectLater(AppStream* stream, Preset preset, int recordingMode, int delayMs)
{
    if (recordingMode != 0)
        preset.setScheduleParam(recordingMode);
    m_reconnects.append({preset, stream != currentStream()});
    stopStation(stream, false, true);
    QTimer::singleShot(delayMs, this, &Saffrel::slot_connectPreset);
}

// A schedule without an end (duration 0) keeps none; one with an end gets
// the time it has left.
bool Saffrel::remainingSchedule(AppStream* stream, Dravik::Schedule& schedule)
{
    schedule = scheduleOf(stream);
    if (schedule.duration == 0)
        return true;
    schedule.duration -= int(stream->recordedTime());
    return schedule.duration >= 1;
}

// The recording is taken before anything is torn down.
void Saffrel::reconnectFinishedStation(AppStream* stream)
{
    const int recordingMode = keepRecordingForReconnect(stream);
    Preset preset;
    preset.fromStation(stream->GetStation());
    const QString next = stream->nextAlternativeUrl();
    if (!next.isEmpty() && next != stream->GetURL()) {
        preset.setCurrentUrl(next);
        preset.setCurrentListenUrl(next);
        reconnectLater(stream, preset, recordingMode, kEndedReconnectMs);
        return;
    }
    Dravik::Schedule schedule;
    const bool timed = stream->isTimedOrScheduled();
    const bool timeLeft = timed && remainingSchedule(stream, schedule);
    addLogEntry(stream, QStringLiteral("Station finished!"));
    if (timed) {
        stopStation(stream, false, true);
        if (timeLeft)
            setPendingSchedule(resumingSchedule(schedule, recordingMode), kScheduleReconnectMs);
    } else {
        reconnectLater(stream, preset, recordingMode, kEndedReconnectMs);
    }
    setStreamStatus(stream, QStringLiteral("Station finished!"), false);
}

Dravik::Schedule Saffrel::resumingSchedule(Dravik::Schedule schedule, int recordingMode)
{
    if (recordingMode == 0)
        return schedule;
    schedule.startRecording = true;
    schedule.rectype = recordingMode;
    return schedule;
}

bool Saffrel::retryTimedConnect(AppStream* stream, int delayMs)
{
    if (retryCount(stream) >= kMaxRetries)
        return false;
    Dravik::Schedule schedule = scheduleOf(stream);
    const QString stationId = stream->GetStationID();
    if (m_scheduleEnds.contains(stationId)) {
        // A schedule never records past its end.
        const qint64 left = QDateTime::currentDateTime().secsTo(m_scheduleEnds.value(stationId));
        if (left < 1)
            return false;
        schedule.duration = int(left);
    }
    addLogEntry(stream, connectErrorText(stream, stream->GetLastErrorCode()));
    addLogEntry(stream, QStringLiteral("Retrying Connect"));
    countRetry(stream);
    abortConnecting();
    setPendingSchedule(schedule, delayMs);
    return true;
}

// The audio library's text for an address it could not open speaks of a
// file, which a station is not.
QString Saffrel::connectErrorText(AppStream* stream, int error)
{
    const QString text = stream->GetErrorText();
    if (error == kErrorFileOpen && !stream->IsLocalFile())
        return tr("The station could not be reached");
    return text;
}

void Saffrel::failConnect(AppStream* stream, int error, const QString& errorText)
{
    QScopedValueRollback<bool> busy(m_busy, true);
    // The reset below clears the station.
    const QString failed = QStringLiteral("%1 %2 (%3)").arg(stream->GetStationName(0), tr("failed"), errorText);
    if (!stream->GetStation().GetStreams().isEmpty()) {
        Reconnect next;
        next.preset.fromStation(stream->GetStation());
        next.preset.removeStream(stream->GetStation().GetStream().GetStreamID());
        next.background = stream->isBackground();
        if (!isServerError(error) && next.preset.streamCount() > 0) {
            m_reconnects.append(next);
            QTimer::singleShot(kScheduleReconnectMs, this, &Saffrel::slot_connectPreset);
        }
    }
    showStoppedState(stream, false);
    if (!stream->hasTrackList() && !stream->isTrack()) {
        setStreamState(stream, AppStream::STATUS_STOPPED, true);
        addLogEntry(stream, errorText);
    }
    m_streamManager.removeConnecting(stream, true);
    refreshPlayingLists();
    setStreamStatus(stream, failed, false);
    updatePlayButton(currentStream());
}
