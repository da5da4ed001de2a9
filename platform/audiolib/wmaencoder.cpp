/*
 * Collects samples as interleaved floats, cuts them into frames of the encoder's size and writes
 * the resulting packets to the file. open() has to succeed before write() or close() does
 * anything: both test m_headerWritten and otherwise return a handle error. What does not fill a
 * frame waits in m_pending for the next write, or for close(), which pads it, drains the encoder
 * and writes the trailer. The private helpers don't lock; the public calls hold m_mutex around
 * them.
 */
#include "platform/audiolib/wmaencoder.h"

#include "platform/audiolib/sampleformat.h"

#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace AudioLib {

namespace {

constexpr DWORD kUsualRates[] = {320000, 256000, 192000, 160000, 128000, 96000, 80000,
                                 64000, 48000, 40000, 32000, 24000};
constexpr qint64 kMostBitsPerSample = 4;

// Returns a configured but unopened context which the caller must free, or null when FFmpeg was
// built without this encoder. The time base of 1/rate makes timestamps count sample frames.
AVCodecContext* newContext(int rate, int channels, int bitrate)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = rate;
    av_channel_layout_default(&context->ch_layout, channels);
    context->bit_rate = bitrate;
    context->time_base = AVRational {1, rate};
    return context;
}

// Finds out by trial whether the encoder takes the combination; the context is freed either way.
bool opens(int rate, int channels, int bitrate)
{
    AVCodecContext* context = newContext(rate, channels, bitrate);
    const bool opened = context && avcodec_open2(context, context->codec, nullptr) == 0;
    avcodec_free_context(&context);
    return opened;
}

} // namespace

std::vector<DWORD> WmaEncoder::offeredRates(int rate, int channels)
{
    std::vector<DWORD> rates;
    for (DWORD bitrate : kUsualRates) {
        // The cheap limit comes first and spares a trial. At 22050 Hz mono it is 88200, so trials
        // start at 80000; at 44100 Hz stereo it is 352800 and each listed rate is tried.
        if (qint64(bitrate) <= kMostBitsPerSample * rate * channels && opens(rate, channels, int(bitrate)))
            rates.push_back(bitrate);
    }
    return rates;
}

WmaEncoder::WmaEncoder(int rate, int channels, int bytesPerSample)
    : m_rate(rate)
    , m_channels(channels)
    , m_bytesPerSample(bytesPerSample)
{
}

WmaEncoder::~WmaEncoder()
{
    release();
}

// Needs m_format to exist already. On failure it leaves what it has allocated in the members, for
// release() to free.
int WmaEncoder::openCodec(int bitrate)
{
    m_codec = newContext(m_rate, m_channels, bitrate);
    if (!m_codec)
        return BASS_ERROR_WMA;
    // Has to be set before the codec is opened, as that is when the encoder lays out its header
    // data.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(m_codec, m_codec->codec, nullptr) < 0)
        return BASS_ERROR_ILLPARAM;
    AVStream* stream = avformat_new_stream(m_format, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, m_codec) < 0)
        return BASS_ERROR_MEM;
    stream->time_base = m_codec->time_base;
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    return m_frame && m_packet ? 0 : BASS_ERROR_MEM;
}

// After a failure m_headerWritten stays false and the destructor frees the partly built state.
int WmaEncoder::open(const QString& path, int bitrate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (avformat_alloc_output_context2(&m_format, nullptr, "asf", nullptr) < 0)
        return BASS_ERROR_WMA;
    if (const int error = openCodec(bitrate))
        return error;
    // Only the file itself: a name is never read as another protocol.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avio_open2(&m_format->pb, QByteArray("file:" + path.toUtf8()).constData(), AVIO_FLAG_WRITE,
                                  nullptr, &options);
    av_dict_free(&options);
    // Each packet goes into the file as it is made, not with the next full
    // block of the file's buffer: a crash costs the recording a packet.
    m_format->flush_packets = 1;
    if (opened < 0)
        return BASS_ERROR_CREATE;
    // Comes after avio_open2, which creates the file: lockFile() opens an existing file and would
    // not create one.
    lockFile(path);
    if (avformat_write_header(m_format, nullptr) < 0)
        return BASS_ERROR_CREATE;
    m_headerWritten = true;
    // The stream's first frame only primes the decoder's overlap and is not
    // heard: a frame of silence there keeps the recording's first 46 ms.
    m_pending.assign(size_t(m_codec->frame_size) * size_t(m_channels), 0.0f);
    return 0;
}

int WmaEncoder::write(const void* data, DWORD length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_headerWritten)
        return BASS_ERROR_HANDLE;
    // Counts single samples over all channels, not frames: 4096 bytes of 16-bit stereo are 2048
    // samples, or 1024 frames.
    const qint64 samples = qint64(length) / m_bytesPerSample;
    const size_t start = m_pending.size();
    m_pending.resize(start + size_t(samples));
    SampleFormat::toFloat(data, m_bytesPerSample, samples, m_pending.data() + start);
    return encodePending(false);
}

// Whole frames of the encoder; with `all` also the rest, padded with silence.
int WmaEncoder::encodePending(bool all)
{
    const qint64 frameSamples = qint64(m_codec->frame_size) * m_channels;
    size_t used = 0;
    // With a frame size of 2048 in stereo a frame takes 4096 floats: 10000 pending floats give two
    // frames and leave 1808 for the next call.
    while (qint64(m_pending.size() - used) >= frameSamples || (all && used < m_pending.size())) {
        // Set anew for each frame, because av_frame_unref() below clears these fields along with
        // the buffer.
        m_frame->nb_samples = m_codec->frame_size;
        m_frame->format = m_codec->sample_fmt;
        av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout);
        if (av_frame_get_buffer(m_frame, 0) < 0)
            return BASS_ERROR_MEM;
        // Less than a full frame only at the end: 1000 stereo floats left give 500 frames, and the
        // other 1548 places of each plane are filled with zeros.
        const qint64 frames = qMin<qint64>(m_codec->frame_size, qint64(m_pending.size() - used) / m_channels);
        for (int c = 0; c < m_channels; ++c) {
            auto* plane = reinterpret_cast<float*>(m_frame->extended_data[c]);
            for (qint64 i = 0; i < frames; ++i)
                plane[i] = m_pending[used + size_t(i * m_channels + c)];
            std::fill(plane + frames, plane + m_codec->frame_size, 0.0f);
        }
        used += size_t(frames * m_channels);
        // The position of the frame's first sample, in sample frames: 0, 2048, 4096 for a frame
        // size of 2048.
        m_frame->pts = m_nextPts;
        m_nextPts += frames;
        const int error = send(m_frame);
        av_frame_unref(m_frame);
        if (error)
            return error;
    }
    // Removed in one go after the loop, so the remaining samples are moved once and not after each
    // frame.
    m_pending.erase(m_pending.begin(), m_pending.begin() + long(used));
    return 0;
}

// One frame into the encoder (null: the end), its packets into the file.
int WmaEncoder::send(const AVFrame* frame)
{
    if (avcodec_send_frame(m_codec, frame) < 0)
        return BASS_ERROR_UNKNOWN;
    // One frame may yield no packet or several, so packets are taken until the encoder has none
    // ready.
    while (avcodec_receive_packet(m_codec, m_packet) == 0) {
        // The muxer may choose its own time base when the header is written. In milliseconds,
        // position 2048 at 44100 Hz becomes 46.
        av_packet_rescale_ts(m_packet, m_codec->time_base, m_format->streams[0]->time_base);
        m_packet->stream_index = 0;
        const int written = av_interleaved_write_frame(m_format, m_packet);
        av_packet_unref(m_packet);
        if (written < 0)
            return BASS_ERROR_UNKNOWN;
    }
    return 0;
}

int WmaEncoder::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_headerWritten)
        return BASS_ERROR_HANDLE;
    // The order matters: the padded rest goes in first, then the null frame that ends the input,
    // then the trailer. The trailer is attempted even after an encoding error, and the first error
    // is the one returned.
    int error = encodePending(true);
    if (!error)
        error = send(nullptr);
    if (av_write_trailer(m_format) < 0 && !error)
        error = BASS_ERROR_UNKNOWN;
    m_headerWritten = false;
    release();
    return error;
}

// The lock is optional: when the file can't be opened or another holder has it, m_lockDescriptor
// goes back to -1 and recording continues without it.
void WmaEncoder::lockFile(const QString& path)
{
    // A descriptor of its own, as the avio context doesn't hand out the one it writes through.
    // Close-on-exec keeps a started program from inheriting the lock.
    m_lockDescriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_lockDescriptor >= 0 && ::flock(m_lockDescriptor, LOCK_EX | LOCK_NB) == 0)
        return;
    if (m_lockDescriptor >= 0)
        ::close(m_lockDescriptor);
    m_lockDescriptor = -1;
}

// Runs after close() and again from the destructor, so each member is left null or -1. The output
// is closed before the lock is dropped, and before its format context is freed, which would not
// close it.
void WmaEncoder::release()
{
    if (m_format && m_format->pb)
        avio_closep(&m_format->pb);
    if (m_lockDescriptor >= 0)
        ::close(m_lockDescriptor);
    m_lockDescriptor = -1;
    avformat_free_context(m_format);
    m_format = nullptr;
    avcodec_free_context(&m_codec);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

} // namespace AudioLib
