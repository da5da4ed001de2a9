#pragma once

#include <chrono>
#include <mutex>

namespace AudioLib {

// A channel's volume and its slide, which runs in wall-clock time. Set and
// read from any thread; guarded by m_mutex.
class VolumeSlide
{
public:
    using Clock = std::chrono::steady_clock;

    void set(float value);
    void slide(float target, int ms);
    float value() const { return valueAt(Clock::now()); }
    float valueAt(Clock::time_point when) const;
    bool isSliding() const;
    // True once, the first time it is asked after a slide reached its target.
    bool takeFinished(Clock::time_point now);

private:
    mutable std::mutex m_mutex;
    float m_from = 1.0f;
    float m_to = 1.0f;
    Clock::time_point m_start;
    Clock::duration m_length {0};
    bool m_sliding = false;
};

} // namespace AudioLib
