/*
 * Passes interleaved frames from a producer that may block to a consumer that takes what is there
 * without waiting for data. m_read and m_count define the filled part, and one mutex and one
 * condition variable serve all waits. A generation number ties the producer's work to the current
 * content: clear() raises it, so frames and end marks made for the old content are refused.
 * close() releases every wait for good.
 */
#include "platform/audiolib/samplering.h"

#include <algorithm>
#include <cstring>

namespace AudioLib {

SampleRing::SampleRing(int channels, qint64 capacityFrames)
    : m_channels(channels)
    , m_capacity(capacityFrames)
    , m_data(size_t(channels * capacityFrames))
{
}

int SampleRing::generation() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_generation;
}

// The caller passes the generation it read before producing the frames. False means the rest was
// dropped, though earlier pieces may already have gone in.
bool SampleRing::push(const float* frames, qint64 count, int generation)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (count > 0) {
        const auto ready = [&] { return m_closed || m_generation != generation || m_count < m_capacity; };
        if (!ready()) {
            // One free frame is enough to go on, as push() copies in pieces.
            m_roomWanted = 1;
            m_changed.wait(lock, ready);
            m_roomWanted = 0;
        }
        if (m_closed || m_generation != generation)
            return false;
        const qint64 write = (m_read + m_count) % m_capacity;
        // Limited by the input, the free room and the distance to the buffer's end. With capacity
        // 8, m_read 6 and m_count 1, writing starts at 7, so one frame fits before the wrap to 0.
        const qint64 take = std::min({count, m_capacity - m_count, m_capacity - write});
        std::memcpy(m_data.data() + write * m_channels, frames, size_t(take * m_channels) * sizeof(float));
        m_count += take;
        frames += take * m_channels;
        count -= take;
        m_changed.notify_all();
    }
    return true;
}

void SampleRing::markEnded(int generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A late end mark from before a clear() must not end the new content.
    if (generation == m_generation)
        m_ended = true;
    m_changed.notify_all();
}

qint64 SampleRing::pull(float* out, qint64 count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    qint64 done = 0;
    // Stops short when the ring runs dry; the rest of `out` is left untouched and the return value
    // tells how much is valid.
    while (done < count && m_count > 0) {
        const qint64 take = std::min({count - done, m_count, m_capacity - m_read});
        std::memcpy(out + done * m_channels, m_data.data() + m_read * m_channels, size_t(take * m_channels) * sizeof(float));
        m_read = (m_read + take) % m_capacity;
        m_count -= take;
        done += take;
    }
    // Wakes the producer only when its wanted room exists, not on every small pull. The single
    // field serves one waiting thread at a time; 0 means nobody waits.
    if (m_roomWanted > 0 && m_capacity - m_count >= m_roomWanted)
        m_changed.notify_all();
    return done;
}

qint64 SampleRing::buffered() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

bool SampleRing::ended() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The end counts here once the buffered frames are drained, whereas reachedEnd() is true as
    // soon as the producer has marked it.
    return m_ended && m_count == 0;
}

bool SampleRing::reachedEnd() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ended;
}

bool SampleRing::isFull() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count >= m_capacity;
}

void SampleRing::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_read = 0;
    m_count = 0;
    m_ended = false;
    // Makes a push() blocked on the old content return false instead of writing stale frames into
    // the emptied ring.
    ++m_generation;
    m_changed.notify_all();
}

void SampleRing::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

qint64 SampleRing::room() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_capacity - m_count;
}

void SampleRing::waitForFill(int ms) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Gives up after `ms`; a full ring, an end mark or close() ends the wait sooner.
    m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                       [this] { return m_closed || m_ended || m_count >= m_capacity; });
}

qint64 SampleRing::waitForRoom(qint64 frames)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const int generation = m_generation;
    // A wish above the capacity could never be met and would wait forever, so 5000 frames in a
    // ring of 4096 waits for 4096.
    const qint64 wanted = qBound<qint64>(1, frames, m_capacity);
    const auto ready = [&] {
        // After the end mark, free room alone does not wake the producer; it sleeps until clear()
        // or close().
        return m_closed || m_generation != generation || (!m_ended && m_capacity - m_count >= wanted);
    };
    if (!ready()) {
        m_roomWanted = wanted;
        m_changed.wait(lock, ready);
        m_roomWanted = 0;
    }
    // Can be less than was asked for when close() or clear() ended the wait, so the caller has to
    // check its state again.
    return m_capacity - m_count;
}

} // namespace AudioLib
