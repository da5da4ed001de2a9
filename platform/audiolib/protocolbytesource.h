#pragma once

#include "platform/audiolib/bytesource.h"

#include <QByteArray>
#include <atomic>
#include <chrono>

struct AVIOContext;

namespace AudioLib {

// The bytes of an address that FFmpeg's own network protocols fetch: the
// Windows Media streaming protocols behind "mms://" (mmsh, mmst). A
// whitelist keeps FFmpeg to those protocols. Read on one thread; abort() and
// the deadline are atomics.
class ProtocolByteSource : public ByteSource
{
public:
    using Clock = std::chrono::steady_clock;

    ProtocolByteSource(const QByteArray& url, const QByteArray& agent, int timeoutMs);
    ~ProtocolByteSource() override;

    bool open();
    // Until cleared, every wait for the network ends at `deadline`.
    void setDeadline(Clock::time_point deadline);
    void clearDeadline();
    bool timedOut() const { return m_timedOut; }

    qint64 read(char* data, qint64 max) override;
    bool isSeekable() const override { return false; }
    bool seek(qint64) override { return false; }
    qint64 position() const override { return m_position; }
    qint64 size() const override { return -1; }
    void abort() override { m_aborted = true; }

private:
    static int interrupted(void* self);

    const QByteArray m_url;
    const QByteArray m_agent;
    const int m_timeoutMs;
    AVIOContext* m_io = nullptr;
    std::atomic<bool> m_aborted {false};
    std::atomic<bool> m_timedOut {false};
    std::atomic<qint64> m_deadline {0}; // steady clock ticks; 0 = none
    std::atomic<qint64> m_position {0};
};

} // namespace AudioLib
