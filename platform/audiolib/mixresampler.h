#pragma once

#include <QtGlobal>
#include <vector>

struct SwrContext;

namespace AudioLib {

// Brings one channel's float frames to the device's rate and channel count
// for mixing, keeping what is left over for the next period. Output thread only.
class MixResampler
{
public:
    MixResampler(int inRate, int inChannels, int outRate, int outChannels);
    ~MixResampler();
    MixResampler(const MixResampler&) = delete;
    MixResampler& operator=(const MixResampler&) = delete;

    // Input frames that give about `outFrames` more output frames.
    qint64 inputFor(qint64 outFrames) const;
    qint64 available() const;
    void feed(const float* frames, qint64 count);
    // Takes up to `count` frames.
    qint64 take(float* out, qint64 count);

private:
    SwrContext* m_swr = nullptr;
    const int m_inRate;
    const int m_outRate;
    const int m_outChannels;
    std::vector<float> m_ready;
};

} // namespace AudioLib
