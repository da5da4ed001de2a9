#pragma once

#include "platform/audiolib/bass.h"

#include <QtGlobal>

namespace AudioLib {

// Where a channel's samples come from: a decoder (file, memory, caller's
// file callbacks, network) or the caller's stream callback. Samples are
// interleaved floats at the source's own rate and channel count.
//
// pull() runs on the output thread and never waits; read() runs on the
// thread of a decoding channel's caller and may wait. The owner calls them
// from one thread at a time; the other calls may come from any thread.
class StreamSource
{
public:
    virtual ~StreamSource() = default;

    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    virtual DWORD channelType() const = 0;
    virtual DWORD sourceResolution() const { return 0; }

    // Before playback starts: begin decoding ahead. A network source returns
    // at once and reports ready() when its first fill is there; the others
    // wait for it here.
    virtual void prepare() {}
    // The output takes no frames before this holds.
    virtual bool ready() const { return true; }
    virtual qint64 pull(float* out, qint64 frames) = 0;
    // No more frames will come from pull().
    virtual bool ended() const = 0;
    // A network source may run dry and stall; the others never do.
    virtual bool canStall() const { return false; }
    virtual qint64 bufferedFrames() const { return 0; }

    virtual qint64 read(float* out, qint64 frames) = 0;
    virtual bool readEnded() const = 0;
    // A read that ended because the input failed, not at its end.
    virtual bool readFailed() const { return false; }

    virtual qint64 lengthFrames() const { return -1; }
    // Sets the position of the next frame; false when the source cannot seek.
    virtual bool seek(qint64 frame) = 0;
    // -1 with `error` set when the source has no such position.
    virtual qint64 filePosition(DWORD mode, int* error) const = 0;
    // The earliest new title whose sound begins before frame `end`, with
    // that frame and the title's number; false when none does.
    virtual bool takeTitleMark(qint64 /*end*/, qint64* /*frame*/, DWORD* /*title*/) { return false; }
    // Stops decoding and downloading without waiting.
    virtual void shutdown() {}
    // Waits for the source's threads after shutdown(); never from one of them.
    virtual void join() {}
};

} // namespace AudioLib
