#pragma once

#include <QtGlobal>

namespace AudioLib {

// Where a decoder reads its encoded bytes from: a file, memory, the caller's
// file callbacks or a network download. Read by one thread at a time (the
// creating thread, then the channel's decoding thread); abort() may come
// from any thread.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    // Up to `max` bytes; 0 at the end, -1 on failure or abort.
    virtual qint64 read(char* data, qint64 max) = 0;
    virtual bool isSeekable() const = 0;
    virtual bool seek(qint64 position) = 0;
    virtual qint64 position() const = 0;
    // -1 while unknown.
    virtual qint64 size() const = 0;
    // Wakes a read that waits for data; later reads fail.
    virtual void abort() {}
};

} // namespace AudioLib
