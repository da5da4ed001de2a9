#pragma once

#include "platform/audiolib/bassaddons.h"
#include "platform/audiolib/callbackguard.h"
#include "platform/audiolib/childprocess.h"

#include <QByteArray>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace AudioLib {

class JobQueue;

// One encoder: a program fed a channel's samples on its standard input, a
// WAV header first unless told not to, whose standard output goes to the
// caller's callback in order.
//
// Threads: feed() runs on the channel's processing thread; the writer
// thread writes the queued bytes to the program, the reader thread reads its
// output and calls the callback inside m_guard, so that none runs after
// stop(). m_mutex guards m_queue, m_queued, m_inputEnded and m_dropReported;
// the program state is atomic or ChildProcess's own.
class Encoder : public std::enable_shared_from_this<Encoder>
{
public:
    struct Setup
    {
        HENCODE handle = 0;
        DWORD channel = 0;
        int rate = 0;
        int channels = 0;
        int bytesPerSample = 2;
        bool header = true;
        bool autoFree = false;
        // A decoding channel waits for the program; a playing one never does.
        bool waitForRoom = false;
        ENCODEPROC* proc = nullptr;
        void* user = nullptr;
        // Where a stop from the encoder's own callback waits for the program.
        JobQueue* reaper = nullptr;
    };

    explicit Encoder(Setup setup);
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    HENCODE handle() const { return m_setup.handle; }
    DWORD channel() const { return m_setup.channel; }
    bool autoFree() const { return m_setup.autoFree; }

    // 0 or the error code.
    int start(const QStringList& command);
    void feed(const float* samples, qint64 frames);
    bool isActive() { return !m_process.hasExited(); }
    // No more samples: the program reads to the end of its input.
    void endInput();
    // Ends the input and waits for the program and all its output.
    void stop();

private:
    void queue(QByteArray bytes);
    void writeInput();
    bool writeAll(const QByteArray& bytes);
    void readOutput();
    void finish();

    const Setup m_setup;
    ChildProcess m_process;
    CallbackGuard m_guard;
    int m_input = -1; // the writer thread's, once started
    int m_output = -1; // the reader thread's, once started
    std::thread m_writer;
    std::thread m_reader;
    std::atomic<std::thread::id> m_readerId {};
    std::atomic<bool> m_programEnded {false};
    // Writes and reads so far, to tell a slow program from a stuck one.
    std::atomic<quint64> m_progress {0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_queue;
    qint64 m_queued = 0;
    bool m_inputEnded = false;
    bool m_dropReported = false;
};

} // namespace AudioLib
