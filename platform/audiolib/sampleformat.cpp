/*
 * Converts samples between float, where full scale is -1 to 1, and three storage formats chosen by
 * byte size. Any size other than 4 or 2 is treated as 8-bit. Counts are in samples, so callers
 * multiply frames by channels.
 */
#include "platform/audiolib/sampleformat.h"

#include "platform/audiolib/bass.h"

#include <cmath>
#include <cstring>

namespace AudioLib {

int SampleFormat::bytesPerSample(unsigned flags)
{
    // Float wins when both format flags are set.
    if (flags & BASS_SAMPLE_FLOAT)
        return 4;
    return (flags & BASS_SAMPLE_8BITS) ? 1 : 2;
}

void SampleFormat::toFloat(const void* in, int bytesPerSample, qint64 samples, float* out)
{
    switch (bytesPerSample) {
    case 4:
        // memmove permits the two buffers to overlap or be the same.
        std::memmove(out, in, size_t(samples) * sizeof(float));
        break;
    case 2: {
        const auto* s = static_cast<const qint16*>(in);
        for (qint64 i = 0; i < samples; ++i)
            out[i] = float(s[i]) / 32768.0f;
        break;
    }
    default: {
        const auto* s = static_cast<const quint8*>(in);
        // Silence is 128 in unsigned 8-bit: 0 becomes -1.0 and 255 about 0.992.
        for (qint64 i = 0; i < samples; ++i)
            out[i] = (float(s[i]) - 128.0f) / 128.0f;
        break;
    }
    }
}

void SampleFormat::fromFloat(const float* in, qint64 samples, int bytesPerSample, void* out)
{
    switch (bytesPerSample) {
    case 4:
        std::memmove(out, in, size_t(samples) * sizeof(float));
        break;
    case 2: {
        // Rounding half away from zero by hand keeps the loop free of calls and branches.
        auto* d = static_cast<qint16*>(out);
        for (qint64 i = 0; i < samples; ++i) {
            // Clamping comes first because converting an out-of-range float to an integer is
            // undefined. An input of 1.0 gives 32768, is held at 32767, and 32767.5 then truncates
            // to 32767.
            const float v = qBound(-32768.0f, in[i] * 32768.0f, 32767.0f);
            d[i] = qint16(v + std::copysign(0.5f, v));
        }
        break;
    }
    default: {
        auto* d = static_cast<quint8*>(out);
        // An input of 1.0 rounds to 128, plus 128 is 256, and is held at 255; -1.0 gives 0.
        for (qint64 i = 0; i < samples; ++i)
            d[i] = quint8(qBound(0L, std::lrint(in[i] * 128.0f) + 128, 255L));
        break;
    }
    }
}

} // namespace AudioLib
