// The status codes of the streams and the status texts they show.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/minipanel.h"
#include "player/playback/appstream.h"
#include "player/storage/presetcache.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationevents.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

// Turns a stream's status code into what the window shows: status text, busy state, play button
// and the listen state of station records and lists. setStreamState stores the code and, if asked,
// calls showStreamStatus, which reads it back from the stream and branches on it. Buffering goes
// on after that call: one shared timer repeats showBufferingPass for the stream held in
// m_bufferingStream. The texts chosen here go through setStreamStatus, which picks between the
// status line and a short message.
const QString kEllipsis = QStringLiteral("...");
// 100 passes, 10 ms apart, end the percentage display after about one second, even if the stream
// is still buffering.
const int kBufferingPasses = 100;
const int kBufferingWaitMs = 10;
const int kOtherStreamStatusMs = 2000;

// The codes station records and lists show as the listen state.
bool isListenState(int code)
{
    return code == AppStream::STATUS_STOPPED || code == AppStream::STATUS_PLAYING || code == AppStream::STATUS_CONNECTING ||
           code == AppStream::STATUS_CONNECTED || code == AppStream::STATUS_DOWNLOADING;
}

} // namespace

// The code must be stored first, as showStreamStatus takes none and asks the stream. With show
// false the texts stay as they are, but the levels and the display timer still follow the new
// state.
void Saffrel::setStreamState(AppStream* stream, int code, bool show)
{
    stream->SetStatus(code);
    if (show)
        showStreamStatus(stream);
    followLevels();
    wakeDisplayTimer();
}

void Saffrel::showStreamStatus(AppStream* stream)
{
    const int code = stream->GetStatus();
    switch (code) {
    case AppStream::STATUS_STOPPED:
        setStreamStatus(stream, m_emptyText, false);
        break;
    case AppStream::STATUS_PLAYING:
        // The track texts clear the status line: "Playing" comes after them.
        showTrackInfo(stream);
        setStreamStatus(stream, tr("Playing"), false);
        break;
    case AppStream::STATUS_BUFFERING:
        showBufferingProgress(stream);
        break;
    case AppStream::STATUS_CONNECTING: {
        stream->clearUrlsToTry();
        showBusy(true);
        QString text = tr("Connecting") + kEllipsis + QStringLiteral(" (") + stream->GetStationName(0) +
                       QLatin1Char(')');
        // For a station named Jazz, "Connecting... (Jazz)" loses its dots here and the true flag
        // puts them at the end: "Connecting (Jazz)...". remove() takes out every "...", so one
        // inside the station name goes too.
        setStreamStatus(stream, text.remove(kEllipsis), true);
        break;
    }
    case AppStream::STATUS_CONNECTED:
        showBusy(false);
        if (staysInBackground(stream))
            streamStartedInBackground(stream);
        else
            setCurrentStream(stream, true);
        break;
    case AppStream::STATUS_CHECKING:
        showBusy(true);
        setStreamStatus(stream, tr("Checking") + kEllipsis, false);
        break;
    case AppStream::STATUS_DOWNLOADING: {
        showBusy(true);
        QString text = tr("Downloading") + kEllipsis;
        // The address is added for a plain station only; a track list, a single track or a Last.fm
        // station shows just "Downloading...".
        if (!stream->hasTrackList() && !stream->isTrack() && !stream->isLastFMStation())
            text += QLatin1Char(' ') + stream->GetStation().GetURL();
        setStreamStatus(stream, text, false);
        break;
    }
    case AppStream::STATUS_STOPPING:
        setStreamStatus(stream, tr("Stopping") + kEllipsis, false);
        break;
    case AppStream::STATUS_FAILED: {
        // m_busy holds while showStoppedState runs and then goes back to its earlier value, not
        // simply to false, so a busy state set further out survives.
        QScopedValueRollback<bool> busy(m_busy, true);
        showStoppedState(stream, false);
        break;
    }
    // A code without a case leaves at once: neither the listen state nor the play button is
    // touched.
    default:
        return;
    }
    if (isListenState(code))
        showListenState(stream, code);
    updatePlayButton(stream);
}

void Saffrel::showListenState(AppStream* stream, int code)
{
    // The recent list and the cache are searched separately: each record found takes the code, and
    // the signal goes out even if neither knows the station.
    const QString id = stream->GetStationID();
    if (Preset::PresetPtr recent = recentStations().find(id))
        recent->setConnectionState(code);
    if (Preset::PresetPtr cached = PresetCache::find(id))
        cached->setConnectionState(code);
    // A report made inside this one may have moved the stream on: the
    // lists show where it is now.
    emit StationEvents::instance().listenStateChanged(id, stream->GetStatus());
}

// Only a connect the user asked for takes the current place from another
// station.
bool Saffrel::staysInBackground(AppStream* stream) const
{
    AppStream* current = currentStream();
    // All four conditions must hold. Without a current stream, or when the current one has no
    // channel, the new stream takes the current place even if marked as background.
    return stream->isBackground() && current && current != stream && current->GetHChannel();
}

// It plays unheard beside the current station, records when asked and
// shows in the lists; the user makes it current.
void Saffrel::streamStartedInBackground(AppStream* stream)
{
    // The mark counts for one start: staysInBackground has already used it by now.
    stream->setBackground(false);
    stream->MuteChannel(true, 0);
    m_streamManager.removeConnecting(stream, false);
    addLogEntry(stream, tr("Playing started"));
    // Set on the stream itself, not through showStreamStatus, so the status line keeps its text.
    // It comes before showListenState, which reads the status again for its signal.
    stream->SetStatus(AppStream::STATUS_PLAYING);
    showListenState(stream, AppStream::STATUS_PLAYING);
    pendingRecordingOnStart(stream);
    updateActiveStationsLabel(true);
    refreshPlayingLists();
}

void Saffrel::showBufferingProgress(AppStream* stream)
{
    // Made on the first buffering and then reused. A later call replaces the stream and restarts
    // the count, so one stream at a time shows its progress.
    if (!m_bufferingTimer) {
        m_bufferingTimer = new QTimer(this);
        m_bufferingTimer->setInterval(kBufferingWaitMs);
        connect(m_bufferingTimer, &QTimer::timeout, this, &Saffrel::showBufferingPass);
    }
    m_bufferingStream = stream;
    m_bufferingPasses = 0;
    showBufferingPass();
}

void Saffrel::showBufferingPass()
{
    AppStream* stream = m_bufferingStream;
    // -1 means stop: there is no stream, it has left the buffering state, or the passes are used
    // up. A negative percentage from the stream itself ends the display the same way.
    const int percent = stream && stream->GetStatus() == AppStream::STATUS_BUFFERING && m_bufferingPasses < kBufferingPasses
                            ? stream->GetBufferingPercent()
                            : -1;
    if (percent < 0) {
        m_bufferingTimer->stop();
        return;
    }
    ++m_bufferingPasses;
    setStreamStatus(stream, QStringLiteral("%1 (%2%)").arg(tr("Buffering") + kEllipsis).arg(percent), false);
    // The timer repeats by itself, so only the first pass has to start it.
    if (!m_bufferingTimer->isActive())
        m_bufferingTimer->start();
}

void Saffrel::setStreamStatus(AppStream* stream, const QString& text, bool ellipsis)
{
    const QString shown = ellipsis ? text + kEllipsis : text;
    // A track stream beside other stations keeps out of their status line.
    if (stream && m_streamManager.activeCount(false) > 1 && (stream->isLastFMStation() || stream->hasTrackList()) &&
        (stream != currentStream() || stream != m_streamManager.connectingStream())) {
        // Beside other active streams, a track stream reaches the status line only if it is both
        // the current and the connecting one. If it is just one of the two, its text becomes a
        // message with a time of 2000 ms.
        showStatusMessage(shown, kOtherStreamStatusMs);
        return;
    }
    lblStatus->setText(shown);
    // The label takes the text of any stream that gets this far, but the mini player takes another
    // stream's text only while there is no current one.
    if (m_miniPanel && (!currentStream() || stream == currentStream()))
        m_miniPanel->setInfoText(shown, shown);
}

void Saffrel::refreshStreamStatus(AppStream* stream)
{
    setStreamStatus(stream, m_emptyText, false);
}
