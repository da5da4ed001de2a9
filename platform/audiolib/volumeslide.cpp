/*
 * Computes the volume from the clock whenever it is asked, so no timer drives a slide. A slide is
 * a start value, a target, a start time and a length, all replaced together under the mutex.
 */
#include "platform/audiolib/volumeslide.h"

namespace AudioLib {

void VolumeSlide::set(float value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_from = m_to = value;
    m_sliding = false;
}

void VolumeSlide::slide(float target, int ms)
{
    const Clock::time_point now = Clock::now();
    // Read before the lock is taken, because valueAt() locks the same non-recursive mutex. A slide
    // begun during another starts from the volume reached so far.
    const float current = valueAt(now);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_from = current;
    m_to = target;
    m_start = now;
    m_length = std::chrono::milliseconds(ms);
    m_sliding = true;
}

float VolumeSlide::valueAt(Clock::time_point when) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_sliding || when >= m_start + m_length)
        return m_to;
    if (when <= m_start)
        return m_from;
    // From 1.0 to 0.2 over 1000 ms, 250 ms in: part is 0.25 and the volume 0.8.
    const double part = std::chrono::duration<double>(when - m_start) / std::chrono::duration<double>(m_length);
    return float(m_from + (m_to - m_from) * part);
}

bool VolumeSlide::isSliding() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sliding && Clock::now() < m_start + m_length;
}

bool VolumeSlide::takeFinished(Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_sliding || now < m_start + m_length)
        return false;
    m_sliding = false;
    m_from = m_to;
    return true;
}

} // namespace AudioLib
