/*
 * Keeps the process's audio devices and channels and ties their lifetimes together. A channel is
 * entered in the registry and attached to an output device; freeing it undoes both, ends its
 * effects and encoders, and leaves the wait for its source's threads to the reaper. Device maps
 * are changed under m_mutex, which is not recursive, so code that holds it must not call output(),
 * currentDevice() or freeChannel(). An output has to be initialised before it can be selected or
 * take a moved channel.
 */
#include "platform/audiolib/audiolibrary.h"

#include "platform/audiolib/effect.h"
#include "platform/audiolib/encoder.h"
#include "platform/audiolib/encoderhold.h"
#include "platform/audiolib/outputdevice.h"
#include "platform/audiolib/outputsink.h"
#include "platform/audiolib/recorddevice.h"
#include "platform/audiolib/streamsource.h"

#include <curl/curl.h>

extern "C" {
#include <libavutil/log.h>
}

namespace AudioLib {

namespace {
constexpr DWORD kDefaultRate = 44100;
// -1 until this thread initialises or selects a device; until then currentDevice() uses
// m_lastDevice.
thread_local int t_device = -1;
} // namespace

// Built at the first call, once even when several threads arrive together, so curl's global set-up
// runs before any use through this object.
AudioLibrary& AudioLibrary::instance()
{
    static AudioLibrary library;
    return library;
}

AudioLibrary::AudioLibrary()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Damaged radio data is common; decoding goes on, so FFmpeg's notes only clutter the log.
    av_log_set_level(AV_LOG_FATAL);
}

AudioLibrary::~AudioLibrary()
{
    // Done before the lock is taken, because freeChannel() locks m_mutex itself through output().
    // The outputs must still exist here so that channels can be detached from them.
    for (DWORD handle : m_registry.all())
        freeChannel(handle);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outputs.clear();
}

int AudioLibrary::init(int device, DWORD freq, DWORD flags)
{
    if (device < -1)
        return BASS_ERROR_DEVICE;
    const bool fallback = device == -1;
    if (fallback)
        device = m_devices.defaultDevice();
    BASS_DEVICEINFO info;
    if (!m_devices.info(DWORD(device), &info))
        return BASS_ERROR_DEVICE;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_outputs.contains(device))
        return BASS_ERROR_ALREADY;
    std::unique_ptr<OutputSink> sink = m_devices.openSink(device, int(freq ? freq : kDefaultRate));
    // Only a request for the default device (-1) falls back to device 0; a device asked for by
    // number reports the driver error. If 0 is already in use there is no fallback, as inserting
    // it again would replace the running output.
    if (!sink && fallback && !m_outputs.contains(0)) {
        // A machine whose default output does not open still plays and records, silently.
        device = 0;
        sink = m_devices.openSink(0, int(freq ? freq : kDefaultRate));
    }
    if (!sink)
        return BASS_ERROR_DRIVER;
    auto output = std::make_shared<OutputDevice>(device, flags, std::move(sink), &m_config);
    if (!output->open())
        return BASS_ERROR_DRIVER;
    // Entered only after open() succeeded, so a failed start leaves the maps and the current
    // device as they were.
    m_outputs.insert(device, output);
    m_lastDevice = device;
    t_device = device;
    return 0;
}

int AudioLibrary::free()
{
    int device = -1;
    const int error = currentDevice(&device);
    if (error)
        return error;
    // The channels go first and without the lock: freeChannel() needs the device still in
    // m_outputs to detach from it, and takes m_mutex on its way.
    for (DWORD handle : m_registry.onDevice(device))
        freeChannel(handle);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outputs.remove(device);
    // The new fallback is the highest remaining index, not the one used last: with 1 and 3 left it
    // is 3.
    if (m_lastDevice == device)
        m_lastDevice = m_outputs.isEmpty() ? -1 : m_outputs.lastKey();
    // This resets the calling thread alone. Another thread may still hold the freed index, which
    // currentDevice() notices because the map no longer has it.
    t_device = -1;
    return 0;
}

int AudioLibrary::selectDevice(DWORD device)
{
    BASS_DEVICEINFO info;
    if (!m_devices.info(device, &info))
        return BASS_ERROR_DEVICE;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_outputs.contains(int(device)))
        return BASS_ERROR_INIT;
    t_device = int(device);
    m_lastDevice = int(device);
    return 0;
}

// The thread's own device counts while it is initialised, otherwise the last one does: a thread on
// 2, freed elsewhere, gets 1 if that is m_lastDevice. With no output left, -1 is written along
// with the error.
int AudioLibrary::currentDevice(int* device) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *device = m_outputs.contains(t_device) ? t_device : m_lastDevice;
    return m_outputs.contains(*device) ? 0 : BASS_ERROR_INIT;
}

// Null when the device is not initialised. The shared pointer keeps the device alive for the
// caller even if free() removes it meanwhile.
std::shared_ptr<OutputDevice> AudioLibrary::output(int device) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outputs.value(device);
}

bool AudioLibrary::isInitialised(int device) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outputs.contains(device);
}

std::shared_ptr<Channel> AudioLibrary::addChannel(Channel::Setup setup, bool recording)
{
    // A recording channel, or one made while no output is initialised, gets -1. It is registered
    // all the same, but output() finds no device to attach it to.
    if (recording)
        setup.device = -1;
    else
        currentDevice(&setup.device);
    setup.config = &m_config;
    setup.syncQueue = &m_syncQueue;
    setup.autoFree = [this](DWORD handle) { freeChannel(handle); };
    auto channel = std::make_shared<Channel>(std::move(setup));
    // Registered before it is attached, so the handle can already be found when the device begins
    // to run the channel.
    m_registry.add(channel);
    if (auto device = output(channel->device()))
        device->attach(channel);
    return channel;
}

std::shared_ptr<Channel> AudioLibrary::channel(DWORD handle, int* error) const
{
    std::shared_ptr<Channel> found = m_registry.find(handle);
    *error = found ? 0 : BASS_ERROR_HANDLE;
    return found;
}

// Taking the channel out of the registry comes first, so a second call for the handle ends with
// the handle error. The job given to the reaper holds a shared pointer, which keeps the channel
// and its source alive until the join is over.
int AudioLibrary::freeChannel(DWORD handle)
{
    std::shared_ptr<Channel> channel = m_registry.take(handle);
    if (!channel)
        return BASS_ERROR_HANDLE;
    channel->release();
    if (auto device = output(channel->device()))
        device->detach(handle);
    endEffectsAndEncoders(handle);
    // The source's threads are waited for here, never on one of them.
    m_reaper.post([channel] { channel->source()->join(); });
    return 0;
}

// The channel no longer runs its steps: its effects go, the programs of its
// encoders reach the end of their input, and the auto-free encoders finish.
void AudioLibrary::endEffectsAndEncoders(DWORD channel)
{
    m_effects.takeAll([channel](const Effect& effect) { return effect.channel() == channel; });
    m_encoderHolds.take(channel);
    const auto ofChannel = [channel](const Encoder& encoder) { return encoder.channel() == channel; };
    // All encoders of the channel get the end of input, but only the auto-free ones are then taken
    // out and stopped. With one of each kind, the other stays in the table under its handle.
    for (const auto& encoder : m_encoders.findAll(ofChannel))
        encoder->endInput();
    for (const auto& encoder : m_encoders.takeAll([&](const Encoder& e) { return ofChannel(e) && e.autoFree(); }))
        encoder->stop();
}

int AudioLibrary::recordInit(int device)
{
    if (device < -1)
        return BASS_ERROR_DEVICE;
    // Unlike init(), -1 simply means input 0 here; no default device is looked up.
    const DWORD index = device == -1 ? 0 : DWORD(device);
    BASS_DEVICEINFO info;
    if (!m_devices.inputInfo(index, &info))
        return BASS_ERROR_DEVICE;
    if (!(info.flags & BASS_DEVICE_ENABLED))
        return BASS_ERROR_DRIVER;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_recordDevices.contains(int(index)))
        m_recordDevices.insert(int(index), std::make_shared<RecordDevice>(int(index), m_devices.inputPaDevice(index), info.name));
    m_recordDevice = int(index);
    return 0;
}

int AudioLibrary::recordFree()
{
    // Declared outside the block so that it outlives the lock: the channels are freed afterwards,
    // and freeChannel() takes m_mutex itself.
    std::shared_ptr<RecordDevice> device;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // With no current input the key is -1, take() returns null, and nothing has changed when
        // the error is returned.
        device = m_recordDevices.take(m_recordDevice);
        if (!device)
            return BASS_ERROR_INIT;
        m_recordDevice = m_recordDevices.isEmpty() ? -1 : m_recordDevices.lastKey();
    }
    for (DWORD handle : device->channels())
        freeChannel(handle);
    return 0;
}

int AudioLibrary::selectRecordDevice(DWORD device)
{
    BASS_DEVICEINFO info;
    if (!m_devices.inputInfo(device, &info))
        return BASS_ERROR_DEVICE;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_recordDevices.contains(int(device)))
        return BASS_ERROR_INIT;
    m_recordDevice = int(device);
    return 0;
}

bool AudioLibrary::isRecordInitialised(int device) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_recordDevices.contains(device);
}

std::shared_ptr<RecordDevice> AudioLibrary::recordDevice(int* error) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::shared_ptr<RecordDevice> device = m_recordDevices.value(m_recordDevice);
    *error = device ? 0 : BASS_ERROR_INIT;
    return device;
}

int AudioLibrary::moveChannel(DWORD handle, int device)
{
    int error = 0;
    std::shared_ptr<Channel> moved = channel(handle, &error);
    if (!moved)
        return error;
    // The target is looked up before anything is detached, so a failed move leaves the channel
    // playing where it was.
    std::shared_ptr<OutputDevice> target = output(device);
    if (!target)
        return BASS_ERROR_INIT;
    if (auto current = output(moved->device()))
        current->detach(handle);
    // Set between the two steps: the detach above needs the old index, and a later freeChannel()
    // finds the new device by this one.
    moved->setDevice(device);
    target->attach(moved);
    return 0;
}

} // namespace AudioLib
