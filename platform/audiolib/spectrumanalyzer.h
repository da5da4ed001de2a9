#pragma once

#include <QtGlobal>

namespace AudioLib {

// Magnitudes of an FFT over `size` frames (the channels averaged, a Hann
// window applied): size / 2 values, bin k at k x rate / size Hz, scaled so
// that a sine of amplitude A peaks at about A. Uses FFmpeg's transforms.
class SpectrumAnalyzer
{
public:
    // `size` is a power of two from 256 to 8192.
    static void magnitudes(const float* frames, int channels, int size, float* out);
};

} // namespace AudioLib
