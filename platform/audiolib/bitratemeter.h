#pragma once

#include <QByteArray>
#include <functional>
#include <mutex>

struct AVCodecContext;
struct AVCodecParserContext;

namespace AudioLib {

// Measures the bitrate of a raw stream (MP3, ADTS AAC) from its bytes as
// they arrive: FFmpeg's parser splits them into frames, and the frames'
// bytes over their duration give the rate, so no single frame stands for
// the stream. Bytes that come before the codec is known are kept and
// measured once it is. The listener gets the figure when the measured audio
// first reaches two seconds and once more, final, at eight.
//
// Threads: feed() runs on the download thread, start() and stop() on the
// creating thread; m_mutex guards every member and is held while the
// listener runs.
class BitrateMeter
{
public:
    using Listener = std::function<void(int kbps)>;

    explicit BitrateMeter(Listener listener);
    ~BitrateMeter();
    BitrateMeter(const BitrateMeter&) = delete;
    BitrateMeter& operator=(const BitrateMeter&) = delete;

    // Measures the bytes as frames of `codecId` (an AVCodecID), the kept
    // ones first. Without a parser that tells the frames' durations the
    // listener gets `fallbackKbps` at once instead.
    void start(int codecId, int fallbackKbps);
    // Ends the measuring; nothing more reaches the listener.
    void stop();
    void feed(const char* data, int length);

private:
    enum class State
    {
        Keeping,
        Measuring,
        Done,
    };

    void parse(const char* data, int length);
    void count(int frameBytes);
    void finish(int kbps);
    void release();

    const Listener m_listener;
    std::mutex m_mutex;
    State m_state = State::Keeping;
    QByteArray m_kept;
    QByteArray m_padded; // the parser may read a little past its input
    AVCodecParserContext* m_parser = nullptr;
    AVCodecContext* m_context = nullptr;
    int m_fallbackKbps = 0;
    int m_blindFrames = 0;
    qint64 m_bytes = 0;
    double m_seconds = 0;
    int m_figures = 0;
};

} // namespace AudioLib
