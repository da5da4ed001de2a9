#pragma once

#include "platform/audiolib/bass.h"

#include <QString>

namespace BASS {

// One output or input device as the audio library lists it.
class DeviceInfo
{
public:
    DeviceInfo() = default;
    explicit DeviceInfo(const BASS_DEVICEINFO& info);
    // Copies index, texts and flags; the library record stays empty.
    DeviceInfo(const DeviceInfo& other);
    DeviceInfo& operator=(const DeviceInfo& other);
    // Takes the texts the record points to and its flags; the index, and a
    // text whose pointer is null, stay as they are.
    DeviceInfo& operator=(const BASS_DEVICEINFO& info);

    void Clear();

    // For the library to fill; its pointers belong to the library.
    BASS_DEVICEINFO* LibraryRecord() { return &m_info; }

    QString GetName() const { return m_name; }
    QString GetDriver() const { return m_driver; }
    DWORD GetFlags() const { return m_flags; }
    // The device number in the library's list, -1 when not known.
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

private:
    BASS_DEVICEINFO m_info {};
    int m_index = -1;
    QString m_name;
    QString m_driver;
    DWORD m_flags = 0;
};

} // namespace BASS
