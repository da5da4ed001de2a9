#include "platform/tags/adtsstream.h"

#include <QFile>

namespace Tags {

namespace {

// Frames are walked in the first megabyte (about a minute of audio at
// common rates); a longer file is measured from their average size.
const qint64 kWalkedBytes = 1 << 20;
// How far past an ID3v2 tag the first frame may start.
const int kSyncSearchBytes = 64 * 1024;
const int kHeaderBytes = 7;
const int kFramesInARun = 3;
const int kSamplesPerBlock = 1024;
const int kId3v1Bytes = 128;
const int kApeFooterBytes = 32;

const int kSampleRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};

quint32 bigEndian28(const uchar* bytes)
{
    return (quint32(bytes[0] & 0x7f) << 21) | (quint32(bytes[1] & 0x7f) << 14) | (quint32(bytes[2] & 0x7f) << 7)
        | quint32(bytes[3] & 0x7f);
}

quint32 littleEndian32(const uchar* bytes)
{
    return quint32(bytes[0]) | (quint32(bytes[1]) << 8) | (quint32(bytes[2]) << 16) | (quint32(bytes[3]) << 24);
}

struct AdtsFrame
{
    int bytes = 0;
    int sampleRate = 0;
    int channels = 0;
    int samples = 0;
};

// The frame whose header starts at data, or a frame of 0 bytes.
AdtsFrame frameAt(const uchar* data, qint64 available)
{
    AdtsFrame frame;
    // Sync word, then layer 00: what sets ADTS apart from MPEG audio frames.
    if (available < kHeaderBytes || data[0] != 0xff || (data[1] & 0xf6) != 0xf0)
        return frame;
    const int rateIndex = (data[2] >> 2) & 0x0f;
    const int length = ((data[3] & 0x03) << 11) | (data[4] << 3) | (data[5] >> 5);
    if (rateIndex >= int(sizeof kSampleRates / sizeof kSampleRates[0]) || length < kHeaderBytes)
        return frame;
    frame.bytes = length;
    frame.sampleRate = kSampleRates[rateIndex];
    frame.channels = ((data[2] & 0x01) << 2) | (data[3] >> 6);
    frame.samples = ((data[6] & 0x03) + 1) * kSamplesPerBlock;
    return frame;
}

// Where the audio may start: after an ID3v2 tag at the front.
qint64 afterId3v2(QFile& file)
{
    const QByteArray head = file.read(10);
    if (head.size() < 10 || !head.startsWith("ID3"))
        return 0;
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    const bool footer = bytes[5] & 0x10;
    return 10 + qint64(bigEndian28(bytes + 6)) + (footer ? 10 : 0);
}

// Where the audio ends: before an ID3v1 tag and an APE tag at the back.
qint64 audioEnd(QFile& file)
{
    qint64 end = file.size();
    if (end >= kId3v1Bytes && file.seek(end - kId3v1Bytes) && file.read(3) == "TAG")
        end -= kId3v1Bytes;
    if (end < kApeFooterBytes || !file.seek(end - kApeFooterBytes))
        return end;
    const QByteArray footer = file.read(kApeFooterBytes);
    if (footer.size() < kApeFooterBytes || !footer.startsWith("APETAGEX"))
        return end;
    const auto* bytes = reinterpret_cast<const uchar*>(footer.constData());
    const bool hasHeader = littleEndian32(bytes + 20) & 0x80000000u;
    const qint64 size = qint64(littleEndian32(bytes + 12)) + (hasHeader ? kApeFooterBytes : 0);
    return size <= end ? end - size : end;
}

// Whether frames follow each other from at on, a few times or up to the
// exact end of the data: a lone sync word in other data does not.
bool framesFollow(const QByteArray& data, qint64 at)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    for (int frames = 0; frames < kFramesInARun; ++frames) {
        if (at == data.size())
            return frames > 0;
        const AdtsFrame frame = frameAt(bytes + at, data.size() - at);
        if (!frame.bytes)
            return false;
        at += frame.bytes;
    }
    return true;
}

// The offset of the first run of frames, or -1.
int firstFrame(const QByteArray& data)
{
    const int limit = qMin(data.size(), kSyncSearchBytes);
    for (int at = 0; at < limit; ++at) {
        if (framesFollow(data, at))
            return at;
    }
    return -1;
}

} // namespace

bool AdtsStream::measure(const QString& path, Measure* measure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 start = afterId3v2(file);
    const qint64 end = audioEnd(file);
    if (start >= end || !file.seek(start))
        return false;
    const QByteArray data = file.read(qMin(end - start, kWalkedBytes));
    const int first = firstFrame(data);
    if (first < 0)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    qint64 walked = 0;
    qint64 samples = 0;
    AdtsFrame last;
    for (qint64 at = first; at < data.size();) {
        const AdtsFrame frame = frameAt(bytes + at, data.size() - at);
        if (!frame.bytes)
            break;
        last = frame;
        samples += frame.samples;
        walked += frame.bytes;
        at += frame.bytes;
    }
    // Past the walked part, the rest of the audio holds frames of the same
    // average size.
    const qint64 audioBytes = end - start - first;
    const double allSamples = double(samples) * double(audioBytes) / double(walked);
    const qint64 milliseconds = qint64(allSamples * 1000.0 / last.sampleRate);
    measure->seconds = int(milliseconds / 1000);
    measure->milliseconds = int(milliseconds);
    measure->sampleRate = last.sampleRate;
    measure->channels = last.channels;
    measure->kbps = milliseconds > 0 ? int((audioBytes * 8 + milliseconds / 2) / milliseconds) : 0;
    return true;
}

} // namespace Tags
