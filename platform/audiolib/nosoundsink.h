#pragma once

#include "platform/audiolib/outputsink.h"

#include <chrono>

namespace AudioLib {

// Device 0, "No sound": a clock that asks for the frames of the time that
// passed, so channels play in real time without any sound server.
class NoSoundSink : public OutputSink
{
public:
    explicit NoSoundSink(int rate);

    int rate() const override { return m_rate; }
    int channels() const override { return 2; }
    int latencyMs() const override { return 0; }
    bool isAudible() const override { return false; }
    bool start() override;
    void stop() override {}
    qint64 nextPeriod() override;
    void write(const float*, qint64) override {}

private:
    using Clock = std::chrono::steady_clock;

    const int m_rate;
    Clock::time_point m_last;
    double m_carry = 0.0;
};

} // namespace AudioLib
