/*
 * Passes bytes through one array used as a sliding window: write() appends at its end, read()
 * copies from m_readPos and advances it, and a later write reclaims the space before m_readPos.
 * The reader sleeps on m_readable and the writer on m_writable, both with m_mutex. After finish()
 * the bytes still buffered can be read; after abort() a read fails even if bytes are left.
 */
#include "platform/audiolib/downloadbuffer.h"

#include <cstring>

namespace AudioLib {

namespace {

// The least a buffer holds: a few packets of any stream.
constexpr qint64 kMinimumCapacity = 4096;

} // namespace

DownloadBuffer::DownloadBuffer(qint64 capacity)
    : m_capacity(qMax(capacity, kMinimumCapacity))
{
}

bool DownloadBuffer::write(const char* data, qint64 length)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    qint64 done = 0;
    while (done < length) {
        // Any room at all ends the wait, so a large block goes in by parts: 10000 bytes into an
        // empty buffer of 4096 go in as 4096 first, and the rest as the reader makes room. False
        // can therefore come after a part was stored.
        m_writable.wait(lock, [this] { return m_aborted || m_data.size() - m_readPos < m_capacity; });
        if (m_aborted)
            return false;
        // Removing the read bytes moves the unread ones to the front. Waiting until the read part
        // is about half of the array keeps each move no larger than what was read since the last
        // one, give or take a byte.
        if (m_readPos > 0 && m_readPos >= m_data.size() / 2) {
            m_data.remove(0, m_readPos);
            m_readPos = 0;
        }
        const qint64 room = m_capacity - (m_data.size() - m_readPos);
        const qint64 take = qMin(room, length - done);
        m_data.append(data + done, int(take));
        m_downloaded += take;
        done += take;
        m_readable.notify_all();
    }
    return true;
}

void DownloadBuffer::finish()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished = true;
    m_readable.notify_all();
}

void DownloadBuffer::abort()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aborted = true;
    m_readable.notify_all();
    m_writable.notify_all();
}

void DownloadBuffer::setCapacity(qint64 capacity)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Lowering the capacity below what is buffered drops nothing; the writer waits until the
    // reader has brought it under the new figure.
    m_capacity = qMax(capacity, kMinimumCapacity);
    m_writable.notify_all();
}

qint64 DownloadBuffer::capacity() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_capacity;
}

void DownloadBuffer::setReadDeadline(Clock::time_point deadline)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hasDeadline = true;
    m_deadline = deadline;
}

void DownloadBuffer::clearReadDeadline()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hasDeadline = false;
}

bool DownloadBuffer::timedOut() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timedOut;
}

// True also when the download ended or was aborted with fewer bytes, so it does not promise that
// `bytes` are there; false means the deadline passed first.
bool DownloadBuffer::waitForFill(qint64 bytes, Clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_readable.wait_until(lock, deadline, [this, bytes] {
        // The writer stops at the capacity, so waiting for more than that could not succeed.
        return m_aborted || m_finished || m_data.size() - m_readPos >= qMin(bytes, m_capacity);
    });
}

QByteArray DownloadBuffer::peek(qint64 bytes, Clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_readable.wait_until(lock, deadline, [this, bytes] {
        return m_aborted || m_finished || m_data.size() - m_readPos >= qMin(bytes, m_capacity);
    });
    // Everything unread is copied, which may be more or less than `bytes`.
    return m_data.mid(m_readPos);
}

qint64 DownloadBuffer::downloaded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_downloaded;
}

qint64 DownloadBuffer::consumed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_consumed;
}

qint64 DownloadBuffer::buffered() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_data.size() - m_readPos;
}

bool DownloadBuffer::finished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}

qint64 DownloadBuffer::read(char* data, qint64 max)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto ready = [this] { return m_aborted || m_finished || m_readPos < m_data.size(); };
    if (m_hasDeadline) {
        // Bytes already buffered are delivered even past the deadline, as the condition is checked
        // before giving up. A timeout returns -1 to differ from the 0 of a normal end, and
        // m_timedOut then stays set, even after clearReadDeadline().
        if (!m_readable.wait_until(lock, m_deadline, ready)) {
            m_timedOut = true;
            return -1;
        }
    } else {
        m_readable.wait(lock, ready);
    }
    if (m_aborted)
        return -1;
    const qint64 count = qMin<qint64>(max, m_data.size() - m_readPos);
    if (count <= 0)
        return 0; // finished and drained
    std::memcpy(data, m_data.constData() + m_readPos, size_t(count));
    m_readPos += int(count);
    m_consumed += count;
    m_writable.notify_all();
    return count;
}

} // namespace AudioLib
