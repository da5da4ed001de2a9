#pragma once

#include "platform/audiolib/outputsink.h"

namespace AudioLib {

// A real output device through PortAudio's blocking writes, which pace the
// output thread. PortAudio is initialised by DeviceList before this opens.
class PortAudioSink : public OutputSink
{
public:
    PortAudioSink(int paDevice, int rate);
    ~PortAudioSink() override;

    bool open();

    int rate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    int latencyMs() const override { return m_latencyMs; }
    bool isAudible() const override { return true; }
    bool start() override;
    void stop() override;
    qint64 nextPeriod() override;
    void write(const float* frames, qint64 count) override;

private:
    const int m_paDevice;
    const int m_rate;
    int m_channels = 2;
    int m_latencyMs = 0;
    void* m_stream = nullptr;
};

} // namespace AudioLib
