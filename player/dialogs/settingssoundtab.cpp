/*
 * Edits the default volume and the output device, moving values between the settings object and
 * the widgets. The constructor calls buildForm before it touches a widget, since that is what
 * creates them. loadSettings then fills the controls from AppSettings, and saveSettings writes
 * them back and asks for a restart if the device was changed. In between, the slider's own signal
 * keeps the number in the volume heading current.
 */
#include "player/dialogs/settingssoundtab.h"

#include "player/dialogs/listviewdevices.h"
#include "player/storage/appsettings.h"
#include "qtextlib/widgethelpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

const int kMaxVolume = 100;

} // namespace

SettingsSoundTab::SettingsSoundTab(QWidget* parent)
    : BaseSettingsTab(parent)
{
    buildForm();
    connect(sldVolume, &QSlider::valueChanged, this, &SettingsSoundTab::slot_volumeChanged);
    chk32bitPlayback->setToolTip(tr("Increased quality but may not work with all sound cards"));
    // QSlider starts with a range of 0 to 99, so a stored volume of 100 would be cut to 99 without
    // this call.
    sldVolume->setRange(0, kMaxVolume);
    sldVolume->setSingleStep(1);
    sldVolume->setPageStep(1);
}

void SettingsSoundTab::buildForm()
{
    setObjectName(QStringLiteral("SettingsSoundTab"));
    resize(533, 316);
    auto* groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    lblDefVolume = QT_EXT::boldLabel(tr("Default volume"), QStringLiteral("lblDefVolume"), groupBox);
    sldVolume = new QSlider(Qt::Horizontal, groupBox);
    sldVolume->setObjectName(QStringLiteral("sldVolume"));
    chk32bitPlayback = new QCheckBox(tr("32-bit Playback"), groupBox);
    chk32bitPlayback->setObjectName(QStringLiteral("chk32bitPlayback"));
    auto* groupLayout = new QVBoxLayout(groupBox);
    groupLayout->addWidget(lblDefVolume);
    groupLayout->addWidget(sldVolume);
    groupLayout->addWidget(chk32bitPlayback);

    auto* lblSoundCard = QT_EXT::boldLabel(tr("Sound Device"), QStringLiteral("lblSoundCard"), this);
    lvDevices = new ListViewDevices(this);
    lvDevices->setObjectName(QStringLiteral("lvDevices"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupBox);
    layout->addWidget(lblSoundCard);
    layout->addWidget(lvDevices, 1);
}

void SettingsSoundTab::slot_volumeChanged(int value)
{
    lblDefVolume->setText(QStringLiteral("%1 (%2%)").arg(tr("Default volume")).arg(value));
}

// The 32-bit option is kept in the settings but not offered.
void SettingsSoundTab::loadSettings()
{
    const AppSettings& settings = AppSettings::instance();
    sldVolume->setValue(settings.GetVolume());
    lvDevices->setDevices(false, settings.GetSoundDevice());
    // Just the value 1 ticks the box. Though hidden, the box carries the setting through to
    // saveSettings, which writes it back as 1 or 0.
    chk32bitPlayback->setChecked(settings.GetPlayback32Bit() == 1);
    chk32bitPlayback->hide();
}

void SettingsSoundTab::saveSettings()
{
    AppSettings& settings = AppSettings::instance();
    settings.SetPlayback32Bit(chk32bitPlayback->isChecked() ? 1 : 0);
    settings.SetVolume(sldVolume->value());
    const int device = lvDevices->selectedDevice();
    // A restart needs both a change made in the list and a number other than the stored one, so
    // this check comes before SetSoundDevice.
    if (lvDevices->isChanged() && settings.GetSoundDevice() != device)
        requireRestart();
    settings.SetSoundDevice(device);
}
