#pragma once

#include "bassqt/deviceinfo.h"

#include <QList>
#include <QListView>

class SoundDevicesModel;

// The output devices with a tick box each; owns its model. GUI thread only.
class ListViewDevices : public QListView
{
    Q_OBJECT
public:
    explicit ListViewDevices(QWidget* parent = nullptr);
    ~ListViewDevices() override;

    // Lists the audio library's devices; with a model already there only
    // when reload is set.
    void setDevices(bool reload, int selectedDevice);
    // Lists the given devices in place of the library's.
    void setDevices(const QList<BASS::DeviceInfo>& devices, int selectedDevice);
    // The ticked device; while the user has not changed the ticks, a
    // negative device given stays as it was (the system's default).
    int selectedDevice() const;
    bool isChanged() const;

private:
    void replaceModel(SoundDevicesModel* model, int selectedDevice);

    SoundDevicesModel* m_model = nullptr;
    int m_selectedDevice = -1;
};
