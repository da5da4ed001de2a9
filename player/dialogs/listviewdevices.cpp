/*
 * Both setDevices overloads build a new model that replaceModel swaps into the view, and
 * selectedDevice reads the tick back from that model.
 */
#include "player/dialogs/listviewdevices.h"

#include "player/dialogs/sounddevicesmodel.h"

ListViewDevices::ListViewDevices(QWidget* parent)
    : QListView(parent)
{
}

ListViewDevices::~ListViewDevices()
{
    delete m_model;
}

void ListViewDevices::setDevices(bool reload, int selectedDevice)
{
    // This early return ignores selectedDevice too, so the ticks on screen stay.
    if (m_model && !reload)
        return;
    replaceModel(new SoundDevicesModel(selectedDevice), selectedDevice);
}

void ListViewDevices::setDevices(const QList<BASS::DeviceInfo>& devices, int selectedDevice)
{
    replaceModel(new SoundDevicesModel(devices, selectedDevice), selectedDevice);
}

void ListViewDevices::replaceModel(SoundDevicesModel* model, int selectedDevice)
{
    SoundDevicesModel* old = m_model;
    m_selectedDevice = selectedDevice;
    m_model = model;
    setModel(model);
    // Goes only once the view holds the new model.
    delete old;
}

int ListViewDevices::selectedDevice() const
{
    if (!m_model)
        return m_selectedDevice;
    // Given -1 and untouched ticks, the answer stays -1 whichever row the model ticks.
    if (!m_model->isChanged() && m_selectedDevice < 0)
        return m_selectedDevice;
    return m_model->checkedDevice();
}

bool ListViewDevices::isChanged() const
{
    return m_model && m_model->isChanged();
}
