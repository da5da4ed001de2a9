#pragma once

#include "platform/audiolib/audioconfig.h"
#include "platform/audiolib/channel.h"
#include "platform/audiolib/channelregistry.h"
#include "platform/audiolib/devicelist.h"
#include "platform/audiolib/handletable.h"
#include "platform/audiolib/jobqueue.h"
#include "platform/audiolib/pluginregistry.h"

#include <QMap>
#include <memory>
#include <mutex>

namespace AudioLib {

class Effect;
class Encoder;
class EncoderHold;
class OutputDevice;
class RecordDevice;
class WmaEncoder;

// The process-wide state behind the C functions: configuration, devices,
// plug-ins, channels with their effects and encoders, the Windows Media
// encoders, and the sync and clean-up threads. The current output device is
// kept per thread (falling back to the last one initialised or selected),
// the current input device for the process; m_outputs, m_recordDevices and
// m_recordDevice are guarded by m_mutex; the parts have locks of their own.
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
    HandleTable<Effect>& effects() { return m_effects; }
    HandleTable<Encoder>& encoders() { return m_encoders; }
    // By channel handle.
    HandleTable<EncoderHold>& encoderHolds() { return m_encoderHolds; }
    HandleTable<WmaEncoder>& wmaEncoders() { return m_wmaEncoders; }

    // Each returns 0 or the error code.
    int init(int device, DWORD freq, DWORD flags);
    int free();
    int selectDevice(DWORD device);
    int currentDevice(int* device) const;
    std::shared_ptr<OutputDevice> output(int device) const;
    bool isInitialised(int device) const;

    // Registers a channel on the current device (Setup's device, config,
    // sync queue and auto-free are filled in here); a recording channel is
    // on no output device.
    std::shared_ptr<Channel> addChannel(Channel::Setup setup, bool recording = false);
    // Null with `error` set for an unknown handle.
    std::shared_ptr<Channel> channel(DWORD handle, int* error) const;
    // Also ends the channel's effects and encoders.
    int freeChannel(DWORD handle);
    int moveChannel(DWORD handle, int device);

    // Input devices; each returns 0 or the error code. Initialising a device
    // again only selects it.
    int recordInit(int device);
    int recordFree();
    int selectRecordDevice(DWORD device);
    bool isRecordInitialised(int device) const;
    // Null with `error` set when no input device is initialised.
    std::shared_ptr<RecordDevice> recordDevice(int* error) const;

private:
    AudioLibrary();
    void endEffectsAndEncoders(DWORD channel);

    AudioConfig m_config;
    DeviceList m_devices;
    PluginRegistry m_plugins;
    ChannelRegistry m_registry;
    JobQueue m_reaper; // declared first, so it outlives the sync queue whose jobs may free channels
    JobQueue m_syncQueue;
    mutable std::mutex m_mutex;
    QMap<int, std::shared_ptr<OutputDevice>> m_outputs;
    int m_lastDevice = -1;
    QMap<int, std::shared_ptr<RecordDevice>> m_recordDevices;
    int m_recordDevice = -1;
    HandleTable<Effect> m_effects;
    HandleTable<Encoder> m_encoders;
    HandleTable<EncoderHold> m_encoderHolds;
    HandleTable<WmaEncoder> m_wmaEncoders;
};

} // namespace AudioLib
