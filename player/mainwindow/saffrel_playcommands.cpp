// The play commands of the window: the panel's buttons, play again, the
// play toggle, the last played station and the selected one.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/audiofileslider.h"
#include "player/dialogs/infopanel.h"
#include "player/dialogs/labelclick.h"
#include "player/dialogs/logolabel.h"
#include "player/panes/treebasestations.h"
#include "player/panes/treerecordingsframe.h"
#include "player/panes/treestations.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/recentstationlist.h"

#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

// The player panel's buttons and arrows, the wheel over the station
// labels (towards the user: the previous stream), and Stop All.
void Saffrel::connectPlayControls()
{
    connect(btPlay, &QAbstractButton::clicked, this, &Saffrel::slot_TogglePlay);
    connect(btForward, &QAbstractButton::clicked, this, &Saffrel::slot_Forward);
    connect(btCancel, &QAbstractButton::clicked, this, &Saffrel::slot_Cancel);
    connect(actionStop_All, &QAction::triggered, this, &Saffrel::slot_stopAll);
    connect(lblPrevStation, &LabelClick::signal_mouseButtonLeft, this,
            &Saffrel::slot_lblPrevStationMouseButtonLeft);
    connect(lblNextStation, &LabelClick::signal_mouseButtonLeft, this,
            &Saffrel::slot_lblNextStationMouseButtonLeft);
    connect(frameInfo, &InfoPanel::signal_mouseWheelUp, this, &Saffrel::slot_PrevStream);
    connect(frameInfo, &InfoPanel::signal_mouseWheelDown, this, &Saffrel::slot_NextStream);
    connect(lblLogo, &LabelClick::signal_mouseWheelUp, this, &Saffrel::slot_PrevStream);
    connect(lblLogo, &LabelClick::signal_mouseWheelDown, this, &Saffrel::slot_NextStream);
    connect(lblActiveStations, &LabelClick::signal_mouseWheelUp, this, &Saffrel::slot_PrevStream);
    connect(lblActiveStations, &LabelClick::signal_mouseWheelDown, this, &Saffrel::slot_NextStream);
    connect(quickTimer, &QTimer::timeout, this, &Saffrel::slot_quickTimerUpdate);
    connect(fileSlider, &AudioFileSlider::signal_updatePos, this, &Saffrel::slot_updateAudioSliderPos);
    connect(&m_httpExt, &QT_EXT::QHttpExt::sig_Finished, this, &Saffrel::slot_httpExtReady);
}

// Unlike the wheel and the keys, a click on an arrow is taken while busy.
void Saffrel::slot_lblPrevStationMouseButtonLeft(QWidget*, const QPoint&)
{
    setCurrentStream(m_streamManager.prevStream(), true);
}

void Saffrel::slot_lblNextStationMouseButtonLeft(QWidget*, const QPoint&)
{
    setCurrentStream(m_streamManager.nextStream(), true);
}

void Saffrel::startPlaying(bool resume)
{
    if (resume)
        playLastStation(ConnectOptions());
}

void Saffrel::playLastStation(const ConnectOptions& options)
{
    if (AppStream* current = currentStream()) {
        const QString url = current->GetURL();
        m_currentPreset.setCurrentUrl(url);
        m_currentPreset.setCurrentListenUrl(url);
        connectStation(m_currentPreset, options);
        return;
    }
    if (const Preset::PresetPtr last = lastPlayedPreset())
        connectStation(*last, options);
    else
        slot_connectSelectedStation();
}

// A directory list names the station by its current row, the Favorites
// and Recently Played lists by their current record; the Recordings pane
// is asked, other panes play nothing.
void Saffrel::slot_connectSelectedStation()
{
    if (currentPaneType() == TreeTabsFrame::RecordingsPane) {
        if (TreeRecordingsFrame* recordings = recordingsFrame())
            recordings->playSelected();
        return;
    }
    if (TreeBaseStations* list = currentStationList()) {
        playStationItem(list->getCurrentItem());
        return;
    }
    const TreeStations* list = currentPresetList();
    if (!list)
        return;
    if (const Preset* selected = list->currentPreset())
        connectStation(*selected);
    else
        askToSelectStation();
}

void Saffrel::slot_stationActivated(QTreeWidgetItem* row, int)
{
    playStationItem(row);
}

// Only a status reply has a message to show.
void Saffrel::slot_httpExtReady(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!record)
        return;
    BASS::BaseRadioXmlRequest* status = m_radioApi.getParseRequest();
    status->setCode(0);
    status->setMessage(QString());
    m_radioApi.parseStatus(record->text, status);
    if (status->getCode() != 0)
        showStatusMessage(status->getMessage(), 0);
}

Preset::PresetPtr Saffrel::lastPlayedPreset() const
{
    const QString id = AppSettings::instance().GetLastPlayedStation();
    if (const Preset::PresetPtr favorite = favoritePreset(id))
        return favorite;
    return id.isEmpty() ? Preset::PresetPtr() : recentStations().find(id);
}

void Saffrel::slot_Play()
{
    if (AppStream* current = currentStream())
        startPlaying(!current->IsPlaying());
}

void Saffrel::slot_TogglePlay()
{
    togglePlay(true);
    setFocus();
}

// The stream may have stopped while the menu was open.
void Saffrel::slot_stopAllMenu(QAction* action)
{
    AppStream* stream = playingStreamAt(action->data().value<quint64>());
    if (stream && stream->GetHChannel())
        stopStation(stream, false, true);
}

void Saffrel::slot_stopStation()
{
    setFocus();
    stopStation(currentStream(), true, true);
}

void Saffrel::slot_Pause()
{
    togglePauseOfFile();
}

void Saffrel::slot_StartLastPlayedStation()
{
    AppSettings& settings = AppSettings::instance();
    settings.SetStartLastPlayedStation(!settings.GetStartLastPlayedStation());
}
