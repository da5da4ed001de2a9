#pragma once

#include <QtGlobal>

namespace AudioLib {

// Conversions between the float samples the layer works in and the formats
// a channel hands out: 4 bytes float, 2 bytes signed 16-bit, 1 byte unsigned 8-bit.
class SampleFormat
{
public:
    // The sample size that creation and recording flags ask for.
    static int bytesPerSample(unsigned flags);
    static void toFloat(const void* in, int bytesPerSample, qint64 samples, float* out);
    static void fromFloat(const float* in, qint64 samples, int bytesPerSample, void* out);
};

} // namespace AudioLib
