#pragma once

#include "platform/audiolib/bass.h"
#include "platform/audiolib/bytesource.h"

namespace AudioLib {

// The caller's file callbacks. The callbacks run on the thread that reads
// (creation, then decoding); close runs when the stream is released.
class UserFileByteSource : public ByteSource
{
public:
    UserFileByteSource(const BASS_FILEPROCS& procs, void* user);
    ~UserFileByteSource() override;

    qint64 read(char* data, qint64 max) override;
    bool isSeekable() const override;
    bool seek(qint64 position) override;
    qint64 position() const override { return m_position; }
    qint64 size() const override;

private:
    BASS_FILEPROCS m_procs;
    void* m_user;
    qint64 m_position = 0;
};

} // namespace AudioLib
