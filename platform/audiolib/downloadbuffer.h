#pragma once

#include "platform/audiolib/bytesource.h"

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace AudioLib {

// The bytes of a network stream between the download thread (writer) and
// the decoder (reader). The writer waits while the buffer holds its capacity;
// the reader waits for data until the download ends, an abort, or its
// deadline. Every member is guarded by m_mutex.
class DownloadBuffer : public ByteSource
{
public:
    using Clock = std::chrono::steady_clock;

    // The capacity is 4096 bytes at least, here and in setCapacity.
    explicit DownloadBuffer(qint64 capacity);

    // Download thread. False once aborted.
    bool write(const char* data, qint64 length);
    void finish();

    void setCapacity(qint64 capacity);
    qint64 capacity() const;
    // Reads that find no data wait at most until `deadline`; without one
    // they wait for data, the end or an abort.
    void setReadDeadline(Clock::time_point deadline);
    void clearReadDeadline();
    bool timedOut() const;
    // Waits until the buffer holds `bytes`, the download ended or the deadline passed.
    bool waitForFill(qint64 bytes, Clock::time_point deadline);

    // A copy of what is buffered once it holds `bytes` (or the download
    // ended or the deadline passed); nothing is consumed.
    QByteArray peek(qint64 bytes, Clock::time_point deadline);

    qint64 downloaded() const;
    qint64 consumed() const;
    qint64 buffered() const;
    bool finished() const;

    qint64 read(char* data, qint64 max) override;
    bool isSeekable() const override { return false; }
    bool seek(qint64) override { return false; }
    qint64 position() const override { return consumed(); }
    qint64 size() const override { return -1; }
    void abort() override;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_readable;
    std::condition_variable m_writable;
    QByteArray m_data;
    int m_readPos = 0;
    qint64 m_capacity;
    qint64 m_downloaded = 0;
    qint64 m_consumed = 0;
    bool m_finished = false;
    bool m_aborted = false;
    bool m_timedOut = false;
    bool m_hasDeadline = false;
    Clock::time_point m_deadline;
};

} // namespace AudioLib
