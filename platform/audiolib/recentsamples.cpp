/*
 * Keeps a fixed ring of interleaved frames in which new ones overwrite the oldest. append() and
 * latest() both copy in at most two pieces around the wrap, and the zero-filled buffer supplies
 * silence until enough has been appended.
 */
#include "platform/audiolib/recentsamples.h"

#include <algorithm>
#include <cstring>

namespace AudioLib {

RecentSamples::RecentSamples(int channels, qint64 capacityFrames)
    : m_channels(channels)
    , m_capacity(capacityFrames)
    , m_data(size_t(channels * capacityFrames), 0.0f)
{
}

void RecentSamples::append(const float* frames, qint64 count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the last m_capacity frames could survive: with room for 4 and 6 given, the first 2 are
    // skipped.
    if (count > m_capacity) {
        frames += (count - m_capacity) * m_channels;
        count = m_capacity;
    }
    while (count > 0) {
        // With capacity 8, m_write 6 and 5 frames, this copies 2, then 3 from index 0, leaving
        // m_write at 3.
        const qint64 take = qMin(count, m_capacity - m_write);
        std::memcpy(m_data.data() + m_write * m_channels, frames, size_t(take * m_channels) * sizeof(float));
        m_write = (m_write + take) % m_capacity;
        frames += take * m_channels;
        count -= take;
    }
}

void RecentSamples::latest(float* out, qint64 count) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 padding = qMax<qint64>(0, count - m_capacity);
    std::fill(out, out + padding * m_channels, 0.0f);
    out += padding * m_channels;
    count -= padding;
    // Adding the capacity keeps the remainder from going negative: (3 - 5 + 8) % 8 starts at 6.
    qint64 from = (m_write - count + m_capacity) % m_capacity;
    while (count > 0) {
        const qint64 take = qMin(count, m_capacity - from);
        std::memcpy(out, m_data.data() + from * m_channels, size_t(take * m_channels) * sizeof(float));
        from = (from + take) % m_capacity;
        out += take * m_channels;
        count -= take;
    }
}

void RecentSamples::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_write may stay where it is, since in an all-zero ring every start reads the same.
    std::fill(m_data.begin(), m_data.end(), 0.0f);
}

} // namespace AudioLib
