#pragma once

#include "platform/audiolib/bass.h"

#include <QMap>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace AudioLib {

class Channel;

// Hands out the library's 32-bit handles (channels, syncs, DSP steps,
// plug-ins: all different, never 0) and maps channel handles to channels.
// The map is guarded by m_mutex.
class ChannelRegistry
{
public:
    DWORD newHandle();
    void add(const std::shared_ptr<Channel>& channel);
    std::shared_ptr<Channel> find(DWORD handle) const;
    std::shared_ptr<Channel> take(DWORD handle);
    std::vector<DWORD> onDevice(int device) const;
    std::vector<DWORD> all() const;

private:
    std::atomic<DWORD> m_next {0x10000};
    mutable std::mutex m_mutex;
    QMap<DWORD, std::shared_ptr<Channel>> m_channels;
};

} // namespace AudioLib
