// The taskbar button's overlay and thumbnail button states, and the
// requests of the desktop's media controls.

#include "player/mainwindow/saffrel.h"

#include "bassqt/basscpp.h"
#include "player/playback/appstream.h"

namespace {

const int kMutedState = 2;

} // namespace

// The overlay shown is muted before recording before playing.
void Saffrel::updateTaskBarButtonStates()
{
    const bool muted = BASS::CBass::GetMuteState() == kMutedState;
    const bool playing = isStreamPlaying();
    const bool recording = isStreamRecording();
    bool nextEnabled = m_streamManager.activeCount(false) > 1;
    if (playing) {
        m_taskBar.setPlayingOverlay(true);
        if (recording)
            m_taskBar.setRecordingOverlay(true);
        if (muted)
            m_taskBar.setMutedOverlay(true);
        AppStream* current = currentStream();
        if (current && (current->isPlaylistTrack() || current->isLastFMStation()))
            nextEnabled = true;
    } else {
        m_taskBar.setPlayingOverlay(false);
        m_taskBar.setRecordingOverlay(false);
        m_taskBar.setMutedOverlay(muted);
    }
    m_taskBar.setPlayingState(playing);
    m_taskBar.setPausedState(isListeningStopped());
    m_taskBar.setRecordingState(recording);
    m_taskBar.setMutedState(muted);
    m_taskBar.setNextButtonEnabled(nextEnabled);
    m_taskBar.setStationSwitchEnabled(m_streamManager.activeCount(false) > 1);
}

void Saffrel::showNothingPlayingOnTaskBar()
{
    m_taskBar.setThumbnailTooltip(QStringLiteral("Velmora"));
    m_taskBar.setNowPlaying(QString(), QString(), QString());
}

// Its recording goes on unheard.
bool Saffrel::isListeningStopped() const
{
    AppStream* current = currentStream();
    return current && current->GetHChannel() && current->IsRecording() && current->IsChannelMuted();
}

// The media controls ask from outside: no question, no key read, and the
// answer on the bus goes out at once.
void Saffrel::slot_mediaPlay()
{
    AppStream* current = currentStream();
    if (isListeningStopped()) {
        current->MuteChannel(false, 0);
        showStatusText();
    } else if (!isStreamPlaying() && !isStreamConnecting()) {
        ConnectOptions options;
        options.byUser = false;
        playLastStation(options);
    }
    updateTaskBarButtonStates();
}

// A recording is never ended from there: its station goes on unheard.
void Saffrel::slot_mediaStop()
{
    AppStream* current = currentStream();
    if (current && current->GetHChannel() && current->IsRecording()) {
        current->MuteChannel(true, 0);
        showStatusMessage(tr("Still recording %1; its sound is off").arg(current->GetStationName(0)), 0);
    } else {
        stopCurrent(false);
    }
    updateTaskBarButtonStates();
}

// As a later start hands an address or a playlist file over.
void Saffrel::slot_openAddress(const QString& address)
{
    Preset preset;
    preset.setCurrentUrl(address);
    playHandedOver(preset);
}
