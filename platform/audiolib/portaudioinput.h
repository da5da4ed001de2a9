#pragma once

#include <QtGlobal>

namespace AudioLib {

// A sound-card input through PortAudio's blocking reads, in float samples.
// It opens at the rate and channel count asked for when the device takes
// them, else at the device's own rate and as many channels as it has.
// PortAudio is initialised by DeviceList before this opens. One thread reads.
class PortAudioInput
{
public:
    explicit PortAudioInput(int paDevice);
    ~PortAudioInput();
    PortAudioInput(const PortAudioInput&) = delete;
    PortAudioInput& operator=(const PortAudioInput&) = delete;

    // A rate or channel count of 0 asks for the device's own.
    bool open(int rate, int channels);
    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    // A device's own rate; 0 for no device.
    static int defaultRate(int paDevice);
    // Waits for `frames` frames; false when the device failed.
    bool read(float* out, qint64 frames);

private:
    bool tryOpen(int rate, int channels);

    const int m_paDevice;
    int m_rate = 0;
    int m_channels = 0;
    void* m_stream = nullptr;
};

} // namespace AudioLib
