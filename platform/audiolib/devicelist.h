#pragma once

#include "platform/audiolib/bass.h"

#include <QByteArray>
#include <deque>
#include <memory>
#include <mutex>

namespace AudioLib {

class OutputSink;

// The output devices: 0 is "No sound", always present; the real devices of
// PortAudio follow from 1. PortAudio is initialised on the first question
// about a real device, so device 0 alone never touches a sound server.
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

private:
    struct Entry
    {
        QByteArray name;
        QByteArray driver;
        int paIndex = -1;
        bool isDefault = false;
    };

    void enumerate();

    std::mutex m_mutex;
    bool m_enumerated = false;
    bool m_paInitialised = false;
    std::deque<Entry> m_entries; // real devices, index 1 first
};

} // namespace AudioLib
