/*
 * Answers each request for float frames with one call of the caller's callback. The callback fills
 * a scratch buffer in the channel's own sample format, which is then converted into the output.
 * Once it returns the end flag, later reads give 0 without calling it.
 */
#include "platform/audiolib/userstream.h"

#include "platform/audiolib/sampleformat.h"

namespace AudioLib {

UserStream::UserStream(int rate, int channels, int bytesPerSample, STREAMPROC* proc, void* user)
    : m_rate(rate)
    , m_channels(channels)
    , m_bytesPerSample(bytesPerSample)
    , m_proc(proc)
    , m_user(user)
{
}

qint64 UserStream::read(float* out, qint64 frames)
{
    if (m_ended || frames <= 0)
        return 0;
    const qint64 frameBytes = qint64(m_channels) * m_bytesPerSample;
    m_bytes.resize(size_t(frames * frameBytes));
    const DWORD result = m_proc(m_handle, m_bytes.data(), DWORD(frames * frameBytes), m_user);
    if (result & BASS_STREAMPROC_END)
        m_ended = true;
    // The end flag shares the word with the byte count, so it is masked off before dividing; the
    // cap keeps the conversion inside both buffers.
    const qint64 made = qMin<qint64>(frames, (result & ~BASS_STREAMPROC_END) / frameBytes);
    SampleFormat::toFloat(m_bytes.data(), m_bytesPerSample, made * m_channels, out);
    return made;
}

qint64 UserStream::filePosition(DWORD, int* error) const
{
    *error = BASS_ERROR_NOTFILE;
    return -1;
}

} // namespace AudioLib
