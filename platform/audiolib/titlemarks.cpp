/*
 * Numbers titles and queues their marks by byte or by frame. reachByte() moves marks from the
 * first queue to the second and takeBefore() empties that; both look only at the front, so they
 * rely on rising positions.
 */
#include "platform/audiolib/titlemarks.h"

namespace AudioLib {

// The caller holds m_mutex. After 4294967295 the counter wraps and goes on at 1.
DWORD TitleMarks::next()
{
    ++m_titles;
    if (m_titles == 0) // 0 stands for no title
        ++m_titles;
    return m_titles;
}

DWORD TitleMarks::markByte(qint64 byte)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DWORD title = next();
    m_bytes.push_back({byte, title});
    return title;
}

DWORD TitleMarks::markFrame(qint64 frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DWORD title = next();
    m_frames.push_back({frame, title});
    return title;
}

void TitleMarks::reachByte(qint64 byte, qint64 frame)
{
    if (byte < 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // With marks at bytes 100 and 900, reaching byte 500 moves only the first.
    while (!m_bytes.empty() && m_bytes.front().position <= byte) {
        m_frames.push_back({frame, m_bytes.front().title});
        m_bytes.pop_front();
    }
}

bool TitleMarks::takeBefore(qint64 end, qint64* frame, DWORD* title)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_frames.empty() || m_frames.front().position >= end)
        return false;
    *frame = m_frames.front().position;
    *title = m_frames.front().title;
    m_frames.pop_front();
    return true;
}

void TitleMarks::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_titles is kept, so later titles get new numbers.
    m_bytes.clear();
    m_frames.clear();
}

} // namespace AudioLib
