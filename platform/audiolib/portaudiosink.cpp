/*
 * Opens a float output stream of one or two channels and feeds it by blocking writes. open() has
 * to succeed before start(), stop() or write(), which use the stream unchecked; it also settles
 * the channel count and latency that the getters report.
 */
#include "platform/audiolib/portaudiosink.h"

#include "platform/audiolib/logcategories.h"

#include <portaudio.h>

namespace AudioLib {

namespace {
constexpr int kSinkPeriodMs = 20;
}

PortAudioSink::PortAudioSink(int paDevice, int rate)
    : m_paDevice(paDevice)
    , m_rate(rate)
{
}

PortAudioSink::~PortAudioSink()
{
    if (m_stream) {
        Pa_AbortStream(m_stream);
        Pa_CloseStream(m_stream);
    }
}

bool PortAudioSink::open()
{
    const PaDeviceInfo* device = Pa_GetDeviceInfo(m_paDevice);
    if (!device || device->maxOutputChannels < 1)
        return false;
    m_channels = qMin(2, device->maxOutputChannels);
    PaStreamParameters output {};
    output.device = m_paDevice;
    output.channelCount = m_channels;
    output.sampleFormat = paFloat32;
    output.suggestedLatency = device->defaultHighOutputLatency;
    const PaError error = Pa_OpenStream(&m_stream, nullptr, &output, m_rate, paFramesPerBufferUnspecified,
                                        paNoFlag, nullptr, nullptr);
    if (error != paNoError) {
        qCWarning(lcAudio) << "PortAudioSink::open" << Pa_GetErrorText(error);
        // Leaves the destructor nothing to abort or close after a failed open.
        m_stream = nullptr;
        return false;
    }
    // PortAudio reports seconds; 0.0256 becomes 25 ms, the fraction cut off.
    m_latencyMs = int(Pa_GetStreamInfo(m_stream)->outputLatency * 1000);
    return true;
}

bool PortAudioSink::start()
{
    return Pa_StartStream(m_stream) == paNoError;
}

void PortAudioSink::stop()
{
    // Waits until the pending buffers have played, unlike the abort in the destructor.
    Pa_StopStream(m_stream);
}

qint64 PortAudioSink::nextPeriod()
{
    // At 44100 Hz this is 882 frames. The product is taken in 64 bits before the division.
    return qint64(m_rate) * kSinkPeriodMs / 1000;
}

void PortAudioSink::write(const float* frames, qint64 count)
{
    Pa_WriteStream(m_stream, frames, static_cast<unsigned long>(count));
}

} // namespace AudioLib
