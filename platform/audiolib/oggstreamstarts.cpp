/*
 * Remembers where the latest first page began in a download fed piece by piece, so that a title's
 * byte can be moved back to it.
 */
#include "platform/audiolib/oggstreamstarts.h"

namespace AudioLib {

namespace {

// "OggS", the version 0 and the header type, whose bit 2 marks a first page.
constexpr int kHeaderBytes = 6;
constexpr char kFirstPage = 0x02;

} // namespace

void OggStreamStarts::scan(const char* data, int size)
{
    const QByteArray bytes = m_tail + QByteArray::fromRawData(data, size);
    const qint64 origin = m_scanned - m_tail.size();
    for (int at = bytes.indexOf("OggS"); at >= 0 && at + kHeaderBytes <= bytes.size();
         at = bytes.indexOf("OggS", at + 1)) {
        if (bytes.at(at + 4) == 0 && (bytes.at(at + 5) & kFirstPage))
            m_latestStart = origin + at;
    }
    m_scanned += size;
    // Five bytes cannot hold the six-byte header, so no page is found twice, yet one cut between
    // two calls is completed.
    m_tail = bytes.right(kHeaderBytes - 1);
}

qint64 OggStreamStarts::titleByte(qint64 byte, qint64 reach) const
{
    return m_latestStart >= 0 && m_latestStart <= byte && byte - m_latestStart <= reach ? m_latestStart : byte;
}

} // namespace AudioLib
