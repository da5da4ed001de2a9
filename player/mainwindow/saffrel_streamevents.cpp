// What the streams report to the window: the engine's event codes, the
// ends of a connect and of the stream's downloads.

#include "player/mainwindow/saffrel.h"

#include "bassqt/basscpp.h"
#include "player/mainwindow/eventconnectpreset.h"
#include "player/mainwindow/eventplayfile.h"
#include "player/panes/treerecordingsframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

namespace {

// Retries of a timed station: after an error of its server, and any other.
const int kServerRetryMs = 5000;
const int kRetryMs = 1000;

} // namespace

void Saffrel::slot_bassEvent(BASS::BassQt* source, uint code, uint param)
{
    auto* stream = qobject_cast<AppStream*>(source);
    if (!stream)
        return;
    // Late reports of a connect given up on are stale.
    if (stream->IsCancelRequested()) {
        qCDebug(lcWindow) << "Saffrel::slot_bassEvent ignored" << Qt::hex << code << "of an aborted connect";
        return;
    }
    // These stations go from track to track, so a stop or a connect may be a mere change of track
    // and is shown differently below.
    const bool trackStation = stream->isLastFMStation() || stream->hasTrackList();
    switch (code) {
    case BASS::WM_BASS_CONNECTING:
        qCDebug(lcWindow) << "WM_BASS_CONNECTING";
        setStreamState(stream, AppStream::STATUS_CONNECTING, true);
        if (!(stream->isLastFMStation() && stream->hasTrackList()))
            refreshPlayingLists();
        break;
    case BASS::WM_BASS_CONNECTED:
        qCDebug(lcWindow) << "WM_BASS_CONNECTED";
        setStreamState(stream, AppStream::STATUS_CONNECTED, true);
        if (trackStation)
            refreshPlayingLists();
        break;
    case BASS::WM_BASS_STOPPED: {
        qCDebug(lcWindow) << "WM_BASS_STOPPED";
        // A station that faded out after another took its place leaves the
        // status line to that one.
        const bool shown = !currentStream() || stream == currentStream();
        setStreamState(stream, AppStream::STATUS_STOPPED, shown);
        // For a track station stopped is false: showStoppedState() then logs the stop and leaves
        // the player panel standing, unless the stream is still the connecting one. An ordinary
        // station gets the full reset if it is the current one.
        showStoppedState(stream, !trackStation);
        if (shown)
            refreshStreamStatus(stream);
        updateActiveStationsLabel(true);
        break;
    }
    case BASS::WM_BASS_METADATA:
        showNewTitle(stream);
        break;
    case BASS::WM_BASS_STALLED:
        if (stream != currentStream())
            break;
        // Zero marks the start of a stall and shows buffering; another value marks its end, so the
        // stall seconds are reset and the state returns to playing.
        if (param != 0)
            stream->resetStallSeconds();
        setStreamState(stream, param == 0 ? AppStream::STATUS_BUFFERING : AppStream::STATUS_PLAYING, true);
        break;
    case BASS::WM_BASS_CONNECT_FAILED:
        setStreamState(stream, AppStream::STATUS_FAILED, true);
        break;
    case BASS::WM_BASS_RECORDING_STOPPED:
        onRecordingStopped(stream);
        break;
    case BASS::WM_BASS_FINISHED:
        streamFinished(stream);
        break;
    default:
        break;
    }
}

void Saffrel::slot_bassConnectFinished(BASS::BassQt* source)
{
    auto* stream = qobject_cast<AppStream*>(source);
    if (!stream)
        return;
    // These endings leave the busy display and the failure message alone; just the retries are
    // cleared.
    if (stream->isLastFMStation() || stream->hasNoUrl() || stream->IsCancelRequested()) {
        clearRetries(stream);
        return;
    }
    const bool timed = stream->isTimedOrScheduled();
    endBusy();
    if (stream->GetHChannel()) {
        clearRetries(stream);
        return;
    }
    const int error = stream->GetLastErrorCode();
    // A timed station asks for a retry with 5000 ms after a server error and with 1000 ms after
    // another error. Streams that are not timed go straight to failConnect().
    if (timed && isServerError(error)) {
        if (retryTimedConnect(stream, kServerRetryMs))
            return;
        clearRetries(stream);
    }
    if (timed) {
        if (retryTimedConnect(stream, kRetryMs))
            return;
        clearRetries(stream);
    }
    failConnect(stream, error, connectErrorText(stream, error));
}

void Saffrel::streamFinished(AppStream* stream)
{
    // Reported after the user's stop: the stream was ended on purpose.
    if (!stream->GetHChannel())
        return;
    // Local files are sorted out first: one in a playlist hands over to the next track; a single
    // one is stopped, its recording first, and the Recordings pane is asked for a successor.
    if (stream->IsLocalFile()) {
        if (stream->isPlaylistTrack()) {
            playNextTrack(stream, stream == currentStream());
            return;
        }
        stopStreamRecording(stream, false, nullptr);
        // ask is false, so the end of a file neither raises the recording question nor saves a
        // volume.
        stopStation(stream, false, true);
        setStreamStatus(stream, tr("File finished"), false);
        playNextRecording();
        return;
    }
    if (stream->isLastFMStation() || stream->hasTrackList() || stream->isPlaylistTrack()) {
        playNextTrack(stream, stream == currentStream());
        return;
    }
    if (stream->isTrack()) {
        stopStation(stream, false, true);
        return;
    }
    // What is left is a station with no natural end, so a finish means its feed broke off and it
    // is connected again.
    reconnectFinishedStation(stream);
}

// The Recordings pane names the file to follow a finished one.
void Saffrel::playNextRecording()
{
    TreeRecordingsFrame* pane = recordingsFrame();
    QString path;
    QString title;
    if (!pane || !pane->nextFileToPlay(path, title) || path.isEmpty() || title.isEmpty())
        return;
    // postEvent() takes ownership of the event and delivers it from the event loop, so the next
    // file starts after this handler has finished with the old one.
    QCoreApplication::postEvent(this, new EventPlayFile(nullptr, path, title));
}

void Saffrel::slot_StreamError(BASS::Stream* source, int, const QString& error)
{
    auto* stream = qobject_cast<AppStream*>(source);
    if (!stream)
        return;
    addLogEntry(stream, error);
    if (stream->isTimedOrScheduled()) {
        if (!retryTimedConnect(stream, kRetryMs))
            clearRetries(stream);
    } else {
        showStatusMessage(error, 2000);
    }
    // Reached with or without a retry: this download is over either way, so the stream leaves the
    // connecting ones.
    endFailedDownload(stream, tr("Failed to download station information.") + QStringLiteral("<br><br>") + error);
}

void Saffrel::endFailedDownload(AppStream* stream, const QString& message)
{
    endBusyForStream(stream);
    // Keeps slot_NextStream() and the stream selection from switching while the failed stream is
    // taken out.
    QScopedValueRollback<bool> busy(m_busy, true);
    setStreamState(stream, AppStream::STATUS_STOPPED, false);
    setStreamStatus(stream, message, false);
    m_streamManager.removeConnecting(stream, true);
    refreshPlayingLists();
}

void Saffrel::slot_stream_TimedOut(AppStream* stream)
{
    if (stream->IsLocalFile())
        return;
    if (stream->isPlaylistTrack()) {
        playNextTrack(stream, false);
        return;
    }
    // The preset, the recording mode and the schedule are gathered before the stop, which can
    // reset the stream they are read from.
    Preset preset;
    if (const Preset::PresetPtr favorite = favoritePreset(stream->GetStationID()))
        preset = *favorite;
    else
        preset.fromStation(stream->GetStation());
    const int mode = keepRecordingForReconnect(stream);
    Dravik::Schedule schedule;
    const bool timed = stream->isTimedOrScheduled();
    const bool timeLeft = timed && remainingSchedule(stream, schedule);
    addLogEntry(stream, QStringLiteral("Station timed out!"));
    setStreamStatus(stream, QStringLiteral("Station timed out!"), false);
    // Another station's connect goes on.
    if (stream == m_streamManager.connectingStream())
        abortConnecting();
    stopStation(stream, false, true);
    if (timed) {
        // Nothing is left of the schedule, so the station stays stopped.
        if (!timeLeft)
            return;
        addLogEntry(stream, QStringLiteral("Posting reconnect for schedule"));
        setPendingSchedule(resumingSchedule(schedule, mode), kRetryMs);
        return;
    }
    addLogEntry(stream, QStringLiteral("Posting reconnect"));
    QCoreApplication::postEvent(this, new EventConnectPreset(preset, mode, stream != currentStream()));
    // Lets queued events run inside this slot, the reconnect just posted among them, so the stream
    // may have changed afterwards; keep this as the last step.
    QCoreApplication::processEvents();
}

void Saffrel::slot_streamStarted(AppStream* stream)
{
    const AppSettings& settings = AppSettings::instance();
    stream->SetDynamicBoost(settings.GetAutoVolume());
    // A stream for which hasEqualizer() is true gets the equalizer even when the general setting
    // is off.
    applyEqualizer(stream, settings.GetEqualizerEnabled() || stream->hasEqualizer());
    btRecord->show();
    actionShare->setEnabled(true);
}
