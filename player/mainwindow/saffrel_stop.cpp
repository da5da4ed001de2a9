// Stopping streams from the window: the question before a stop or an exit,
// one stream, the current one, all of them, and the cancel of a connect.

#include "player/mainwindow/saffrel.h"

#include "player/mainwindow/eventsavetodatabase.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/controlkeystate.h"
#include "qtextlib/systemhelpers.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QScopedValueRollback>

namespace {

// Ends streams for the window, asking first where a recording would be cut off. The stops by key
// and of the current stream lead to stopStation(), which stopStreams() also runs for the streams
// it collects. There ask means that a person wants the stop: it brings the question and the saving
// of the volume, while a stop by the program passes false. An ordinary stream is only told to stop
// here, and its stopped event finishes the window's display later.
const int kStopQuestionSeconds = 10;

} // namespace

bool Saffrel::confirmStop(bool ask, const QString& text, int seconds)
{
    QString question = text;
    AppStream* current = currentStream();
    if (question.isEmpty() && current && ask && current->IsRecording())
        question = tr("You are currently recording. Are you sure you wish to stop playing the station?");
    else if (question.isEmpty() && !current && isDownloadingVideos())
        question = tr("You are currently downloading. Are you sure you wish to exit?");
    if (question.isEmpty() || !ask)
        return true;
    QT_EXT::bringToFront(this);
    // Only a person ends a recording or a download.
    const bool losesWork = m_streamManager.isAnyRecording() || isDownloadingVideos();
    return questionWithTimeout(question, seconds, false, QMessageBox::Yes, losesWork ? QMessageBox::No : 0) ==
           QMessageBox::Yes;
}

void Saffrel::stopStation(AppStream* stream, bool ask, bool fade)
{
    if (!stream)
        return;
    // sendEvent() delivers at once, so the event can live on the stack. The volume is saved before
    // the question below and is kept even when the answer is no.
    if (ask && AppSettings::instance().GetStationVolume()) {
        EventSaveToDatabase save(EventSaveToDatabase::kStationVolume);
        save.text = stream->GetStationID();
        save.value = stream->volume();
        QCoreApplication::sendEvent(this, &save);
    }
    const bool ownsTracks = stream->isLastFMStation() || stream->hasTrackList();
    // Stopped by the program, a Last.fm station or track list goes no further: the player panel
    // stays as it is.
    if (ownsTracks && !ask) {
        stream->stopStream(false);
        return;
    }
    if (ask && stream->IsRecording()) {
        const int answer = questionWithTimeout(
            tr("You are currently recording. Are you sure you wish to stop playing the station?"), kStopQuestionSeconds,
            true, QMessageBox::Yes, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    setStreamState(stream, AppStream::STATUS_STOPPING, true);
    if (stream->GetHChannel())
        stream->stopStream(fade);
    else
        stream->Reset();
    // The other streams end with their own stopped event.
    if (!ownsTracks)
        return;
    // slot_bassEvent() passes stopped as false for these streams, so the panel is reset from here.
    showStoppedState(stream, ask);
    if (m_streamManager.activeCount(false) == 0)
        resetPlayerDisplay(nullptr);
}

bool Saffrel::abortConnecting()
{
    AppStream* stream = m_streamManager.connectingStream();
    if (!stream)
        return false;
    // Asked before CancelConnect(), so the result tells whether a connect was under way, not what
    // the cancel left.
    const bool running = stream->abortConnect() || stream->IsBusy();
    stream->CancelConnect();
    m_streamManager.removeConnecting(stream, false);
    return running;
}

void Saffrel::stopStreams(bool exceptCurrent, bool ask)
{
    // While m_busy is set, resetPlayer() starts no move to the next stream, which could be one
    // about to stop.
    QScopedValueRollback<bool> busy(m_busy, true);
    QList<AppStream*> playing;
    m_streamManager.activeStreams(playing, false);
    AppStream* current = currentStream();
    for (AppStream* stream : qAsConst(playing)) {
        // Without a current stream exceptCurrent spares none. With ask set, a no keeps just that
        // recording stream playing.
        if (!exceptCurrent || stream != current)
            stopStation(stream, ask, false);
    }
    m_streamManager.stopConnecting(true);
    refreshStreamStatus(nullptr);
    updatePlayButton(nullptr);
    if (m_streamManager.activeCount(false) == 0)
        resetPlayerDisplay(nullptr);
}

void Saffrel::stopCurrent(bool ask)
{
    AppStream* stream = currentStream();
    // With no current stream, the stop is meant for the one still connecting; stopStation()
    // accepts null when there is neither.
    stopStation(stream ? stream : m_streamManager.connectingStream(), ask, true);
}

void Saffrel::stopStationOfPreset(const Preset& preset, bool ask)
{
    stopStreamByKey(preset.stationId(), ask);
}

void Saffrel::stopStreamByKey(const QString& key, bool ask)
{
    if (AppStream* stream = m_streamManager.findByStreamKey(key))
        stopStation(stream, ask, true);
}

// The modifiers Qt keeps from the last input event still say Ctrl after a
// Ctrl shortcut, until the next event comes.
bool Saffrel::isControlHeld() const
{
    return ControlKeyState::isHeld();
}

void Saffrel::slot_stopAll()
{
    stopStreams(isControlHeld(), true);
}

void Saffrel::slot_stopOther()
{
    stopStreams(true, true);
}
