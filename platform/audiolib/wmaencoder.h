#pragma once

#include "platform/audiolib/bass.h"

#include <QString>
#include <mutex>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace AudioLib {

// Windows Media encoding: FFmpeg's WMA version 2 encoder at a constant bit
// rate, into an ASF file. The samples come interleaved in the format given
// at construction.
//
// Threads: writes come from the DSP or recording thread, close() from
// another; m_mutex guards everything.
class WmaEncoder
{
public:
    // The bit rates the encoder offers for a sample rate and channel count,
    // highest first: the usual ones it accepts, up to 4 bits a sample.
    static std::vector<DWORD> offeredRates(int rate, int channels);

    WmaEncoder(int rate, int channels, int bytesPerSample);
    ~WmaEncoder();
    WmaEncoder(const WmaEncoder&) = delete;
    WmaEncoder& operator=(const WmaEncoder&) = delete;

    // Each returns 0 or the error code.
    int open(const QString& path, int bitrate);
    int write(const void* data, DWORD length);
    // Encodes what is left and completes the file.
    int close();

private:
    int openCodec(int bitrate);
    int encodePending(bool all);
    int send(const AVFrame* frame);
    void lockFile(const QString& path);
    void release();

    const int m_rate;
    const int m_channels;
    const int m_bytesPerSample;
    std::mutex m_mutex;
    AVCodecContext* m_codec = nullptr;
    AVFormatContext* m_format = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<float> m_pending; // interleaved, less than a frame after each write
    qint64 m_nextPts = 0;
    bool m_headerWritten = false;
    // Holds the advisory lock that keeps the tag writer off the file while
    // it is written; -1 when none.
    int m_lockDescriptor = -1;
};

} // namespace AudioLib
