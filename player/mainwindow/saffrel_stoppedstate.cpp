// What the window does when a stream has stopped or failed: the texts of
// the others, or the reset of the player panel and the move on to the next
// open stream.

#include "player/mainwindow/saffrel.h"

#include "bassqt/station.h"
#include "player/dialogs/labelclick.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/minipanel.h"
#include "player/panes/treerecordingsframe.h"
#include "player/playback/appstream.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

namespace {

const int kResetSchedulesMs = 60000;
const int kNextStreamMs = 500;

} // namespace

void Saffrel::showStoppedState(AppStream* stream, bool stopped)
{
    updatePlayButton(stream);
    if (!stream)
        return;
    TreeRecordingsFrame* recordings = recordingsFrame();
    if (recordings && stream->IsLocalFile() && !stream->GetURL().isEmpty())
        recordings->streamStopped(stream->GetURL());
    if (stopped && stream != currentStream()) {
        showTrackInfo(currentStream());
        return;
    }
    if (stopped)
        AppSettings::instance().SetLastPlayedStation(stream->GetStationID());
    addLogEntry(stream, tr("Stopped"));
    setStreamState(stream, AppStream::STATUS_STOPPED, true);
    showBusy(false);
    if (!stopped && stream != m_streamManager.connectingStream()) {
        showTrackInfo(stream);
        return;
    }
    resetPlayer(stream, stopped);
}

void Saffrel::resetPlayer(AppStream* stream, bool stopped)
{
    showNothingPlayingOnTaskBar();
    enableBookmarkActions(false);
    // A station that plays on keeps its Record button: the stream reset
    // here may only have been connecting beside it.
    AppStream* current = currentStream();
    btRecord->setVisible(current && current != stream && isStreamPlaying(current));
    // A Last.fm station plays on between its tracks under the same station.
    const bool lastFM = stream->isLastFMStation();
    const QString stationId = lastFM ? stream->GetStationID() : QString();
    const QString genre = lastFM ? stream->GetStation().GetGenre() : QString();
    if (stopped) {
        rememberLastTrack(stream);
        resetPlayerDisplay(stream);
        stream->Reset();
    }
    if (!stationId.isEmpty())
        stream->GetStation().SetStationID(stationId);
    if (!genre.isEmpty())
        stream->GetStation().SetGenre(genre);
    showFileSlider(false);
    m_fileDuration = 0;
    m_currentTrackEntry = nullptr;
    m_trackListPath.clear();
    actionAdd_Favorite->setEnabled(false);
    showTrayStopped(stream);
    updateNowPlaying(stream);
    QTimer::singleShot(kResetSchedulesMs, this, &Saffrel::slot_resetSchedules);
    showBusy(false);
    m_streamManager.releaseCurrentStream(stream);
    setWindowTitle(AppSettings::appTitle());
    if (!m_busy && !stream->isPlaylistTrack())
        QTimer::singleShot(kNextStreamMs, this, &Saffrel::slot_NextStream);
}

void Saffrel::resetPlayerDisplay(AppStream* stream)
{
    clearTrackDisplay(stream);
    m_infoText.clear();
    lblInfo->clear();
    lblInfo->setToolTip(m_emptyText);
    for (LabelClick* label : {lblStreamType, lblStatus, lblActiveStations})
        label->clearLabel();
    for (LogoLabel* label : {lblLogo, lblFlag}) {
        label->clearLogo();
        label->setToolTip(m_emptyText);
    }
    showStationNavigation(false);
    showStatusText();
    if (m_miniPanel)
        m_miniPanel->updateStopButton();
    lblSpectrum1->reset();
    lblSpectrum2->reset();
    // The volume stays at hand: it is set while nothing plays too.
    btForward->hide();
    actionShare->setEnabled(false);
    timePlayingLabel->clearLabel();
    updatePlayButtonTexts();
    showNothingPlayingOnTaskBar();
    m_taskBar.setTrackButtonsEnabled(false);
    updateTaskBarButtonStates();
}

void Saffrel::slot_resetSchedules()
{
    scheduleList().resetRunning();
}

void Saffrel::slot_NextStream()
{
    if (!m_busy)
        setCurrentStream(m_streamManager.nextStream(), true);
}
