#pragma once

#include "platform/audiolib/bytesource.h"

namespace AudioLib {

// A file image in the caller's memory, which must stay valid while the stream lives.
class MemoryByteSource : public ByteSource
{
public:
    MemoryByteSource(const void* data, qint64 length);

    qint64 read(char* data, qint64 max) override;
    bool isSeekable() const override { return true; }
    bool seek(qint64 position) override;
    qint64 position() const override { return m_position; }
    qint64 size() const override { return m_length; }

private:
    const char* m_data;
    qint64 m_length;
    qint64 m_position = 0;
};

} // namespace AudioLib
