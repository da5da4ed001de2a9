/*
 * Reads a network address through FFmpeg's I/O layer as a forward-only stream of bytes. FFmpeg
 * polls interrupted() while it waits, which is how an abort or a passed deadline set on another
 * thread ends a blocked open() or read().
 */
#include "platform/audiolib/protocolbytesource.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace AudioLib {

namespace {
// http and tcp are listed because mmsh runs over http, which in turn runs over tcp.
const char* const kProtocols = "mmsh,mmst,http,tcp";
}

ProtocolByteSource::ProtocolByteSource(const QByteArray& url, const QByteArray& agent, int timeoutMs)
    : m_url(url)
    , m_agent(agent)
    , m_timeoutMs(timeoutMs)
{
}

ProtocolByteSource::~ProtocolByteSource()
{
    avio_closep(&m_io);
}

bool ProtocolByteSource::open()
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
    av_dict_set(&options, "user_agent", m_agent.constData(), 0);
    // FFmpeg takes microseconds: 5000 ms becomes 5000000. Without a positive timeout the option is
    // left out.
    if (m_timeoutMs > 0)
        av_dict_set_int(&options, "timeout", int64_t(m_timeoutMs) * 1000, 0);
    const AVIOInterruptCB interrupt {&ProtocolByteSource::interrupted, this};
    const int result = avio_open2(&m_io, m_url.constData(), AVIO_FLAG_READ, &interrupt, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    return result >= 0;
}

void ProtocolByteSource::setDeadline(Clock::time_point deadline)
{
    m_deadline = deadline.time_since_epoch().count();
}

void ProtocolByteSource::clearDeadline()
{
    m_deadline = 0;
}

int ProtocolByteSource::interrupted(void* self)
{
    auto* source = static_cast<ProtocolByteSource*>(self);
    const qint64 deadline = source->m_deadline;
    // The flag latches: clearDeadline() removes the deadline but not a timeout that has already
    // happened.
    if (deadline != 0 && Clock::now().time_since_epoch().count() > deadline)
        source->m_timedOut = true;
    return source->m_aborted || source->m_timedOut ? 1 : 0;
}

qint64 ProtocolByteSource::read(char* data, qint64 max)
{
    // Returns as soon as some bytes are there, so short counts are normal. The cap of 1 MiB keeps
    // the request within int.
    const int count = avio_read_partial(m_io, reinterpret_cast<unsigned char*>(data), int(qMin<qint64>(max, 1 << 20)));
    if (count == AVERROR_EOF || count == 0)
        return 0;
    if (count < 0)
        return -1;
    m_position += count;
    return count;
}

} // namespace AudioLib
