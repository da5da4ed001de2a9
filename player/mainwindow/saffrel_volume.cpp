// The output volume and its displays, and the equalizer menu and button.

#include "player/mainwindow/saffrel.h"

#include "bassqt/equalizerpreset.h"
#include "bassqt/stream.h"
#include "player/dialogs/appaction.h"
#include "player/dialogs/appvolume.h"
#include "player/dialogs/frametrackpanel.h"
#include "player/dialogs/minipanel.h"
#include "player/mainwindow/eventsavetodatabase.h"
#include "player/playback/appstream.h"
#include "player/playback/peakmeter.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

namespace {

const int kVolumeMessageMs = 2000;
const int kManualEntry = 1;

bool hasLevels(AppStream* stream)
{
    return stream && stream->GetHChannel();
}

} // namespace

// The wheel over the track panel works the other way round from the one
// over the mute entry: away from the user is louder there.
void Saffrel::connectVolumeControls()
{
    connect(sldVolume, &QSlider::valueChanged, this, &Saffrel::slot_volumeChanged);
    connect(btVolumeMute, &QAbstractButton::clicked, this, &Saffrel::slot_volumeMute);
    connect(appVolumeSlider, &QSlider::valueChanged, this, &Saffrel::slot_appVolumeChanged);
    connect(volumeMuteAction, &QAction::triggered, this, &Saffrel::slot_volumeMute);
    connect(volumeMuteAction, &AppAction::signal_mouseWheelUp, this, &Saffrel::slot_incVolume);
    connect(volumeMuteAction, &AppAction::signal_mouseWheelDown, this, &Saffrel::slot_decVolume);
    connect(frameTrackPanel, &FrameTrackPanel::signal_mouseWheelUp, this, &Saffrel::slot_decVolume);
    connect(frameTrackPanel, &FrameTrackPanel::signal_mouseWheelDown, this, &Saffrel::slot_incVolume);
}

void Saffrel::setVolumeChanged(int volume, bool moveSlider)
{
    if (BASS::CBass::IsMuted() || volume < 0)
        return;
    qCDebug(lcWindow) << "Saffrel::setVolumeChanged " << volume;
    BASS::CBass::SetVolume(unsigned(volume));
    m_taskBar.setVolume(volume);
    const QString text = QStringLiteral("%1: %2%").arg(tr("Volume")).arg(volume);
    sldVolume->setToolTip(text);
    showStatusMessage(text, kVolumeMessageMs);
    m_volumeChanged = true;
    m_outputVolumeChanged = true;
    wakeDisplayTimer();
    if (moveSlider)
        sldVolume->setSliderPosition(volume);
    updateMuteButton();
    if (AppStream* current = currentStream())
        current->storeVolume();
    // Both sliders set what plays, so both show it, also while each station
    // keeps a volume of its own.
    if (appVolumeSlider) {
        appVolumeSlider->setValue(volume);
        updateAppVolumeToolTip();
    }
}

// The user moves the slider to hear something: a mute ends first.
void Saffrel::slot_volumeChanged(int volume)
{
    BASS::CBass::SetMute(false);
    setVolumeChanged(volume, false);
}

// It sets what plays now, not only what the next start takes; the
// output volume set by setVolumeChanged is not set again.
void Saffrel::slot_appVolumeChanged(int volume)
{
    m_outputVolumeChanged = true;
    wakeDisplayTimer();
    updateAppVolumeToolTip();
    if (!BASS::CBass::IsMuted() && volume == BASS::CBass::GetGlobalStreamVolume())
        return;
    BASS::CBass::SetMute(false);
    setVolumeChanged(volume, true);
}

// The next start takes the volume last heard.
void Saffrel::storeOutputVolume()
{
    if (!m_outputVolumeChanged || BASS::CBass::IsMuted())
        return;
    m_outputVolumeChanged = false;
    AppSettings::instance().SetVolume(BASS::CBass::GetGlobalStreamVolume());
}

// Every five seconds at most: a station keeps its own volume, a track list
// or a local file the volume of its kind.
void Saffrel::storeStationVolume(AppStream* stream)
{
    if (!m_volumeChanged)
        return;
    m_volumeChanged = false;
    AppSettings& settings = AppSettings::instance();
    const int volume = BASS::CBass::GetGlobalStreamVolume();
    if (!settings.GetStationVolume()) {
        settings.SetVolume(volume);
        return;
    }
    if (stream->hasTrackList() || stream->isTrack() || stream->isPlaylistTrack())
        settings.SetPlaylistVolume(volume);
    else if (stream->IsLocalFile())
        settings.SetLocalFileVolume(volume);
    auto* save = new EventSaveToDatabase(EventSaveToDatabase::kStationVolume);
    save->text = stream->GetStationID();
    save->value = stream->volume();
    QCoreApplication::postEvent(this, save);
}

// The check mark follows the setting, not the click.
void Saffrel::slot_normalizeVolume()
{
    const bool on = AppSettings::instance().ToggleAutoVolume();
    normalizeVolumeAction->setChecked(on);
    QList<AppStream*> playing;
    m_streamManager.activeStreams(playing, false);
    for (AppStream* stream : qAsConst(playing))
        stream->SetDynamicBoost(on);
}

void Saffrel::followLevels()
{
    if (quickTimer && !quickTimer->isActive() && m_showSpectrumBars && hasLevels(currentStream()))
        quickTimer->start();
}

// A paused or stalled stream keeps the timer; without a stream it stops.
void Saffrel::slot_quickTimerUpdate()
{
    AppStream* current = currentStream();
    if (!m_showSpectrumBars || !hasLevels(current)) {
        quickTimer->stop();
        return;
    }
    if (!current->IsPlaying())
        return;
    if (m_miniPanel && m_showSpectrumBarsMP)
        m_miniPanel->updateSpectrum(current);
    int left = 0;
    int right = 0;
    current->GetLevels(left, right);
    lblSpectrum1->setLevel(left, true);
    lblSpectrum2->setLevel(right, true);
}

void Saffrel::updateAppVolumeToolTip()
{
    if (appVolumeSlider)
        appVolumeSlider->setToolTip(
            QStringLiteral("%1 (%2%)").arg(tr("Set application volume")).arg(appVolumeSlider->value()));
}

void Saffrel::createEqualizerMenu()
{
    if (m_equalizerMenu)
        return;
    m_equalizerMenu = new QMenu(tr("Equalizer"), this);
    const AppSettings& settings = AppSettings::instance();
    const bool enabled = settings.GetEqualizerEnabled();
    const QString chosen = settings.GetEQPreset();
    QAction* off = m_equalizerMenu->addAction(QObject::tr("Off"));
    off->setCheckable(true);
    off->setChecked(!enabled);
    m_equalizerMenu->addSeparator();
    QList<const BASS::EqualizerPreset*> presets;
    BASS::Stream::GetPresets(presets);
    for (int entry = 0; entry < presets.size(); ++entry) {
        const QString name = QString::fromLatin1(presets[entry]->name);
        QAction* action = m_equalizerMenu->addAction(name);
        action->setCheckable(true);
        action->setChecked(enabled && name == chosen);
        action->setData(entry + kManualEntry + 1);
    }
    m_equalizerMenu->addSeparator();
    m_equalizerMenu->addAction(QObject::tr("Manual") + QStringLiteral("..."))->setData(kManualEntry);
    connect(m_equalizerMenu, &QMenu::triggered, this, &Saffrel::slot_EQMenu);
    // Made after the menus got their "&" letters, which would change the
    // preset names; its place is after the sound options.
    const QList<QAction*> entries = menuConfigure->actions();
    const int soundOptions = entries.indexOf(multipleStreamsAction);
    menuConfigure->insertMenu(soundOptions < 0 ? nullptr : entries.value(soundOptions + 2), m_equalizerMenu);
}

void Saffrel::updateEqualizerState()
{
    const AppSettings& settings = AppSettings::instance();
    const bool enabled = settings.GetEqualizerEnabled();
    const QString preset = settings.GetEQPreset();
    if (equalizerButton) {
        if (enabled) {
            equalizerButton->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/Equalizer.ico")));
            equalizerButton->setToolTip(preset.isEmpty() ? QString() : tr("Equalizer") + QStringLiteral(" - ") + preset);
        } else {
            equalizerButton->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/equalizer_off.png")));
            equalizerButton->setToolTip(tr("Click here to set the equalizer"));
        }
    }
    if (!m_equalizerMenu)
        return;
    const QList<QAction*> actions = m_equalizerMenu->actions();
    for (QAction* action : actions) {
        const int data = action->data().toInt();
        action->setChecked((data == 0 && !enabled) || (data > kManualEntry && enabled && action->text() == preset));
    }
}
