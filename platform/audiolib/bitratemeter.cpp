/*
 * Turns stream bytes into bitrate figures in three states: bytes are stored, then parsed and
 * counted, then ignored. start() leaves the first state, running the stored bytes through the same
 * parse() that later serves feed(). parse() hands each frame's size to count(), which adds up
 * bytes and seconds and calls the listener at set lengths. finish() gives the last figure, and it
 * also ends a stream whose frames cannot be timed.
 */
#include "platform/audiolib/bitratemeter.h"

#include <QtGlobal>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace AudioLib {

namespace {

constexpr int kKeptBytes = 512 * 1024; // more than a server's burst
// Measured lengths at which a figure is due, in rising order; the last one ends the measuring.
constexpr double kFigureSeconds[] = {2.0, 8.0};
constexpr int kFigures = int(sizeof kFigureSeconds / sizeof kFigureSeconds[0]);
constexpr int kBlindFrameLimit = 16; // frames without a duration before the parser counts as unable

} // namespace

BitrateMeter::BitrateMeter(Listener listener)
    : m_listener(std::move(listener))
{
}

BitrateMeter::~BitrateMeter()
{
    release();
}

void BitrateMeter::start(int codecId, int fallbackKbps)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Takes effect once: a second start, or one after stop(), changes nothing.
    if (m_state != State::Keeping)
        return;
    m_fallbackKbps = fallbackKbps;
    m_parser = av_parser_init(codecId);
    // No codec in the context: the parsers then report each frame's duration and rate.
    m_context = m_parser ? avcodec_alloc_context3(nullptr) : nullptr;
    // Null for a missing parser as well as for a failed allocation; release() copes with either.
    if (!m_context) {
        finish(fallbackKbps);
        return;
    }
    m_state = State::Measuring;
    // parse() may end in release(), which clears m_kept, so the bytes are read through a second
    // reference.
    const QByteArray kept = m_kept;
    m_kept.clear();
    parse(kept.constData(), kept.size());
}

void BitrateMeter::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = State::Done;
    release();
}

void BitrateMeter::feed(const char* data, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Bytes beyond the limit of 524288 are dropped: with 524000 kept, a block of 1000 adds 288.
    if (m_state == State::Keeping)
        m_kept.append(data, qMin(length, kKeptBytes - m_kept.size()));
    else if (m_state == State::Measuring)
        parse(data, length);
}

void BitrateMeter::parse(const char* data, int length)
{
    m_padded.resize(length + AV_INPUT_BUFFER_PADDING_SIZE);
    std::memcpy(m_padded.data(), data, size_t(length));
    std::memset(m_padded.data() + length, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    const auto* in = reinterpret_cast<const uint8_t*>(m_padded.constData());
    // The state is tested on each round because count() may finish the measuring, which frees the
    // parser and the buffer that `in` points into.
    while (length > 0 && m_state == State::Measuring) {
        uint8_t* frame = nullptr;
        int frameBytes = 0;
        const int used = av_parser_parse2(m_parser, m_context, &frame, &frameBytes, in, length, AV_NOPTS_VALUE,
                                          AV_NOPTS_VALUE, 0);
        // No bytes used and no frame returned means no progress, so going on would loop forever.
        if (used <= 0 && frameBytes <= 0)
            break;
        in += qMax(used, 0);
        length -= qMax(used, 0);
        if (frameBytes > 0)
            count(frameBytes);
    }
}

void BitrateMeter::count(int frameBytes)
{
    // Frames without a duration or rate add neither bytes nor time. Their count is not reset by
    // good frames in between.
    if (m_parser->duration <= 0 || m_context->sample_rate <= 0) {
        if (++m_blindFrames >= kBlindFrameLimit)
            finish(m_fallbackKbps);
        return;
    }
    m_bytes += frameBytes;
    // The duration is in samples: 1152 at 44100 Hz add about 0.026 seconds.
    m_seconds += double(m_parser->duration) / m_context->sample_rate;
    if (m_seconds < kFigureSeconds[m_figures])
        return;
    // 32000 bytes over 2 seconds give 128 kbps. The sums are not reset, so the later figure covers
    // the stream from its start.
    const int kbps = qRound(double(m_bytes) * 8 / m_seconds / 1000);
    if (++m_figures == kFigures) {
        finish(kbps);
        return;
    }
    m_listener(kbps);
}

// Runs with m_mutex held, so the listener must not call back into this meter.
void BitrateMeter::finish(int kbps)
{
    m_state = State::Done;
    release();
    m_listener(kbps);
}

// May run more than once, as after finish() and again in the destructor. av_parser_close() leaves
// the pointer as it was, so it is set to null by hand.
void BitrateMeter::release()
{
    av_parser_close(m_parser);
    m_parser = nullptr;
    avcodec_free_context(&m_context);
    m_kept.clear();
    m_padded.clear();
}

} // namespace AudioLib
