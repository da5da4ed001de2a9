#pragma once

#include "platform/audiolib/streamsource.h"

#include <atomic>
#include <vector>

namespace AudioLib {

// The caller's stream callback as a channel's source. The callback writes
// samples in the channel's format (float, 16 or 8 bit) and runs on the thread
// that asks for samples: the output thread, or a decoding channel's caller.
// m_ended is set there and read anywhere.
class UserStream : public StreamSource
{
public:
    UserStream(int rate, int channels, int bytesPerSample, STREAMPROC* proc, void* user);

    void setHandle(HSTREAM handle) { m_handle = handle; }

    int sampleRate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    DWORD channelType() const override { return BASS_CTYPE_STREAM; }

    qint64 pull(float* out, qint64 frames) override { return read(out, frames); }
    bool ended() const override { return m_ended; }
    qint64 read(float* out, qint64 frames) override;
    bool readEnded() const override { return m_ended; }
    bool seek(qint64) override { return false; }
    qint64 filePosition(DWORD mode, int* error) const override;

private:
    const int m_rate;
    const int m_channels;
    const int m_bytesPerSample;
    STREAMPROC* const m_proc;
    void* const m_user;
    std::atomic<HSTREAM> m_handle {0};
    std::atomic<bool> m_ended {false};
    std::vector<char> m_bytes;
};

} // namespace AudioLib
