#pragma once

#include "platform/audiolib/audioconfig.h"
#include "platform/audiolib/channel.h"
#include "platform/audiolib/channelregistry.h"
#include "platform/audiolib/devicelist.h"
#include "platform/audiolib/jobqueue.h"
#include "platform/audiolib/pluginregistry.h"

#include <QMap>
#include <memory>
#include <mutex>

namespace AudioLib {

class OutputDevice;

// The process-wide state behind the C functions: configuration, devices,
// plug-ins, channels and the sync and clean-up threads. The current device
// is kept per thread (falling back to the last one initialised or selected);
// m_outputs is guarded by m_mutex; the parts have locks of their own.
class AudioLibrary
{
public:
    static AudioLibrary& instance();
    ~AudioLibrary();
    AudioLibrary(const AudioLibrary&) = delete;
    AudioLibrary& operator=(const AudioLibrary&) = delete;

    AudioConfig& config() { return m_config; }
    DeviceList& devices() { return m_devices; }
    PluginRegistry& plugins() { return m_plugins; }
    ChannelRegistry& registry() { return m_registry; }
    JobQueue& reaper() { return m_reaper; }

    // Each returns 0 or the error code.
    int init(int device, DWORD freq, DWORD flags);
    int free();
    int selectDevice(DWORD device);
    int currentDevice(int* device) const;
    std::shared_ptr<OutputDevice> output(int device) const;
    bool isInitialised(int device) const;

    // Registers a channel on the current device (Setup's handle, device,
    // config, sync queue and auto-free are filled in here).
    std::shared_ptr<Channel> addChannel(Channel::Setup setup);
    // Null with `error` set for an unknown handle.
    std::shared_ptr<Channel> channel(DWORD handle, int* error) const;
    int freeChannel(DWORD handle);
    int moveChannel(DWORD handle, int device);

private:
    AudioLibrary();

    AudioConfig m_config;
    DeviceList m_devices;
    PluginRegistry m_plugins;
    ChannelRegistry m_registry;
    JobQueue m_reaper; // declared first, so it outlives the sync queue whose jobs may free channels
    JobQueue m_syncQueue;
    mutable std::mutex m_mutex;
    QMap<int, std::shared_ptr<OutputDevice>> m_outputs;
    int m_lastDevice = -1;
};

} // namespace AudioLib
