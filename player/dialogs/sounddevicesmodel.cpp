/*
 * Presents a flat list of sound outputs to a view and keeps the tick among them. Both constructors
 * fill m_devices, then call tickSelected, which sizes and sets m_checked and keeps a copy as the
 * starting state. From then on setData alone alters m_checked, data shows it, checkedDevice finds
 * the ticked row and isChanged compares it with the copy. m_devices and m_checked must stay
 * equally long, because a row number indexes both.
 */
#include "player/dialogs/sounddevicesmodel.h"

#include "bassqt/basscpp.h"

#include <QCoreApplication>

SoundDevicesModel::SoundDevicesModel(int selectedDevice, QObject* parent)
    : QAbstractItemModel(parent)
    , m_selectedDevice(selectedDevice)
{
    BASS::CBass::GetOutputDevices(m_devices);
    tickSelected();
}

SoundDevicesModel::SoundDevicesModel(const QList<BASS::DeviceInfo>& devices, int selectedDevice, QObject* parent)
    : QAbstractItemModel(parent)
    , m_devices(devices)
    , m_selectedDevice(selectedDevice)
{
    tickSelected();
}

void SoundDevicesModel::tickSelected()
{
    m_checked.resize(m_devices.size());
    for (int row = 0; row < m_devices.size(); ++row) {
        // With four devices, 2 gives false, false, true, false and 7 gives four times false; -1
        // goes by each device's default flag instead.
        if (m_selectedDevice >= 0)
            m_checked[row] = row == m_selectedDevice;
        else
            m_checked[row] = (m_devices.at(row).GetFlags() & BASS_DEVICE_DEFAULT) != 0;
    }
    m_initialChecked = m_checked;
}

QModelIndex SoundDevicesModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column != 0)
        return {};
    return createIndex(row, column);
}

QModelIndex SoundDevicesModel::parent(const QModelIndex&) const
{
    return {};
}

int SoundDevicesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_devices.size();
}

int SoundDevicesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QString SoundDevicesModel::deviceName(int row) const
{
    // The device's name serves as the lookup key, so a name without a translation comes back as it
    // is.
    return QCoreApplication::translate("SoundDevicesModel", m_devices.at(row).GetName().toUtf8().constData());
}

QVariant SoundDevicesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::CheckStateRole:
        return m_checked.at(row) ? Qt::Checked : Qt::Unchecked;
    case Qt::DisplayRole:
    case Qt::EditRole:
        return deviceName(row);
    case Qt::ToolTipRole:
        return deviceName(row) + QStringLiteral(" - ") + (m_checked.at(row) ? tr("Checked") : tr("Unchecked"));
    default:
        return {};
    }
}

// The value is not looked at: a click toggles the row.
bool SoundDevicesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (role != Qt::CheckStateRole)
        return QAbstractItemModel::setData(index, value, role);
    const int clicked = index.row();
    for (int row = 0; row < m_checked.size(); ++row) {
        // With row 1 ticked, a click on row 3 clears 1 and ticks 3; a second click on 3 clears it.
        // Rows whose tick stays the same send no signal.
        const bool tick = row == clicked ? !m_checked.at(row) : false;
        if (tick == m_checked.at(row))
            continue;
        m_checked[row] = tick;
        const QModelIndex changed = createIndex(row, 0);
        // The tool tip spells out the tick, so it changes along with the box.
        emit dataChanged(changed, changed, {Qt::CheckStateRole, Qt::ToolTipRole});
    }
    return true;
}

Qt::ItemFlags SoundDevicesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

int SoundDevicesModel::checkedDevice() const
{
    return int(m_checked.indexOf(true));
}

bool SoundDevicesModel::isChanged() const
{
    return m_checked != m_initialChecked;
}
