// What the streams report to the window: the custom events that connect
// or store, the engine's event codes and the ends of a connect.

#include "player/mainwindow/saffrel.h"

#include "bassqt/basscpp.h"
#include "player/mainwindow/eventconnectpreset.h"
#include "player/mainwindow/eventconnecturl.h"
#include "player/mainwindow/eventsavetodatabase.h"
#include "player/mainwindow/eventtrackfile.h"
#include "player/playback/appstream.h"
#include "player/playback/eventstartrecording.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "player/storage/stationfavoritesdatabase.h"

#include <QScopedValueRollback>

bool Saffrel::event(QEvent* event)
{
    if (winEvent(event))
        return true;
    switch (int(event->type())) {
    case QEvent::LayoutRequest:
        if (!m_busy)
            checkCentralOrigin();
        break;
    case EventSaveToDatabase::kType: {
        auto* save = static_cast<EventSaveToDatabase*>(event);
        if (save->kind() == EventSaveToDatabase::kStationVolume)
            StationFavoritesDatabase::instance().setStationVolume(save->text, save->value.toInt());
        break;
    }
    case EventConnectURL::kType:
        connectStreamUrl(static_cast<EventConnectURL*>(event)->url(), nullptr);
        break;
    case EventConnectPreset::kType: {
        auto* connectEvent = static_cast<EventConnectPreset*>(event);
        ConnectOptions options;
        options.background = connectEvent->background();
        connectStation(connectEvent->preset(), options);
        break;
    }
    case EventStartRecording::kType: {
        // A request to start, never to toggle a running recording off.
        AppStream* stream = static_cast<EventStartRecording*>(event)->stream();
        if (!stream->IsRecording())
            startStreamRecording(stream, false, AppSettings::instance().GetSplitRecordings(), nullptr);
        break;
    }
    case EventTrackFile::kType:
        playTrackAsStation(&static_cast<EventTrackFile*>(event)->file());
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void Saffrel::slot_bassEvent(BASS::BassQt* source, uint code, uint param)
{
    auto* stream = qobject_cast<AppStream*>(source);
    if (!stream)
        return;
    switch (code) {
    case BASS::WM_BASS_CONNECTING:
        qCDebug(lcWindow) << "WM_BASS_CONNECTING";
        setStreamState(stream, AppStream::STATUS_CONNECTING, true);
        break;
    case BASS::WM_BASS_CONNECTED:
        qCDebug(lcWindow) << "WM_BASS_CONNECTED";
        setStreamState(stream, AppStream::STATUS_CONNECTED, true);
        break;
    case BASS::WM_BASS_STOPPED: {
        qCDebug(lcWindow) << "WM_BASS_STOPPED";
        // A station that faded out after another took its place leaves the
        // status line to that one.
        const bool shown = !currentStream() || stream == currentStream();
        setStreamState(stream, AppStream::STATUS_STOPPED, shown);
        showStoppedState(stream, !stream->isLastFMStation() && !stream->hasTrackList());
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
        stopStreamRecording(stream, false, nullptr);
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
    clearRetries(stream);
    if (stream->isLastFMStation() || stream->hasNoUrl() || stream->GetHChannel())
        return;
    endBusy();
    QScopedValueRollback<bool> busy(m_busy, true);
    setStreamState(stream, AppStream::STATUS_STOPPED, true);
    addLogEntry(stream, stream->GetErrorText());
    m_streamManager.removeConnecting(stream, true);
    refreshPlayingLists();
    setStreamStatus(stream,
                    QStringLiteral("%1 %2 (%3)").arg(stream->GetStationName(0), tr("failed"), stream->GetErrorText()),
                    false);
}

void Saffrel::slot_StreamReady(BASS::Stream* source, int requestId, const QString& reply)
{
    auto* stream = qobject_cast<AppStream*>(source);
    if (!stream || requestId != stream->GetPlaylistRequestId())
        return;
    stream->GetPlaylistURLs().clear();
    if (reply.isEmpty()) {
        endFailedDownload(stream, QString());
        return;
    }
    QStringList urls;
    stream->ParsePLS(reply, urls);
    if (urls.isEmpty())
        stream->ParseM3U(reply, urls);
    if (urls.isEmpty()) {
        endFailedDownload(stream, tr("No valid URL found"));
        return;
    }
    startConnectUrlList(stream, urls);
}

void Saffrel::slot_StreamError(BASS::Stream* source, int, const QString& error)
{
    auto* stream = qobject_cast<AppStream*>(source);
    if (!stream)
        return;
    addLogEntry(stream, error);
    endFailedDownload(stream, tr("Failed to download station information.") + QStringLiteral("<br><br>") + error);
}

void Saffrel::endFailedDownload(AppStream* stream, const QString& message)
{
    endBusyForStream(stream);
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
    Preset preset;
    if (const Preset::PresetPtr favorite = favoritePreset(stream->GetStationID()))
        preset = *favorite;
    else
        preset.fromStation(stream->GetStation());
    const int mode = stream->IsRecording() ? stream->GetRecordingMode() : 0;
    addLogEntry(stream, QStringLiteral("Station timed out!"));
    setStreamStatus(stream, QStringLiteral("Station timed out!"), false);
    abortConnecting();
    stopStation(stream, false, true);
    addLogEntry(stream, QStringLiteral("Posting reconnect"));
    QCoreApplication::postEvent(this, new EventConnectPreset(preset, mode, stream != currentStream()));
    QCoreApplication::processEvents();
}

void Saffrel::slot_streamStarted(AppStream* stream)
{
    const AppSettings& settings = AppSettings::instance();
    stream->SetDynamicBoost(settings.GetAutoVolume());
    applyEqualizer(stream, settings.GetEqualizerEnabled() || stream->hasEqualizer());
    btRecord->show();
}
