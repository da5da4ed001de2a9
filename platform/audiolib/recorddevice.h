#pragma once

#include "platform/audiolib/bass.h"

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace AudioLib {

class Channel;

// One initialised input device: its PortAudio device, its one input line
// (named after the device, with a volume and an on switch) and the
// recording channels started on it. The line's state is atomic; m_channels
// is guarded by m_mutex.
class RecordDevice
{
public:
    RecordDevice(int index, int paDevice, QByteArray name);

    int index() const { return m_index; }
    int paDevice() const { return m_paDevice; }
    const char* inputName() const { return m_name.constData(); }

    // A negative volume leaves it as it is.
    void setInput(float volume, bool on);
    float volume() const { return m_volume; }
    bool isOn() const { return m_on; }
    // The line's volume applied to captured samples.
    void scale(float* samples, qint64 count) const;

    void addChannel(const std::shared_ptr<Channel>& channel);
    // Handles of its channels that still exist.
    std::vector<DWORD> channels();

private:
    const int m_index;
    const int m_paDevice;
    const QByteArray m_name;
    std::atomic<float> m_volume {1.0f};
    std::atomic<bool> m_on {true};
    std::mutex m_mutex;
    std::vector<std::weak_ptr<Channel>> m_channels;
};

} // namespace AudioLib
