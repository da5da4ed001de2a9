/*
 * Reads through the caller's callbacks, tracks the position by the bytes they deliver, and calls
 * close on destruction.
 */
#include "platform/audiolib/userfilebytesource.h"

namespace AudioLib {

UserFileByteSource::UserFileByteSource(const BASS_FILEPROCS& procs, void* user)
    : m_procs(procs)
    , m_user(user)
{
}

UserFileByteSource::~UserFileByteSource()
{
    if (m_procs.close)
        m_procs.close(m_user);
}

qint64 UserFileByteSource::read(char* data, qint64 max)
{
    // The callback counts in DWORD, so one read is capped at 2147483647 bytes.
    const DWORD count = m_procs.read(data, DWORD(qMin<qint64>(max, 0x7fffffff)), m_user);
    if (count == DWORD(-1))
        return -1;
    m_position += count;
    return count;
}

bool UserFileByteSource::isSeekable() const
{
    // An unknown or zero length makes size() -1, which rules out seeking.
    return m_procs.seek != nullptr && size() > 0;
}

bool UserFileByteSource::seek(qint64 position)
{
    if (!m_procs.seek || !m_procs.seek(QWORD(position), m_user))
        return false;
    // Moved only after the callback succeeded, so a refused seek keeps the old position.
    m_position = position;
    return true;
}

qint64 UserFileByteSource::size() const
{
    if (!m_procs.length)
        return -1;
    const QWORD length = m_procs.length(m_user);
    return length ? qint64(length) : -1;
}

} // namespace AudioLib
