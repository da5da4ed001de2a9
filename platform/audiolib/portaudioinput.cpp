/*
 * Opens a capture stream in two attempts, first at the requested rate and then at the device's
 * default, and reads it in blocking calls. rate() and channels() describe what was really opened,
 * so callers consult them after open() succeeds and before sizing buffers for read().
 */
#include "platform/audiolib/portaudioinput.h"

#include "platform/audiolib/logcategories.h"

#include <portaudio.h>

namespace AudioLib {

PortAudioInput::PortAudioInput(int paDevice)
    : m_paDevice(paDevice)
{
}

PortAudioInput::~PortAudioInput()
{
    if (m_stream) {
        Pa_AbortStream(m_stream);
        Pa_CloseStream(m_stream);
    }
}

int PortAudioInput::defaultRate(int paDevice)
{
    const PaDeviceInfo* device = Pa_GetDeviceInfo(paDevice);
    return device ? int(device->defaultSampleRate) : 0;
}

bool PortAudioInput::open(int rate, int channels)
{
    const PaDeviceInfo* device = Pa_GetDeviceInfo(m_paDevice);
    if (!device || device->maxInputChannels < 1)
        return false;
    // A count of 0 becomes 2, capped by the device: a mono microphone gets 1. Both attempts use
    // this count.
    const int own = qMin(channels > 0 ? channels : 2, device->maxInputChannels);
    if (rate > 0 && tryOpen(rate, own))
        return true;
    return tryOpen(defaultRate(m_paDevice), own);
}

bool PortAudioInput::tryOpen(int rate, int channels)
{
    PaStreamParameters input {};
    input.device = m_paDevice;
    input.channelCount = channels;
    input.sampleFormat = paFloat32;
    // The device pointer is used unchecked here because open() has already found the device.
    input.suggestedLatency = Pa_GetDeviceInfo(m_paDevice)->defaultHighInputLatency;
    if (Pa_IsFormatSupported(&input, nullptr, rate) != paFormatIsSupported)
        return false;
    // Passing no callback selects PortAudio's blocking mode, which Pa_ReadStream needs.
    PaError error = Pa_OpenStream(&m_stream, &input, nullptr, rate, paFramesPerBufferUnspecified, paNoFlag, nullptr,
                                  nullptr);
    if (error == paNoError)
        error = Pa_StartStream(m_stream);
    if (error != paNoError) {
        qCWarning(lcAudio) << "PortAudioInput::open" << Pa_GetErrorText(error);
        // A stream that opened but failed to start must be closed here. Clearing the pointer keeps
        // the destructor from closing it again.
        if (m_stream)
            Pa_CloseStream(m_stream);
        m_stream = nullptr;
        return false;
    }
    m_rate = rate;
    m_channels = channels;
    return true;
}

bool PortAudioInput::read(float* out, qint64 frames)
{
    const PaError error = Pa_ReadStream(m_stream, out, static_cast<unsigned long>(frames));
    // An overflow lost earlier samples; these ones are good.
    return error == paNoError || error == paInputOverflowed;
}

} // namespace AudioLib
