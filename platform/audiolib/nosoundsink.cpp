/*
 * Paces a silent device by the steady clock: sleeps until 20 ms after the last period, then asks
 * for the frames of the time that really passed.
 */
#include "platform/audiolib/nosoundsink.h"

#include <thread>

namespace AudioLib {

namespace {
constexpr auto kPeriod = std::chrono::milliseconds(20);
}

NoSoundSink::NoSoundSink(int rate)
    : m_rate(rate)
{
}

bool NoSoundSink::start()
{
    m_last = Clock::now();
    m_carry = 0.0;
    return true;
}

qint64 NoSoundSink::nextPeriod()
{
    std::this_thread::sleep_until(m_last + kPeriod);
    const Clock::time_point now = Clock::now();
    const double frames = std::chrono::duration<double>(now - m_last).count() * m_rate + m_carry;
    m_last = now;
    const auto whole = qint64(frames);
    // At 44100 Hz, 20.01 ms make 882.441 frames: 882 now, 0.441 next time.
    m_carry = frames - double(whole);
    return whole;
}

} // namespace AudioLib
