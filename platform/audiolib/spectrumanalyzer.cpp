#include "platform/audiolib/spectrumanalyzer.h"

#include <cmath>
#include <map>
#include <vector>

extern "C" {
#include <libavutil/tx.h>
}

namespace AudioLib {

namespace {

// One transform per size and thread: a context is not for concurrent use.
struct Transform
{
    AVTXContext* context = nullptr;
    av_tx_fn function = nullptr;
    std::vector<float> window;
    ~Transform() { av_tx_uninit(&context); }
};

Transform& transformFor(int size)
{
    thread_local std::map<int, Transform> transforms;
    Transform& t = transforms[size];
    if (!t.context) {
        const float scale = 1.0f;
        av_tx_init(&t.context, &t.function, AV_TX_FLOAT_FFT, 0, size, &scale, AV_TX_UNALIGNED);
        t.window.resize(size_t(size));
        for (int i = 0; i < size; ++i)
            t.window[size_t(i)] = float(0.5 * (1.0 - std::cos(2.0 * M_PI * i / (size - 1))));
    }
    return t;
}

} // namespace

void SpectrumAnalyzer::magnitudes(const float* frames, int channels, int size, float* out)
{
    Transform& t = transformFor(size);
    // Kept per thread, so that repeated calls allocate nothing.
    thread_local std::vector<AVComplexFloat> in;
    thread_local std::vector<AVComplexFloat> spectrum;
    in.resize(static_cast<size_t>(size));
    spectrum.resize(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += frames[i * channels + c];
        in[size_t(i)] = {sum / float(channels) * t.window[size_t(i)], 0.0f};
    }
    t.function(t.context, spectrum.data(), in.data(), sizeof(AVComplexFloat));
    // The Hann window sums to size / 2; a full-scale sine splits over two mirrored bins.
    const float scale = 4.0f / float(size);
    for (int k = 0; k < size / 2; ++k)
        out[k] = std::hypot(spectrum[size_t(k)].re, spectrum[size_t(k)].im) * scale;
}

} // namespace AudioLib
