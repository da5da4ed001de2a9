#pragma once

#include "platform/audiolib/bass.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <atomic>

namespace AudioLib {

// The configuration options. Numeric options are atomics read by the output
// and download threads; the two texts are guarded by m_textMutex. Every text
// ever set stays allocated, so a pointer handed out by getPtr stays valid.
class AudioConfig
{
public:
    AudioConfig();
    ~AudioConfig();
    AudioConfig(const AudioConfig&) = delete;
    AudioConfig& operator=(const AudioConfig&) = delete;

    // Return the error code, 0 on success.
    int set(DWORD option, DWORD value);
    int get(DWORD option, DWORD* value) const;
    int setPtr(DWORD option, const void* value);
    int getPtr(DWORD option, const void** value) const;

    float streamVolume() const { return float(m_streamVolume.load()) / 10000.0f; }
    bool floatDsp() const { return m_floatDsp.load() != 0; }
    int netTimeoutMs() const { return int(m_netTimeout.load()); }
    int netBufferMs() const { return int(m_netBuffer.load()); }
    int netPrebufPercent() const { return int(m_netPrebuf.load()); }
    int netPlaylist() const { return int(m_netPlaylist.load()); }
    QByteArray agent() const;
    QByteArray proxy() const; // empty: direct connection

private:
    std::atomic<DWORD> m_streamVolume {10000};
    std::atomic<DWORD> m_floatDsp {0};
    std::atomic<DWORD> m_netTimeout {5000};
    std::atomic<DWORD> m_netBuffer {5000};
    std::atomic<DWORD> m_netPrebuf {75};
    std::atomic<DWORD> m_netPlaylist {0};
    std::atomic<DWORD> m_wmaPrebuf {1};
    mutable QMutex m_textMutex;
    QList<QByteArray*> m_texts; // every text set, owned
    const QByteArray* m_agent = nullptr;
    const QByteArray* m_proxy = nullptr;
};

} // namespace AudioLib
