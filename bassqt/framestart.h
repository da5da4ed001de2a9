#pragma once

#include <QByteArray>

namespace BASS {

// Where a stretch of MPEG audio or ADTS data has its first whole frame: a
// header whose fields are valid (not just its sync bits), followed one
// frame later by a header of the same stream.
class FrameStart
{
public:
    // The first frame's byte, or -1. `settled` tells how many leading bytes
    // certainly begin no frame; the bytes after them may, once more come.
    static int find(const QByteArray& data, int* settled);
    // The frame's length in bytes when a valid header begins at `at`, else
    // 0; `stream` gets the fields every frame of the stream repeats.
    static int frameLength(const QByteArray& data, int at, int* stream);
};

} // namespace BASS
