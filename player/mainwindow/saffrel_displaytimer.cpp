// The display timer's once-a-second tick: the streams' and the sleep
// timer's ticks, then the displays of the current stream, one call each.
// With nothing of that to do it stops, so an idle window does not wake.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/minipanel.h"
#include "player/playback/appstream.h"
#include "qtextlib/timetexts.h"

#include <QLabel>

namespace {

// Ticks between the stores of a station's own volume.
const int kFiveSeconds = 5;

} // namespace

void Saffrel::slot_displayTimerUpdate()
{
    // A stream is being set up or torn down: its displays are not to be read.
    if (m_busy)
        return;
    hideToTrayIfAsked();
    m_streamManager.tick();
    m_systemShutdown.tick();
    updateSleepTimerButton();
    storeOutputVolume();
    if (m_columnsChanged)
        saveStationListColumns();
    activateMiniPanelIfAsked();
    if (!hasDisplayWork())
        displayTimer->stop();
    AppStream* current = currentStream();
    if (!current)
        return;
    if (++m_fiveSecondTicks >= kFiveSeconds) {
        m_fiveSecondTicks = 0;
        updateStreamDetails(current);
        storeStationVolume(current);
        if (m_miniPanel)
            m_miniPanel->setInfoText(lblInfo->text());
    }
    refreshBitrate(current);
    updatePlayTimeLabel(current);
    updateRecordingLabels(current);
    followFilePositions(current);
}

bool Saffrel::hasDisplayWork() const
{
    return m_streamManager.needsTicks() || m_systemShutdown.delay() > 0 || m_sleepTimerButton
           || m_hideToTray || m_activateMiniPanel || m_columnsChanged || m_outputVolumeChanged;
}

void Saffrel::wakeDisplayTimer()
{
    if (displayTimer && !displayTimer->isActive())
        displayTimer->start();
}

// The seek slider counts within the song of a played recording.
void Saffrel::followFilePositions(AppStream* current)
{
    for (const QSharedPointer<AppStream>& stream : m_streamManager.streams()) {
        if (!stream->GetHChannel() || !stream->IsLocalFile() || !stream->IsPlaying())
            continue;
        const qint64 bytes = qint64(stream->ChannelGetPosition(BASS_POS_BYTE));
        if (bytes <= 0)
            continue;
        const int position = int(stream->ChannelBytes2Seconds(QWORD(bytes))) + 1;
        const qint64 songStart = m_currentTrackEntry ? m_currentTrackEntry->start : 0;
        fileSlider->setEmitEnabled(false);
        fileSlider->setValue(int(position - songStart));
        fileSlider->setEmitEnabled(true);
        QString text;
        QT_EXT::secondsToTimeText(position, text);
        fileTimeLabel->setText(text);
        if (stream.data() == current)
            updateCurrentTrack(position);
    }
}
