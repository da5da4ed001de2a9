/*
 * Writes the header field by field through a little-endian data stream; the chunk names go in as
 * raw bytes, since streaming a C string would put a length before it.
 */
#include "platform/audiolib/wavheader.h"

#include <QDataStream>

namespace AudioLib {

namespace {
constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint32 kUnknownSize = 0xffffffff;
constexpr quint32 kFormatChunkSize = 16;
} // namespace

QByteArray WavHeader::make(int rate, int channels, int bytesPerSample)
{
    const int blockAlign = channels * bytesPerSample;
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << kUnknownSize;
    out.writeRawData("WAVEfmt ", 8);
    // For 44100 Hz stereo at 2 bytes a sample: code 1, 2 channels, 44100, 176400 bytes a second, 4
    // bytes a frame, 16 bits.
    out << kFormatChunkSize << (bytesPerSample == 4 ? kFormatFloat : kFormatPcm) << quint16(channels) << quint32(rate)
        << quint32(rate * blockAlign) << quint16(blockAlign) << quint16(bytesPerSample * 8);
    out.writeRawData("data", 4);
    out << kUnknownSize;
    return header;
}

} // namespace AudioLib
