/*
 * Locates whole MPEG audio or ADTS frames in a buffer that may begin in the middle of one. The
 * search tries each offset in turn, decodes the header there into a frame length and a stream
 * signature, then jumps that length ahead and accepts the offset only if a valid header with the
 * same signature follows. A length of 0 stands for "no valid header".
 */
#include "bassqt/framestart.h"

namespace BASS {

namespace {

// The longest header read: ADTS.
constexpr int kHeaderBytes = 6;

// kbit/s by bitrate index (1..14): MPEG-1 layers I, II, III; MPEG-2/2.5 layer I, layers II and III.
constexpr int kBitrates[5][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

int byteAt(const QByteArray& data, int at)
{
    return static_cast<unsigned char>(data.at(at));
}

int mpegFrameLength(int b1, int b2, int b3)
{
    const int version = (b1 >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = 4 - ((b1 >> 1) & 3); // 1..3; 4 is reserved
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 3;
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 || (b3 & 3) == 2)
        return 0;
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const int bitrate = kBitrates[table][bitrateIndex - 1] * 1000;
    const int rate = kSampleRates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    const int padding = (b2 >> 1) & 1;
    if (layer == 1)
        return (12 * bitrate / rate + padding) * 4;
    const int perSample = layer == 3 && !mpeg1 ? 72 : 144;
    // The division drops the fraction, and padding adds a byte where the header asks for it:
    // MPEG-1 layer III at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417, or 418 with
    // padding.
    return perSample * bitrate / rate + padding;
}

int adtsFrameLength(const QByteArray& data, int at)
{
    const int b2 = byteAt(data, at + 2);
    if (((b2 >> 2) & 15) > 12)
        return 0;
    const int length = ((byteAt(data, at + 3) & 3) << 11) | (byteAt(data, at + 4) << 3) | (byteAt(data, at + 5) >> 5);
    const int header = (byteAt(data, at + 1) & 1) ? 7 : 9;
    return length > header ? length : 0;
}

} // namespace

int FrameStart::frameLength(const QByteArray& data, int at, int* stream)
{
    if (at + kHeaderBytes > data.size() || byteAt(data, at) != 0xFF)
        return 0;
    const int b1 = byteAt(data, at + 1);
    const int b2 = byteAt(data, at + 2);
    int length = 0;
    // Zero layer bits mark ADTS. This must be tested first, since a byte such as 0xF1 also passes
    // the wider MPEG mask.
    if ((b1 & 0xF6) == 0xF0) {
        length = adtsFrameLength(data, at);
        *stream = (b1 << 8) | (b2 & 0xFC);
    } else if ((b1 & 0xE0) == 0xE0) {
        // Bitrate and padding stay out of the signature because they may differ between frames of
        // one stream.
        length = mpegFrameLength(b1, b2, byteAt(data, at + 3));
        *stream = (b1 << 8) | (b2 & 0x0C);
    }
    return length;
}

int FrameStart::find(const QByteArray& data, int* settled)
{
    for (int at = 0; at + kHeaderBytes <= data.size(); ++at) {
        int stream = 0;
        const int length = frameLength(data, at, &stream);
        if (length == 0)
            continue;
        const int next = at + length;
        // The next header is not here yet, so this candidate can be neither confirmed nor ruled
        // out.
        if (next + kHeaderBytes > data.size()) {
            *settled = at;
            return -1;
        }
        int nextStream = 0;
        if (frameLength(data, next, &nextStream) > 0 && nextStream == stream) {
            *settled = at;
            return at;
        }
    }
    *settled = qMax(0, data.size() - kHeaderBytes + 1);
    // The last five bytes are too few to test and may still begin a header: of 100 bytes, 95 are
    // settled.
    return -1;
}

} // namespace BASS
