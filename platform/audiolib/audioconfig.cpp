/*
 * Stores the library's options and checks values as they come in, so readers can use them without
 * checking again. Numbers go through set() and get() without a lock, while the agent and proxy
 * texts go through setPtr() and getPtr() under a mutex. A text is copied into an owned list and
 * the current one is just a pointer into it, so replacing a text leaves the earlier copy alive
 * until destruction.
 */
#include "platform/audiolib/audioconfig.h"

#include <QtGlobal>

namespace AudioLib {

namespace {
const char* const kDefaultAgent = "Velmora-AudioLib/1.1";
}

AudioConfig::AudioConfig()
{
    m_texts.append(new QByteArray(kDefaultAgent));
    m_agent = m_texts.last();
}

AudioConfig::~AudioConfig()
{
    qDeleteAll(m_texts);
}

// Most out-of-range numbers are pulled to the nearest limit and reported as success; only the
// playlist mode is refused.
int AudioConfig::set(DWORD option, DWORD value)
{
    switch (option) {
    case BASS_CONFIG_GVOL_STREAM:
        // 12000 is stored as 10000, which streamVolume() reads as 1.0.
        m_streamVolume = qMin<DWORD>(value, 10000);
        return 0;
    case BASS_CONFIG_FLOATDSP:
        m_floatDsp = value ? 1 : 0;
        return 0;
    case BASS_CONFIG_NET_TIMEOUT:
        m_netTimeout = value;
        return 0;
    case BASS_CONFIG_NET_BUFFER:
        m_netBuffer = qMax<DWORD>(value, 100);
        return 0;
    case BASS_CONFIG_NET_PREBUF:
        m_netPrebuf = qMin<DWORD>(value, 100);
        return 0;
    case BASS_CONFIG_NET_PLAYLIST:
        // Tested before storing, so a refused value leaves the old mode in force.
        if (value > 2)
            return BASS_ERROR_ILLPARAM;
        m_netPlaylist = value;
        return 0;
    case BASS_CONFIG_WMA_PREBUF:
        m_wmaPrebuf = value ? 1 : 0;
        return 0;
    default:
        return BASS_ERROR_ILLTYPE;
    }
}

// An unknown option leaves the caller's value untouched.
int AudioConfig::get(DWORD option, DWORD* value) const
{
    switch (option) {
    case BASS_CONFIG_GVOL_STREAM: *value = m_streamVolume; return 0;
    case BASS_CONFIG_FLOATDSP: *value = m_floatDsp; return 0;
    case BASS_CONFIG_NET_TIMEOUT: *value = m_netTimeout; return 0;
    case BASS_CONFIG_NET_BUFFER: *value = m_netBuffer; return 0;
    case BASS_CONFIG_NET_PREBUF: *value = m_netPrebuf; return 0;
    case BASS_CONFIG_NET_PLAYLIST: *value = m_netPlaylist; return 0;
    case BASS_CONFIG_WMA_PREBUF: *value = m_wmaPrebuf; return 0;
    default: return BASS_ERROR_ILLTYPE;
    }
}

int AudioConfig::setPtr(DWORD option, const void* value)
{
    if (option != BASS_CONFIG_NET_AGENT && option != BASS_CONFIG_NET_PROXY)
        return BASS_ERROR_ILLTYPE;
    QMutexLocker lock(&m_textMutex);
    const QByteArray* text = nullptr;
    // Null clears the option: getPtr() then gives null, and agent() or proxy() an empty array.
    // Otherwise the text is copied up to its terminating zero.
    if (value) {
        m_texts.append(new QByteArray(static_cast<const char*>(value)));
        text = m_texts.last();
    }
    if (option == BASS_CONFIG_NET_AGENT)
        m_agent = text;
    else
        m_proxy = text;
    return 0;
}

int AudioConfig::getPtr(DWORD option, const void** value) const
{
    if (option != BASS_CONFIG_NET_AGENT && option != BASS_CONFIG_NET_PROXY)
        return BASS_ERROR_ILLTYPE;
    QMutexLocker lock(&m_textMutex);
    const QByteArray* text = option == BASS_CONFIG_NET_AGENT ? m_agent : m_proxy;
    *value = text ? text->constData() : nullptr;
    return 0;
}

QByteArray AudioConfig::agent() const
{
    QMutexLocker lock(&m_textMutex);
    return m_agent ? *m_agent : QByteArray();
}

QByteArray AudioConfig::proxy() const
{
    QMutexLocker lock(&m_textMutex);
    return m_proxy ? *m_proxy : QByteArray();
}

} // namespace AudioLib
