#pragma once

#include "platform/audiolib/bytesource.h"

#include <QFile>

namespace AudioLib {

// A window [offset, offset + length) of a local file; length 0 means to the end.
class FileByteSource : public ByteSource
{
public:
    FileByteSource(const QString& path, qint64 offset, qint64 length);

    bool open();

    qint64 read(char* data, qint64 max) override;
    bool isSeekable() const override { return true; }
    bool seek(qint64 position) override;
    qint64 position() const override;
    qint64 size() const override { return m_length; }

private:
    QFile m_file;
    qint64 m_offset;
    qint64 m_length;
};

} // namespace AudioLib
