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

void Saffrel::slot_connectPreset()
{
    ConnectOptions options;
    options.useFavorite = false;
    connectStation(m_reconnectPreset, options);
}

void Saffrel::slot_connectSchedule()
{
    if (!m_pendingSchedule)
        return;
    const QScopedPointer<Dravik::Schedule> schedule(m_pendingSchedule.take());
    QCoreApplication::postEvent(this, new EventConnectSchedule(*schedule));
    QCoreApplication::processEvents();
}

void Saffrel::setPendingSchedule(const Dravik::Schedule& schedule, int delayMs)
{
    m_pendingSchedule.reset(new Dravik::Schedule(schedule));
    QTimer::singleShot(delayMs, this, &Saffrel::slot_connectSchedule);
}

// With a recording running the station records again once it connects.
void Saffrel::connectPresetLater(AppStream* stream, int delayMs)
{
    if (stream->IsRecording())
        m_reconnectPreset.setScheduleParam(stream->GetRecordingMode());
    stopStation(stream, false, true);
    QTimer::singleShot(delayMs, this, &Saffrel::slot_connectPreset);
}

bool Saffrel::remainingSchedule(AppStream* stream, Dravik::Schedule& schedule)
{
    schedule = scheduleOf(stream);
    schedule.duration -= int(stream->recordedTime());
    return schedule.duration >= 1;
}

void Saffrel::reconnectFinishedStation(AppStream* stream)
{
    m_reconnectPreset.fromStation(stream->GetStation());
    const QString next = stream->nextAlternativeUrl();
    if (!next.isEmpty() && next != stream->GetURL()) {
        m_reconnectPreset.setCurrentUrl(next);
        m_reconnectPreset.setCurrentListenUrl(next);
        connectPresetLater(stream, kEndedReconnectMs);
        return;
    }
    Dravik::Schedule schedule;
    const bool timed = stream->isTimedOrScheduled();
    const bool timeLeft = timed && remainingSchedule(stream, schedule);
    addLogEntry(stream, QStringLiteral("Station finished!"));
    if (timed) {
        stopStation(stream, false, true);
        if (timeLeft)
            setPendingSchedule(schedule, kScheduleReconnectMs);
    } else {
        connectPresetLater(stream, kEndedReconnectMs);
    }
    setStreamStatus(stream, QStringLiteral("Station finished!"), false);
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
        m_reconnectPreset.fromStation(stream->GetStation());
        m_reconnectPreset.removeStream(stream->GetStation().GetStream().GetStreamID());
        if (!isServerError(error) && m_reconnectPreset.streamCount() > 0)
            QTimer::singleShot(kScheduleReconnectMs, this, &Saffrel::slot_connectPreset);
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
