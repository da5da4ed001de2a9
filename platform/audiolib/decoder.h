#pragma once

#include "platform/audiolib/bass.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVInputFormat;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;

namespace AudioLib {

class ByteSource;
class TagStore;

// Demuxes and decodes one audio stream with FFmpeg from a ByteSource of ours
// into interleaved float samples at the stream's own rate and channel count
// (those of its first decoded frame). Not thread-safe: the owner serialises
// every call.
class Decoder
{
public:
    Decoder(std::shared_ptr<ByteSource> source, std::shared_ptr<TagStore> tags);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // 0 or the error code. `families` are FormatFamilies bits; `demuxerHint`
    // (from a network content type) is used when the families allow it.
    int open(unsigned families, const QByteArray& demuxerHint);

    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    DWORD channelType() const { return m_channelType; }
    DWORD sourceResolution() const { return m_resolution; }
    unsigned family() const { return m_family; }
    int bitrateKbps() const;
    // See FormatFamilies::frameCodec.
    int frameCodec() const;
    // Frames; -1 while unknown. Exact once the end was decoded.
    qint64 lengthFrames() const { return m_length; }

    // Up to `frames` frames into `out`; fewer only at the end (or on abort).
    qint64 decode(float* out, qint64 frames);
    bool atEnd() const { return m_ended && m_pendingPos >= m_pending.size(); }
    // The input failed to read: the end came before the end of the data.
    bool readFailed() const { return m_readFailed; }
    bool seek(qint64 frame);
    // Called (on the decoding thread) when the stream's comments change,
    // as at the start of each part of a chained Ogg stream, with the frame
    // where the sound of the new part begins.
    void setTagListener(std::function<void(qint64 frame)> listener) { m_tagListener = std::move(listener); }
    // Called (on the decoding thread) before each packet is decoded, with its
    // byte position in the input (-1 when unknown) and the frame where its
    // sound will begin.
    void setPacketListener(std::function<void(qint64 byte, qint64 frame)> listener)
    {
        m_packetListener = std::move(listener);
    }

    // The bytes of the input whose sound has left the decoder; what the
    // reader fetched beyond them waits unplayed, in FFmpeg's input buffer or
    // decoded here (the first frames, decoded to learn the format). Read
    // from any thread, without the owner's lock.
    qint64 inputPosition() const { return m_handedOutInput; }

private:
    static int readPacket(void* self, uint8_t* buffer, int size);
    static int64_t seekPacket(void* self, int64_t offset, int whence);

    int openInput(unsigned families, const QByteArray& demuxerHint);
    const AVInputFormat* probePastId3v2Tag();
    int openCodec(unsigned families);
    qint64 scanDuration();
    bool decodeNext();
    bool receiveFrame();
    void convert(const AVFrame* frame);
    bool configureResampler(const AVFrame* frame);
    void checkTagUpdate();
    qint64 nextFrame() const;
    void publishTags();
    QList<QByteArray> commentList() const;
    QList<QByteArray> asfAttributes() const;

    std::shared_ptr<ByteSource> m_source;
    std::shared_ptr<TagStore> m_tags;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwrContext* m_resampler = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_stream = -1;
    int m_rate = 0;
    int m_channels = 0;
    DWORD m_channelType = 0;
    DWORD m_resolution = 0;
    unsigned m_family = 0;
    qint64 m_length = -1;
    // Input format the resampler is set up for.
    int m_inFormat = -1;
    int m_inRate = 0;
    QByteArray m_inLayout;
    std::vector<float> m_pending;
    size_t m_pendingPos = 0;
    qint64 m_position = 0; // frame index of the next sample to hand out
    qint64 m_skipTo = -1; // after a seek: drop samples before this frame
    bool m_flushing = false;
    bool m_readFailed = false;
    bool m_ended = false;
    qint64 m_inputPosition = 0; // what the demuxer has taken
    std::atomic<qint64> m_handedOutInput {0};
    std::function<void(qint64 frame)> m_tagListener;
    std::function<void(qint64 byte, qint64 frame)> m_packetListener;
};

} // namespace AudioLib
