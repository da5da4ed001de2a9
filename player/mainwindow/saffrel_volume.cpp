// The output volume and its displays, and the equalizer menu and button.

#include "player/mainwindow/saffrel.h"

#include "bassqt/equalizerpreset.h"
#include "bassqt/stream.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"

#include <QSlider>

namespace {

const int kVolumeMessageMs = 2000;
const int kManualEntry = 1;

} // namespace

void Saffrel::setVolumeChanged(int volume, bool moveSlider)
{
    if (BASS::CBass::IsMuted() || volume < 0)
        return;
    qCDebug(lcWindow) << "Saffrel::setVolumeChanged " << volume;
    BASS::CBass::SetVolume(unsigned(volume));
    const QString text = QStringLiteral("%1: %2%").arg(tr("Volume")).arg(volume);
    sldVolume->setToolTip(text);
    showStatusMessage(text, kVolumeMessageMs);
    m_volumeChanged = true;
    if (moveSlider)
        sldVolume->setSliderPosition(volume);
    updateMuteButton();
    if (AppStream* current = currentStream())
        current->storeVolume();
    if (appVolumeSlider && !AppSettings::instance().GetStationVolume()) {
        appVolumeSlider->setValue(volume);
        updateAppVolumeToolTip();
    }
}

void Saffrel::slot_volumeChanged(int volume)
{
    setVolumeChanged(volume, false);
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
