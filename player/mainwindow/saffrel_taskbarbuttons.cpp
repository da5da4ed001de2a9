// The taskbar button's overlay and thumbnail button states.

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
