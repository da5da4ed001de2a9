/*
 * Holds the volume and switch of an input line, applies them to captured samples in place, and
 * tracks the channels recording from it by weak pointers, so that the device never keeps a channel
 * alive.
 */
#include "platform/audiolib/recorddevice.h"

#include "platform/audiolib/channel.h"

#include <algorithm>

namespace AudioLib {

RecordDevice::RecordDevice(int index, int paDevice, QByteArray name)
    : m_index(index)
    , m_paDevice(paDevice)
    , m_name(std::move(name))
{
}

void RecordDevice::setInput(float volume, bool on)
{
    if (volume >= 0.0f)
        m_volume = volume;
    m_on = on;
}

void RecordDevice::scale(float* samples, qint64 count) const
{
    // Switching the line off silences the samples but does not stop the capture. The count is in
    // samples, so frames times channels.
    const float gain = m_on ? m_volume.load() : 0.0f;
    if (gain == 1.0f)
        return;
    for (qint64 i = 0; i < count; ++i)
        samples[i] *= gain;
}

void RecordDevice::addChannel(const std::shared_ptr<Channel>& channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Dropping expired entries on each addition keeps the list from growing with every recording.
    m_channels.erase(std::remove_if(m_channels.begin(), m_channels.end(), [](const auto& c) { return c.expired(); }),
                     m_channels.end());
    m_channels.push_back(channel);
}

std::vector<DWORD> RecordDevice::channels()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<DWORD> handles;
    for (const auto& weak : m_channels) {
        if (auto channel = weak.lock())
            handles.push_back(channel->handle());
    }
    return handles;
}

} // namespace AudioLib
