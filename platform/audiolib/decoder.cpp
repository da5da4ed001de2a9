/*
 * Turns the bytes of a ByteSource into interleaved float frames by way of FFmpeg's demuxer, codec
 * and resampler. open() has to succeed before decode() or seek(), because it sets up the contexts
 * and takes the output rate and channel count from the first decoded frame. decodeNext() appends
 * converted samples to m_pending; decode() hands them out from m_pendingPos and counts them in
 * m_position. seek() empties that queue and leaves it to convert() to trim the following frames to
 * the target. Nothing here locks, so callers must serialise decoding and seeking, as DecodedStream
 * does.
 */
#include "platform/audiolib/decoder.h"

#include "platform/audiolib/bytesource.h"
#include "platform/audiolib/formatfamilies.h"
#include "platform/audiolib/logcategories.h"
#include "platform/audiolib/tagstore.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace AudioLib {

namespace {

constexpr int kIoBufferSize = 8192;
constexpr int kNetworkProbeBytes = 64 * 1024;
// FFmpeg's own limit for probing a file.
constexpr int kFileProbeBytes = 1 << 20;
constexpr int kId3HeaderBytes = 10;
// A tag past this is read through FFmpeg's probe as usual.
constexpr qint64 kMaxSkippedTagBytes = 16 << 20;
constexpr int kFirstFramePackets = 500; // give up on a stream that decodes nothing

// ASF attribute names for FFmpeg's converted metadata keys.
const char* const kAsfNames[][2] = {
    {"title", "Title"},       {"artist", "Author"},      {"copyright", "Copyright"},
    {"genre", "WM/Genre"},    {"album", "WM/AlbumTitle"}, {"comment", "Description"},
    {"album_artist", "WM/AlbumArtist"}, {"track", "WM/TrackNumber"}, {"date", "WM/Year"},
};

QByteArray asfName(const char* key)
{
    for (const auto& pair : kAsfNames) {
        // The comparison ignores case; a key without an entry keeps its FFmpeg name.
        if (qstricmp(key, pair[0]) == 0)
            return pair[1];
    }
    return key;
}

// The length of an ID3v2 tag that starts the input, with its header and
// footer; 0 without one.
qint64 id3v2TagLength(const uint8_t* header)
{
    if (std::memcmp(header, "ID3", 3) != 0 || header[3] == 0xff || header[4] == 0xff)
        return 0;
    qint64 size = 0;
    for (int i = 6; i < kId3HeaderBytes; ++i) {
        if (header[i] & 0x80)
            return 0;
        // Each size byte carries seven bits, and a set top bit means this is no valid tag. The
        // bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so with its header the tag is 267 bytes long,
        // or 277 with a footer.
        size = (size << 7) | header[i];
    }
    const bool footer = header[5] & 0x10;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

QByteArray describeLayout(const AVChannelLayout& layout)
{
    char text[128] = {};
    av_channel_layout_describe(&layout, text, sizeof text);
    return text;
}

} // namespace

Decoder::Decoder(std::shared_ptr<ByteSource> source, std::shared_ptr<TagStore> tags)
    : m_source(std::move(source))
    , m_tags(std::move(tags))
{
}

Decoder::~Decoder()
{
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    swr_free(&m_resampler);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
    // Closing the format leaves a custom I/O context to its owner, so it is freed here, after the
    // format that reads through it. The buffer is taken from m_io because FFmpeg may have replaced
    // the one allocated in openInput() while probing.
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

int Decoder::readPacket(void* self, uint8_t* buffer, int size)
{
    auto* decoder = static_cast<Decoder*>(self);
    const qint64 count = decoder->m_source->read(reinterpret_cast<char*>(buffer), size);
    // FFmpeg reports a failed read and the end of input alike as a negative result, so the flag
    // keeps the difference for readFailed().
    if (count < 0) {
        decoder->m_readFailed = true;
        return AVERROR_EXIT;
    }
    return count == 0 ? AVERROR_EOF : int(count);
}

int64_t Decoder::seekPacket(void* self, int64_t offset, int whence)
{
    auto* decoder = static_cast<Decoder*>(self);
    ByteSource* source = decoder->m_source.get();
    // AVSEEK_FORCE is a flag that may be combined with any of the modes, so it is masked out
    // first. AVSEEK_SIZE only asks for the size and must not move the source.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return source->size();
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += source->position();
        break;
    case SEEK_END:
        // A negative size means that the end is unknown, so no offset can be counted from it.
        if (source->size() < 0)
            return -1;
        offset += source->size();
        break;
    default:
        return -1;
    }
    return source->seek(offset) ? offset : -1;
}

int Decoder::open(unsigned families, const QByteArray& demuxerHint)
{
    const int inputError = openInput(families, demuxerHint);
    if (inputError)
        return inputError;
    const int codecError = openCodec(families);
    if (codecError)
        return codecError;
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    // The scan uses the packet allocated above and runs the demuxer to its end and back. It has to
    // come before the first decoding, or it would take away packets that the codec still needs.
    const qint64 scanned = scanDuration();
    // The first frame fixes the output format (the container may not know it).
    for (int i = 0; i < kFirstFramePackets && m_pending.empty() && !m_ended; ++i)
        decodeNext();
    if (m_pending.empty())
        return BASS_ERROR_FILEFORM;
    const AVStream* stream = m_format->streams[m_stream];
    // The sources of the length go from exact to rough: summed packets, the stream's duration, the
    // container's duration. All are converted to frames at m_rate. With a time base of 1/1000, a
    // duration of 10000 and a start of 20, 9980 ms at 44100 Hz make 440118 frames.
    if (scanned > 0)
        m_length = av_rescale_q(scanned, stream->time_base, AVRational {1, m_rate});
    else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        // A start time marks the encoder delay that decoding skips (MP3 with a LAME tag).
        m_length = av_rescale_q(stream->duration - qMax<int64_t>(0, stream->start_time), stream->time_base,
                                AVRational {1, m_rate});
    else if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        m_length = av_rescale_q(m_format->duration, AVRational {1, AV_TIME_BASE}, AVRational {1, m_rate});
    publishTags();
    return 0;
}

int Decoder::openInput(unsigned families, const QByteArray& demuxerHint)
{
    const bool seekable = m_source->isSeekable();
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    // Without a seek callback FFmpeg can only read forward, which is all that a source that is not
    // seekable can serve.
    m_io = avio_alloc_context(buffer, kIoBufferSize, 0, this, &Decoder::readPacket, nullptr,
                              seekable ? &Decoder::seekPacket : nullptr);
    m_io->seekable = seekable ? AVIO_SEEKABLE_NORMAL : 0;
    m_format = avformat_alloc_context();
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    const QByteArray allowed = FormatFamilies::demuxers(families);
    // The format context frees its whitelists itself, so it needs allocated copies rather than
    // pointers into the QByteArray.
    m_format->format_whitelist = av_strdup(allowed.constData());
    // Our reader is the only input: no demuxer may open files, pipes or URLs of its own.
    m_format->protocol_whitelist = av_strdup("none");
    const AVInputFormat* forced = nullptr;
    // A hint counts only when the requested families allow that demuxer; otherwise the format is
    // found by probing.
    if (!demuxerHint.isEmpty() && allowed.split(',').contains(demuxerHint))
        forced = av_find_input_format(demuxerHint.constData());
    if (!forced && seekable)
        forced = probePastId3v2Tag();
    // The probed bytes stay in m_io's buffer, so the open below still sees the input from its
    // start although the source cannot go back. The limit bounds how much is read before an
    // unknown format is given up.
    if (!forced && !seekable
        && av_probe_input_buffer2(m_io, &forced, "", nullptr, 0, kNetworkProbeBytes) < 0)
        return BASS_ERROR_FILEFORM;
    if (avformat_open_input(&m_format, "", forced, nullptr) < 0) {
        m_format = nullptr; // freed by the failed open
        return BASS_ERROR_FILEFORM;
    }
    // The analysis reads and may decode packets ahead. An input that cannot seek goes without it
    // and leaves rate and channels to the first decoded frame in convert().
    if (seekable && avformat_find_stream_info(m_format, nullptr) < 0)
        return BASS_ERROR_FILEFORM;
    if (seekable) {
        m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    } else {
        // Without the stream analysis the best-stream choice skips streams whose rate is not known yet.
        for (unsigned i = 0; i < m_format->nb_streams && m_stream < 0; ++i) {
            if (m_format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                m_stream = int(i);
        }
    }
    return m_stream < 0 ? BASS_ERROR_FILEFORM : 0;
}

// FFmpeg probes a file in growing steps from its start; while the steps
// are shorter than a leading ID3v2 tag, every demuxer searches the tag's
// bytes (a large cover picture) each time. Probed past the tag instead, as
// FFmpeg does once a step holds it whole. Without a tag, with one too large
// to read ahead, or when nothing is found past it, FFmpeg probes as usual.
// The input is back at its start after.
const AVInputFormat* Decoder::probePastId3v2Tag()
{
    uint8_t header[kId3HeaderBytes];
    const bool read = avio_read(m_io, header, kId3HeaderBytes) == kId3HeaderBytes;
    // The seek stands first in the condition so that the input is rewound even when it is shorter
    // than a tag header.
    if (avio_seek(m_io, 0, SEEK_SET) != 0 || !read)
        return nullptr;
    const qint64 tagLength = id3v2TagLength(header);
    if (tagLength == 0 || tagLength > kMaxSkippedTagBytes)
        return nullptr;
    // The probe reads from the start and keeps what it read as the input's
    // buffer; the offset only says where its guesses begin.
    const AVInputFormat* found = nullptr;
    // Both numbers count from the start of the input: after a tag of 300000 bytes the guesses
    // begin at 300000 and stop at 1348576 at the latest.
    if (av_probe_input_buffer2(m_io, &found, "", nullptr, unsigned(tagLength), unsigned(tagLength + kFileProbeBytes)) < 0) {
        avio_seek(m_io, 0, SEEK_SET);
        return nullptr;
    }
    return found;
}

int Decoder::openCodec(unsigned families)
{
    AVStream* stream = m_format->streams[m_stream];
    const AVCodecParameters* parameters = stream->codecpar;
    // The demuxer whitelist checks the container alone; here container and codec must fit one of
    // the requested families together.
    m_family = FormatFamilies::familyOf(families, m_format->iformat->name, parameters->codec_id);
    if (!m_family)
        return BASS_ERROR_FILEFORM;
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        // Lets the demuxer drop the packets of other streams early. decodeNext() still compares
        // the index, as a demuxer may deliver them all the same.
        if (int(i) != m_stream)
            m_format->streams[i]->discard = AVDISCARD_ALL;
    }
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return BASS_ERROR_CODEC;
    m_codec = avcodec_alloc_context3(codec);
    if (avcodec_parameters_to_context(m_codec, parameters) < 0)
        return BASS_ERROR_CODEC;
    // The codec needs the time base to correct time stamps when it skips samples at the start, and
    // convert() places frames by those stamps after a seek.
    m_codec->pkt_timebase = stream->time_base;
    if (avcodec_open2(m_codec, codec, nullptr) < 0)
        return BASS_ERROR_CODEC;
    m_channelType = FormatFamilies::channelType(m_format->iformat->name, parameters->codec_id,
                                                parameters->format, parameters->codec_tag);
    // FFmpeg numbers its PCM codecs in one block that ends where the ADPCM codecs begin, so the
    // range covers them all. Other codecs leave m_resolution as it was.
    const bool lossless = codec->id == AV_CODEC_ID_FLAC || codec->id == AV_CODEC_ID_ALAC
        || (codec->id >= AV_CODEC_ID_PCM_S16LE && codec->id < AV_CODEC_ID_ADPCM_IMA_QT);
    if (lossless)
        m_resolution = DWORD(parameters->bits_per_raw_sample ? parameters->bits_per_raw_sample
                                                             : parameters->bits_per_coded_sample);
    return 0;
}

// A file whose container holds no duration (raw AAC) gets FFmpeg's guess from
// the bit rate, which can be off by a tenth; the sum of its packets is exact.
qint64 Decoder::scanDuration()
{
    if (!m_source->isSeekable() || m_format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE)
        return 0;
    qint64 total = 0;
    // The sum is in units of the stream's time base; open() converts it to frames.
    while (av_read_frame(m_format, m_packet) >= 0) {
        if (m_packet->stream_index == m_stream && m_packet->duration > 0)
            total += m_packet->duration;
        av_packet_unref(m_packet);
    }
    const AVStream* stream = m_format->streams[m_stream];
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // Decoding needs the demuxer back at the start, by time stamp or, where that fails, by byte
    // offset 0.
    if (av_seek_frame(m_format, m_stream, start, AVSEEK_FLAG_BACKWARD) < 0
        && av_seek_frame(m_format, -1, 0, AVSEEK_FLAG_BYTE) < 0)
        return 0;
    return total;
}

int Decoder::bitrateKbps() const
{
    const AVStream* stream = m_format->streams[m_stream];
    const int64_t bits = stream->codecpar->bit_rate > 0 ? stream->codecpar->bit_rate : m_format->bit_rate;
    return bits > 0 ? int(bits / 1000) : 0;
}

int Decoder::frameCodec() const
{
    return FormatFamilies::frameCodec(m_format->iformat->name, m_format->streams[m_stream]->codecpar->codec_id);
}

qint64 Decoder::decode(float* out, qint64 frames)
{
    qint64 done = 0;
    while (done < frames) {
        // Only when the queue is used up does m_handedOutInput catch up with the demuxer, so input
        // whose sound is still pending is not counted as handed out. A request for 2048 frames
        // from decoded frames of 1152 takes 1152 and then 896, and leaves 256 for the next call. A
        // short result means that decoding has ended.
        if (m_pendingPos >= m_pending.size()) {
            m_handedOutInput = m_inputPosition;
            m_pending.clear();
            m_pendingPos = 0;
            if (m_ended || !decodeNext())
                break;
        }
        const qint64 available = qint64(m_pending.size() - m_pendingPos) / m_channels;
        const qint64 take = qMin(available, frames - done);
        std::memcpy(out + done * m_channels, m_pending.data() + m_pendingPos, size_t(take * m_channels) * sizeof(float));
        m_pendingPos += size_t(take * m_channels);
        m_position += take;
        done += take;
    }
    if (m_pendingPos >= m_pending.size())
        m_handedOutInput = m_inputPosition;
    return done;
}

// Decodes until at least one frame of samples is pending. False at the end.
bool Decoder::decodeNext()
{
    while (!m_ended) {
        // The codec is emptied before it gets another packet, since it may refuse input while
        // output is waiting.
        if (receiveFrame())
            return true;
        if (m_ended)
            break;
        if (m_flushing) {
            m_ended = true;
            break;
        }
        const int result = av_read_frame(m_format, m_packet);
        m_inputPosition = avio_tell(m_format->pb);
        if (result < 0) {
            // An empty packet tells the codec to release the frames it still holds; the loop goes
            // on to collect them before m_ended is set. A read error takes the same path as the
            // end of input.
            avcodec_send_packet(m_codec, nullptr);
            m_flushing = true;
            continue;
        }
        if (m_packet->stream_index == m_stream) {
            // Tags and listener come before the packet is sent, while nextFrame() still names the
            // frame where this packet's sound begins.
            checkTagUpdate();
            if (m_packetListener)
                m_packetListener(m_packet->pos, nextFrame());
            // A damaged packet is skipped; the next one decodes again.
            avcodec_send_packet(m_codec, m_packet);
        }
        av_packet_unref(m_packet);
    }
    // What was really decoded replaces the container's estimate.
    m_length = nextFrame();
    return false;
}

bool Decoder::receiveFrame()
{
    const int result = avcodec_receive_frame(m_codec, m_frame);
    // EAGAIN asks for more input; any other error, the end of a flush included, ends decoding.
    if (result == AVERROR(EAGAIN))
        return false;
    if (result < 0) {
        m_ended = true;
        return false;
    }
    convert(m_frame);
    av_frame_unref(m_frame);
    // A decoded frame can leave nothing pending, for instance when it lies wholly before a seek
    // target; decodeNext() then carries on.
    return m_pending.size() > m_pendingPos;
}

void Decoder::convert(const AVFrame* frame)
{
    // The first frame fixes rate and channel count for good. Later frames in another format are
    // converted to it, so callers never see a change within the stream.
    if (m_rate == 0) {
        m_rate = frame->sample_rate;
        m_channels = frame->ch_layout.nb_channels;
    }
    if (!configureResampler(frame))
        return;
    // This is an upper bound that includes what the resampler holds back. The queue grows by it
    // and is then cut to the frames really made, or to none if the conversion fails.
    const int capacity = swr_get_out_samples(m_resampler, frame->nb_samples);
    if (capacity <= 0)
        return;
    const size_t start = m_pending.size();
    m_pending.resize(start + size_t(capacity * m_channels));
    auto* out = reinterpret_cast<uint8_t*>(m_pending.data() + start);
    const int made = swr_convert(m_resampler, &out, capacity, const_cast<const uint8_t**>(frame->extended_data),
                                 frame->nb_samples);
    m_pending.resize(start + size_t(qMax(made, 0) * m_channels));
    if (m_skipTo < 0)
        return;
    // After a seek: place this frame by its time stamp and drop what lies before the target.
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
        const AVStream* stream = m_format->streams[m_stream];
        const int64_t start_time = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        m_position = av_rescale_q(frame->best_effort_timestamp - start_time, stream->time_base, AVRational {1, m_rate});
    } else {
        m_position = m_skipTo;
    }
    // For a seek to 10000, a frame of 1024 samples placed at 9216 loses 784, keeps 240 and moves
    // m_position to 10000. One placed at 8192 is dropped whole, and m_skipTo stays set for the
    // next.
    const qint64 drop = qBound<qint64>(0, m_skipTo - m_position, qint64(m_pending.size() - start) / m_channels);
    m_pending.erase(m_pending.begin() + long(start), m_pending.begin() + long(start + size_t(drop * m_channels)));
    m_position += drop;
    if (m_position >= m_skipTo && !m_pending.empty())
        m_skipTo = -1;
}

bool Decoder::configureResampler(const AVFrame* frame)
{
    const QByteArray layout = describeLayout(frame->ch_layout);
    // The resampler is rebuilt only when the input format changes, because a rebuild discards the
    // samples it still holds.
    if (m_resampler && frame->format == m_inFormat && frame->sample_rate == m_inRate && layout == m_inLayout)
        return true;
    swr_free(&m_resampler);
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, m_channels);
    const int result = swr_alloc_set_opts2(&m_resampler, &outLayout, AV_SAMPLE_FMT_FLT, m_rate, const_cast<AVChannelLayout*>(&frame->ch_layout),
                                           AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    if (result < 0 || swr_init(m_resampler) < 0) {
        qCWarning(lcAudio) << "Decoder::configureResampler cannot convert" << layout;
        // Left null, the resampler is set up anew for the next frame; convert() drops the current
        // one.
        swr_free(&m_resampler);
        return false;
    }
    m_inFormat = frame->format;
    m_inRate = frame->sample_rate;
    m_inLayout = layout;
    return true;
}

bool Decoder::seek(qint64 frame)
{
    if (!m_source->isSeekable() || frame < 0)
        return false;
    const AVStream* stream = m_format->streams[m_stream];
    const int64_t startTime = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // Frame 88200 at 44100 Hz, with a time base of 1/1000 and a start time of 25, becomes 2025.
    // Seeking backward lands at or before the target, which leaves convert() something to trim.
    const int64_t timestamp = av_rescale_q(frame, AVRational {1, m_rate}, stream->time_base) + startTime;
    if (av_seek_frame(m_format, m_stream, timestamp, AVSEEK_FLAG_BACKWARD) < 0
        && av_seek_frame(m_format, m_stream, timestamp, AVSEEK_FLAG_ANY) < 0)
        return false;
    // Codec, resampler and queue all hold sound from the old position, which would otherwise be
    // heard after the jump.
    avcodec_flush_buffers(m_codec);
    swr_free(&m_resampler);
    m_pending.clear();
    m_pendingPos = 0;
    m_ended = false;
    m_readFailed = false;
    m_flushing = false;
    // From here convert() trims by this target until samples at or past it are pending.
    m_skipTo = frame;
    m_position = frame;
    return true;
}

void Decoder::checkTagUpdate()
{
    AVStream* stream = m_format->streams[m_stream];
    const bool updated = (m_format->event_flags & AVFMT_EVENT_FLAG_METADATA_UPDATED)
        || (stream->event_flags & AVSTREAM_EVENT_FLAG_METADATA_UPDATED);
    if (!updated)
        return;
    // FFmpeg sets these flags but leaves clearing them to the caller; left set, they would publish
    // the same tags again with each packet.
    m_format->event_flags &= ~AVFMT_EVENT_FLAG_METADATA_UPDATED;
    stream->event_flags &= ~AVSTREAM_EVENT_FLAG_METADATA_UPDATED;
    publishTags();
    if (m_tagListener)
        m_tagListener(nextFrame());
}

// The frame that the next decoded sample becomes: the codecs here hand out
// a packet's sound before they take the next packet.
qint64 Decoder::nextFrame() const
{
    // With 10000 frames handed out and 960 stereo samples pending, the next is 10480. The channel
    // count may still be zero while open() reads the first packets, hence the lower bound of 1.
    return m_position + qint64(m_pending.size() - m_pendingPos) / qMax(1, m_channels);
}

void Decoder::publishTags()
{
    // The channel type picks the tag block, so openCodec() must have set it before. Types in
    // neither group publish nothing here.
    if (m_channelType == BASS_CTYPE_STREAM_WMA || m_channelType == BASS_CTYPE_STREAM_WMA_MP3) {
        m_tags->set(BASS_TAG_WMA, TagStore::listBlock(asfAttributes()));
        return;
    }
    const bool comments = m_channelType == BASS_CTYPE_STREAM_OGG || m_channelType == BASS_CTYPE_STREAM_OPUS
        || m_channelType == BASS_CTYPE_STREAM_FLAC || m_channelType == BASS_CTYPE_STREAM_FLAC_OGG;
    if (comments)
        m_tags->set(BASS_TAG_OGG, TagStore::listBlock(commentList()));
}

QList<QByteArray> Decoder::commentList() const
{
    QList<QByteArray> list;
    // Some containers keep comments on the stream and others on the file, so both are listed, the
    // stream's first; a key present in both appears twice. The empty key with
    // AV_DICT_IGNORE_SUFFIX matches each entry in turn.
    for (const AVDictionary* metadata : {m_format->streams[m_stream]->metadata, m_format->metadata}) {
        const AVDictionaryEntry* entry = nullptr;
        while ((entry = av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
            list << QByteArray(entry->key).toUpper() + '=' + QByteArray(entry->value);
    }
    return list;
}

QList<QByteArray> Decoder::asfAttributes() const
{
    QList<QByteArray> list;
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(m_format->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
        list << asfName(entry->key) + '=' + QByteArray(entry->value);
    const int kbps = bitrateKbps();
    // The rate is given in bits per second but cut to whole kilobits: 128500 is listed as 128000.
    if (kbps > 0)
        list << "Bitrate=" + QByteArray::number(kbps * 1000);
    list << QByteArray("Seekable=") + (m_source->isSeekable() ? "true" : "false");
    // FFmpeg counts in microseconds, so 3 seconds are 3000000 there and 30000000 here. An unknown
    // duration is negative and adds no entry.
    if (m_format->duration > 0)
        list << "Duration=" + QByteArray::number(qint64(m_format->duration) * 10); // 100 ns units
    return list;
}

} // namespace AudioLib
