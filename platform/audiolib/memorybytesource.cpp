/*
 * Reads from memory it does not own, moving a position that stays between 0 and the length.
 */
#include "platform/audiolib/memorybytesource.h"

#include <cstring>

namespace AudioLib {

MemoryByteSource::MemoryByteSource(const void* data, qint64 length)
    : m_data(static_cast<const char*>(data))
    , m_length(length)
{
}

qint64 MemoryByteSource::read(char* data, qint64 max)
{
    const qint64 count = qMin(max, m_length - m_position);
    if (count <= 0)
        return 0;
    std::memcpy(data, m_data + m_position, size_t(count));
    m_position += count;
    return count;
}

bool MemoryByteSource::seek(qint64 position)
{
    // The end itself is a valid position; a read there returns 0.
    if (position < 0 || position > m_length)
        return false;
    m_position = position;
    return true;
}

} // namespace AudioLib
