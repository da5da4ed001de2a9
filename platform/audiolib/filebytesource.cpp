/*
 * Reads one window of a file, with positions counted from the window's start. open() must succeed
 * first, since it settles the window's real length.
 */
#include "platform/audiolib/filebytesource.h"

#include <QFileInfo>

namespace AudioLib {

FileByteSource::FileByteSource(const QString& path, qint64 offset, qint64 length)
    : m_file(path)
    , m_offset(offset)
    , m_length(length)
{
}

bool FileByteSource::open()
{
    if (QFileInfo(m_file.fileName()).isDir() || !m_file.open(QIODevice::ReadOnly))
        return false;
    const qint64 available = m_file.size() - m_offset;
    if (available < 0)
        return false;
    // A length that is not positive or reaches past the end becomes what remains: offset 100 in a
    // 1000-byte file leaves 900.
    if (m_length <= 0 || m_length > available)
        m_length = available;
    return m_file.seek(m_offset);
}

qint64 FileByteSource::read(char* data, qint64 max)
{
    const qint64 left = m_length - position();
    if (left <= 0)
        return 0;
    // Nothing where the file had data: it was cut or cannot be read.
    const qint64 count = m_file.read(data, qMin(max, left));
    // Returning -1 keeps 0 free to mean the end of the window.
    return count == 0 ? -1 : count;
}

bool FileByteSource::seek(qint64 position)
{
    if (position < 0 || position > m_length)
        return false;
    return m_file.seek(m_offset + position);
}

qint64 FileByteSource::position() const
{
    return m_file.pos() - m_offset;
}

} // namespace AudioLib
