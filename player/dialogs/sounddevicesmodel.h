#pragma once

#include "bassqt/deviceinfo.h"

#include <QAbstractItemModel>
#include <QList>
#include <QVector>

// The audio library's output devices, one row per device number, each with
// a tick box; at most one row is ticked, and none stands for the system's
// default device. GUI thread only.
class SoundDevicesModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Reads the library's list. A negative device ticks the system's
    // default; a number beyond the list ticks nothing.
    explicit SoundDevicesModel(int selectedDevice, QObject* parent = nullptr);
    SoundDevicesModel(const QList<BASS::DeviceInfo>& devices, int selectedDevice, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Ticking a row unticks the others; ticking the ticked row leaves none.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The first ticked row, -1 when none is.
    int checkedDevice() const;
    // Whether the ticks differ from those the model started with.
    bool isChanged() const;

private:
    void tickSelected();
    QString deviceName(int row) const;

    QList<BASS::DeviceInfo> m_devices;
    int m_selectedDevice;
    QVector<bool> m_checked;
    QVector<bool> m_initialChecked;
};
