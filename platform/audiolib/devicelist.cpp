/*
 * Builds two device tables from PortAudio once, on the first question that needs them, and answers
 * later questions from those tables under m_mutex. Output number n is entry n - 1, because number
 * 0 is answered without a table, while input numbers index their table directly. Nothing here
 * enumerates again, so a device plugged in later does not appear.
 */
#include "platform/audiolib/devicelist.h"

#include "platform/audiolib/nosoundsink.h"
#include "platform/audiolib/portaudiosink.h"
#include "platform/audiolib/soundsystemmessages.h"

#include <portaudio.h>

namespace AudioLib {

namespace {
const char* const kNoSoundName = "No sound";
const char* const kNoSoundDriver = "";
const char* const kDefaultInputName = "Default";
} // namespace

DeviceList::~DeviceList()
{
    if (m_paInitialised)
        Pa_Terminate();
}

// The caller holds m_mutex.
void DeviceList::enumerate()
{
    if (m_enumerated)
        return;
    // Set before the work, so a failed Pa_Initialize is not tried again: the output table then
    // stays empty and the input table holds just the default, not enabled.
    m_enumerated = true;
    SoundSystemMessages::route();
    m_paInitialised = Pa_Initialize() == paNoError;
    const PaDeviceIndex defaultInput = m_paInitialised ? Pa_GetDefaultInputDevice() : paNoDevice;
    // Pushed before the failure check so that input 0 exists in every case. The same device comes
    // again in the loop under its own name, without the default flag.
    m_inputs.push_back({kDefaultInputName, "", defaultInput, true});
    if (!m_paInitialised)
        return;
    const PaDeviceIndex defaultOutput = Pa_GetDefaultOutputDevice();
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* device = Pa_GetDeviceInfo(i);
        if (!device)
            continue;
        const PaHostApiInfo* host = Pa_GetHostApiInfo(device->hostApi);
        const QByteArray driver = host ? host->name : "";
        // A device with both output and input channels lands in both tables.
        if (device->maxOutputChannels > 0)
            m_entries.push_back({device->name, driver, i, i == defaultOutput});
        if (device->maxInputChannels > 0)
            m_inputs.push_back({device->name, driver, i, false});
    }
}

bool DeviceList::info(DWORD index, BASS_DEVICEINFO* info)
{
    if (index == 0) {
        info->name = kNoSoundName;
        info->driver = kNoSoundDriver;
        info->flags = BASS_DEVICE_ENABLED;
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    enumerate();
    // Numbers start at 1, so one equal to the size is still valid: with 3 entries, 3 reads
    // m_entries[2] and 4 is refused.
    if (index > m_entries.size())
        return false;
    describe(m_entries[index - 1], info);
    return true;
}

bool DeviceList::inputInfo(DWORD index, BASS_DEVICEINFO* info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    enumerate();
    if (index >= m_inputs.size())
        return false;
    describe(m_inputs[index], info);
    return true;
}

void DeviceList::describe(const Entry& entry, BASS_DEVICEINFO* info)
{
    // These pointers lead into the table's own strings, so entries must not be changed or removed
    // once enumerated.
    info->name = entry.name.constData();
    info->driver = entry.driver.constData();
    info->flags = (entry.paIndex != paNoDevice ? BASS_DEVICE_ENABLED : 0) | (entry.isDefault ? BASS_DEVICE_DEFAULT : 0);
}

int DeviceList::inputPaDevice(DWORD index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    enumerate();
    return index < m_inputs.size() ? m_inputs[index].paIndex : paNoDevice;
}

int DeviceList::defaultDevice()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    enumerate();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].isDefault)
            return int(i) + 1;
    }
    // When no entry is flagged as default, the first real device stands in.
    return m_entries.empty() ? 0 : 1;
}

std::unique_ptr<OutputSink> DeviceList::openSink(int index, int rate)
{
    if (index == 0)
        return std::make_unique<NoSoundSink>(rate);
    std::lock_guard<std::mutex> lock(m_mutex);
    enumerate();
    if (index < 1 || size_t(index) > m_entries.size())
        return nullptr;
    // The sink opens with m_mutex held, so other questions that need the tables wait until the
    // open returns.
    auto sink = std::make_unique<PortAudioSink>(m_entries[size_t(index) - 1].paIndex, rate);
    if (!sink->open())
        return nullptr;
    return sink;
}

} // namespace AudioLib
