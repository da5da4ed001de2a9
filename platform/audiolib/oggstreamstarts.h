#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace AudioLib {

// Where the logical streams of a chained Ogg download begin (each song of
// an Ogg station is one): the byte of each first page. A server that tells
// a song's title in its ICY metadata does so at its next metadata block,
// up to one interval after the song's first page; the title belongs there.
// Threads: the download thread's alone.
class OggStreamStarts
{
public:
    // The next bytes of the download.
    void scan(const char* data, int size);
    // The byte where the latest stream began at or before `byte`, if within
    // `reach` bytes of it; else `byte`.
    qint64 titleByte(qint64 byte, qint64 reach) const;

private:
    QByteArray m_tail; // the last bytes scanned, for a page header cut in two
    qint64 m_scanned = 0;
    qint64 m_latestStart = -1;
};

} // namespace AudioLib
