#pragma once

#include "platform/audiolib/streamsource.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace AudioLib {

class ByteSource;
class Decoder;
class NetworkStream;
class SampleRing;
class TitleMarks;

// A decoder as a channel's source. For playback a decoding thread keeps the
// sample ring between half full and full ahead of the output thread; a
// decoding channel reads the decoder directly. m_decoderMutex serialises the
// decoder between the decoding thread, seeks and direct reads; the ring and
// the title marks have their own locks. A network stream's start does not
// wait for the first fill: the output leaves the channel silent until it is
// there (ready()).
class DecodedStream : public StreamSource
{
public:
    DecodedStream(std::unique_ptr<Decoder> decoder, std::shared_ptr<ByteSource> source,
                  std::shared_ptr<NetworkStream> network, std::shared_ptr<TitleMarks> marks);
    ~DecodedStream() override;

    int sampleRate() const override;
    int channels() const override;
    DWORD channelType() const override;
    DWORD sourceResolution() const override;

    void prepare() override;
    bool ready() const override;
    qint64 pull(float* out, qint64 frames) override;
    bool ended() const override;
    bool canStall() const override { return m_network != nullptr; }
    qint64 bufferedFrames() const override;

    qint64 read(float* out, qint64 frames) override;
    bool readEnded() const override;
    bool readFailed() const override;

    qint64 lengthFrames() const override;
    bool seek(qint64 frame) override;
    qint64 filePosition(DWORD mode, int* error) const override;
    bool takeTitleMark(qint64 end, qint64* frame, DWORD* title) override;
    void shutdown() override;
    void join() override;

private:
    void decodeAhead();

    const std::unique_ptr<Decoder> m_decoder;
    const std::shared_ptr<ByteSource> m_source;
    const std::shared_ptr<NetworkStream> m_network;
    const std::shared_ptr<TitleMarks> m_marks;
    const std::unique_ptr<SampleRing> m_ring;
    mutable std::mutex m_decoderMutex;
    std::mutex m_threadMutex; // guards starting m_thread
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    // A network stream's first fill: until it is there or its time is over.
    mutable std::atomic<bool> m_ready {true};
    std::atomic<qint64> m_readyByMs {0};
};

} // namespace AudioLib
