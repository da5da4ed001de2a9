#pragma once

#include "platform/audiolib/bass.h"

#include <QByteArray>
#include <deque>
#include <memory>
#include <mutex>

namespace AudioLib {

class OutputSink;

// The devices. Output: 0 is "No sound", always present; the real output
// devices of PortAudio follow from 1. Input: 0 is "Default", the system's
// default input (disabled when it has none); PortAudio's input devices follow
// from 1. PortAudio is initialised on the first question about a real
// device, so output device 0 alone never touches a sound server.
// Guarded by m_mutex; names stay allocated for the life of the process, as
// BASS_DEVICEINFO hands out their pointers.
class DeviceList
{
public:
    DeviceList() = default;
    ~DeviceList();
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;

    // Name, driver, enabled and default flags; false past the last device.
    bool info(DWORD index, BASS_DEVICEINFO* info);
    // The system's default output, or 0 when it has none.
    int defaultDevice();
    // Null when the device does not exist or does not open.
    std::unique_ptr<OutputSink> openSink(int index, int rate);

    // Name, driver, enabled and default flags of an input device; false past the last one.
    bool inputInfo(DWORD index, BASS_DEVICEINFO* info);
    // PortAudio's number of an input device; -1 when it has none.
    int inputPaDevice(DWORD index);

private:
    struct Entry
    {
        QByteArray name;
        QByteArray driver;
        int paIndex = -1;
        bool isDefault = false;
    };

    void enumerate();
    static void describe(const Entry& entry, BASS_DEVICEINFO* info);

    std::mutex m_mutex;
    bool m_enumerated = false;
    bool m_paInitialised = false;
    std::deque<Entry> m_entries; // real output devices, index 1 first
    std::deque<Entry> m_inputs; // "Default" first
};

} // namespace AudioLib
