/*
 * Converts interleaved float frames with libswresample and queues the result in m_ready. A caller
 * asks inputFor() how much to feed, feeds it, then takes up to what it needs; the rest stays at
 * the front for the next take().
 */
#include "platform/audiolib/mixresampler.h"

#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace AudioLib {

MixResampler::MixResampler(int inRate, int inChannels, int outRate, int outChannels)
    : m_inRate(inRate)
    , m_outRate(outRate)
    , m_outChannels(outChannels)
{
    AVChannelLayout in;
    AVChannelLayout out;
    av_channel_layout_default(&in, inChannels);
    av_channel_layout_default(&out, outChannels);
    swr_alloc_set_opts2(&m_swr, &out, AV_SAMPLE_FMT_FLT, outRate, &in, AV_SAMPLE_FMT_FLT, inRate, 0, nullptr);
    swr_init(m_swr);
}

MixResampler::~MixResampler()
{
    swr_free(&m_swr);
}

qint64 MixResampler::inputFor(qint64 outFrames) const
{
    // Rounds up so as not to ask for too little: 512 frames at 48000 Hz from 44100 Hz are 470.4,
    // so 471.
    return (outFrames * m_inRate + m_outRate - 1) / m_outRate;
}

qint64 MixResampler::available() const
{
    return qint64(m_ready.size()) / m_outChannels;
}

void MixResampler::feed(const float* frames, qint64 count)
{
    // This is an upper bound that includes what the resampler holds back. The queue grows by that
    // much and is then cut to the frames really made, none if the conversion fails.
    const int capacity = swr_get_out_samples(m_swr, int(count));
    if (capacity <= 0)
        return;
    const size_t start = m_ready.size();
    m_ready.resize(start + size_t(capacity * m_outChannels));
    auto* out = reinterpret_cast<uint8_t*>(m_ready.data() + start);
    const auto* in = reinterpret_cast<const uint8_t*>(frames);
    const int made = swr_convert(m_swr, &out, capacity, &in, int(count));
    m_ready.resize(start + size_t(qMax(made, 0) * m_outChannels));
}

qint64 MixResampler::take(float* out, qint64 count)
{
    const qint64 taken = qMin(count, available());
    std::memcpy(out, m_ready.data(), size_t(taken * m_outChannels) * sizeof(float));
    m_ready.erase(m_ready.begin(), m_ready.begin() + long(taken * m_outChannels));
    return taken;
}

} // namespace AudioLib
