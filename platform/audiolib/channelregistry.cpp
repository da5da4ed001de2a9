/*
 * Numbers handles with an atomic counter and keeps the channels in a locked map; lookups return
 * shared pointers or copied handles, so callers work on without the lock.
 */
#include "platform/audiolib/channelregistry.h"

#include "platform/audiolib/channel.h"

namespace AudioLib {

DWORD ChannelRegistry::newHandle()
{
    DWORD handle = 0;
    // Repeats only when the counter has wrapped around to 0.
    while (handle == 0)
        handle = m_next++;
    return handle;
}

void ChannelRegistry::add(const std::shared_ptr<Channel>& channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels.insert(channel->handle(), channel);
}

std::shared_ptr<Channel> ChannelRegistry::find(DWORD handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Null for an unknown handle.
    return m_channels.value(handle);
}

std::shared_ptr<Channel> ChannelRegistry::take(DWORD handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Finding and removing are one locked step, so of two threads that take the same handle just
    // one gets the channel.
    return m_channels.take(handle);
}

std::vector<DWORD> ChannelRegistry::onDevice(int device) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<DWORD> handles;
    for (const auto& channel : m_channels) {
        if (channel->device() == device)
            handles.push_back(channel->handle());
    }
    return handles;
}

std::vector<DWORD> ChannelRegistry::all() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A snapshot in ascending order; a channel may be gone before its handle is used.
    return std::vector<DWORD>(m_channels.keyBegin(), m_channels.keyEnd());
}

} // namespace AudioLib
