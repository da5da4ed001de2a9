/*
 * Copies the texts and flags of the audio library's device record into members of its own, so that
 * they no longer depend on the library's pointers.
 */
#include "bassqt/deviceinfo.h"

namespace BASS {

DeviceInfo::DeviceInfo(const BASS_DEVICEINFO& info)
{
    *this = info;
}

DeviceInfo::DeviceInfo(const DeviceInfo& other)
{
    *this = other;
}

DeviceInfo& DeviceInfo::operator=(const DeviceInfo& other)
{
    m_index = other.m_index;
    m_name = other.m_name;
    m_driver = other.m_driver;
    m_flags = other.m_flags;
    return *this;
}

DeviceInfo& DeviceInfo::operator=(const BASS_DEVICEINFO& info)
{
    if (info.name)
        m_name = QString::fromLocal8Bit(info.name);
    if (info.driver)
        m_driver = QString::fromLocal8Bit(info.driver);
    m_flags = info.flags;
    return *this;
}

// The copy assignment leaves m_info out, so the library record keeps its content.
void DeviceInfo::Clear()
{
    *this = DeviceInfo();
}

} // namespace BASS
