#pragma once

#include "platform/audiolib/bass.h"

#include <QtGlobal>
#include <deque>
#include <mutex>

namespace AudioLib {

// Where the sound of each new title of a stream begins, numbered from 1 in
// the order the titles were found. A title found in the download (ICY
// metadata) runs ahead of its sound by all that is buffered: it is marked at
// its byte of the encoded stream, which becomes a frame when the decoder
// reaches that byte. A title the decoder finds (the next part of a chained
// Ogg stream) is marked at its frame at once. The output side takes each
// mark when it plays up to it.
// Threads: the download thread marks bytes, the decoding thread reaches
// bytes and marks frames, the output thread takes marks; all under m_mutex.
class TitleMarks
{
public:
    // The new title's number.
    DWORD markByte(qint64 byte);
    DWORD markFrame(qint64 frame);
    // The decoder is about to decode the bytes from `byte` into the frames
    // from `frame`: titles marked at or before that byte begin there.
    void reachByte(qint64 byte, qint64 frame);
    // The earliest title whose sound begins before `end` (one that began
    // earlier is due at once); false when none is.
    bool takeBefore(qint64 end, qint64* frame, DWORD* title);
    // After a seek no mark holds any more.
    void clear();

private:
    struct Mark
    {
        qint64 position;
        DWORD title;
    };

    DWORD next();

    std::mutex m_mutex;
    DWORD m_titles = 0;
    std::deque<Mark> m_bytes;
    std::deque<Mark> m_frames;
};

} // namespace AudioLib
