#include "platform/audiolib/decodedstream.h"

#include "platform/audiolib/bytesource.h"
#include "platform/audiolib/cpumeter.h"
#include "platform/audiolib/decoder.h"
#include "platform/audiolib/networkstream.h"
#include "platform/audiolib/samplering.h"
#include "platform/audiolib/titlemarks.h"

#include <chrono>
#include <vector>

namespace AudioLib {

namespace {
constexpr int kAheadMs = 500; // decoded ahead of the output
constexpr qint64 kChunkFrames = 2048;
constexpr int kFileFillWaitMs = 2000;
constexpr int kNetworkFillWaitMs = 300;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

DecodedStream::DecodedStream(std::unique_ptr<Decoder> decoder, std::shared_ptr<ByteSource> source,
                             std::shared_ptr<NetworkStream> network, std::shared_ptr<TitleMarks> marks)
    : m_decoder(std::move(decoder))
    , m_source(std::move(source))
    , m_network(std::move(network))
    , m_marks(std::move(marks))
    , m_ring(std::make_unique<SampleRing>(m_decoder->channels(), qint64(m_decoder->sampleRate()) * kAheadMs / 1000))
{
}

DecodedStream::~DecodedStream()
{
    shutdown();
    join();
}

int DecodedStream::sampleRate() const
{
    return m_decoder->sampleRate();
}

int DecodedStream::channels() const
{
    return m_decoder->channels();
}

DWORD DecodedStream::channelType() const
{
    return m_decoder->channelType();
}

DWORD DecodedStream::sourceResolution() const
{
    return m_decoder->sourceResolution();
}

void DecodedStream::prepare()
{
    {
        std::lock_guard<std::mutex> lock(m_threadMutex);
        if (!m_thread.joinable() && !m_stop)
            m_thread = std::thread([this] { decodeAhead(); });
    }
    if (!m_network) {
        m_ring->waitForFill(kFileFillWaitMs);
        return;
    }
    m_readyByMs = nowMs() + kNetworkFillWaitMs;
    m_ready = false;
    // Not before the start: the wait for the buffer's fill needs the burst
    // that the server sent on connect at once, not a gathering later.
    m_network->allowGathering();
}

// Once ready, a stream stays so: a later shortage is a stall.
bool DecodedStream::ready() const
{
    if (!m_ready && (m_ring->isFull() || m_ring->reachedEnd() || m_stop || nowMs() >= m_readyByMs))
        m_ready = true;
    return m_ready;
}

// Fills the ring, then sleeps until half of it has played. The output takes
// frames while a refill decodes, so the refill goes on until the ring is
// full: one left short would hold up prepare() until its time-out.
void DecodedStream::decodeAhead()
{
    std::vector<float> chunk(size_t(kChunkFrames * m_decoder->channels()));
    const qint64 refill = qMax<qint64>(1, qint64(m_decoder->sampleRate()) * kAheadMs / 1000 / 2);
    while (!m_stop) {
        qint64 room = m_ring->waitForRoom(refill);
        CpuMeter::Measure measure;
        for (; !m_stop && room > 0; room = m_ring->room()) {
            int generation;
            qint64 count;
            bool end;
            {
                std::lock_guard<std::mutex> lock(m_decoderMutex);
                generation = m_ring->generation();
                count = m_decoder->decode(chunk.data(), qMin(room, kChunkFrames));
                end = m_decoder->atEnd();
            }
            if (count > 0)
                m_ring->push(chunk.data(), count, generation);
            if (end) {
                m_ring->markEnded(generation);
                break;
            }
        }
    }
}

qint64 DecodedStream::pull(float* out, qint64 frames)
{
    return m_ring->pull(out, frames);
}

bool DecodedStream::ended() const
{
    return m_ring->ended();
}

qint64 DecodedStream::bufferedFrames() const
{
    return m_ring->buffered();
}

qint64 DecodedStream::read(float* out, qint64 frames)
{
    std::lock_guard<std::mutex> lock(m_decoderMutex);
    return m_decoder->decode(out, frames);
}

bool DecodedStream::readEnded() const
{
    std::lock_guard<std::mutex> lock(m_decoderMutex);
    return m_decoder->atEnd();
}

bool DecodedStream::readFailed() const
{
    std::lock_guard<std::mutex> lock(m_decoderMutex);
    return m_decoder->readFailed();
}

qint64 DecodedStream::lengthFrames() const
{
    if (m_network)
        return -1;
    std::lock_guard<std::mutex> lock(m_decoderMutex);
    return m_decoder->lengthFrames();
}

bool DecodedStream::seek(qint64 frame)
{
    if (m_network)
        return false;
    std::lock_guard<std::mutex> lock(m_decoderMutex);
    if (!m_decoder->seek(frame))
        return false;
    m_ring->clear();
    m_marks->clear();
    return true;
}

// What the decoder read ahead to open the stream and to demux its packets
// is still unplayed: a network stream counts it as buffered rather than
// played, but never claims more than the buffer's size.
qint64 DecodedStream::filePosition(DWORD mode, int* error) const
{
    if (m_network) {
        const qint64 value = m_network->filePosition(mode, error);
        if (*error || (mode != BASS_FILEPOS_CURRENT && mode != BASS_FILEPOS_BUFFER))
            return value;
        const qint64 buffered = m_network->filePosition(BASS_FILEPOS_BUFFER, error);
        const qint64 room = qMax<qint64>(0, m_network->filePosition(BASS_FILEPOS_END, error) - buffered);
        const qint64 ahead = qBound<qint64>(0, m_source->position() - m_decoder->inputPosition(), room);
        return mode == BASS_FILEPOS_CURRENT ? value - ahead : value + ahead;
    }
    *error = 0;
    switch (mode) {
    case BASS_FILEPOS_CURRENT: {
        std::lock_guard<std::mutex> lock(m_decoderMutex);
        return m_source->position();
    }
    case BASS_FILEPOS_END:
        return m_source->size();
    case BASS_FILEPOS_DOWNLOAD:
    case BASS_FILEPOS_BUFFER:
    case BASS_FILEPOS_CONNECTED:
        *error = BASS_ERROR_NOTFILE;
        return -1;
    default:
        *error = BASS_ERROR_ILLTYPE;
        return -1;
    }
}

bool DecodedStream::takeTitleMark(qint64 end, qint64* frame, DWORD* title)
{
    return m_marks->takeBefore(end, frame, title);
}

void DecodedStream::shutdown()
{
    m_stop = true;
    m_ring->close();
    m_source->abort();
    if (m_network)
        m_network->abort();
}

} // namespace AudioLib

namespace AudioLib {

void DecodedStream::join()
{
    {
        std::lock_guard<std::mutex> lock(m_threadMutex);
        if (m_thread.joinable())
            m_thread.join();
    }
    if (m_network)
        m_network->join();
}

} // namespace AudioLib
