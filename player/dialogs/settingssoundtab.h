#pragma once

#include "player/dialogs/basesettingstab.h"

class ListViewDevices;
class QCheckBox;
class QLabel;
class QSlider;

// The Sound page: the default volume and the output device that the
// program opens at its next start. GUI thread only.
class SettingsSoundTab : public BaseSettingsTab
{
    Q_OBJECT
public:
    explicit SettingsSoundTab(QWidget* parent = nullptr);

    void loadSettings() override;
    // A device the user changed asks for a restart.
    void saveSettings() override;

public slots:
    void slot_volumeChanged(int value);

private:
    void buildForm();

    QLabel* lblDefVolume = nullptr;
    QSlider* sldVolume = nullptr;
    QCheckBox* chk32bitPlayback = nullptr;
    ListViewDevices* lvDevices = nullptr;
};
