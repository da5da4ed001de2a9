#include "platform/audiolib/encoder.h"

#include "platform/audiolib/jobqueue.h"
#include "platform/audiolib/logcategories.h"
#include "platform/audiolib/sampleformat.h"
#include "platform/audiolib/wavheader.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace AudioLib {

namespace {

constexpr int kPollMs = 100;
constexpr auto kFullPipeWait = std::chrono::milliseconds(5);
// A program that neither takes input nor gives output for this long is stuck.
constexpr int kStopTimeoutMs = 10000;
constexpr int kReadBytes = 32 * 1024;
// A decoding channel waits beyond this; a playing one drops beyond the larger
// figure (minutes of sound), which only a program that stopped reading reaches.
constexpr qint64 kWaitQueueBytes = 1 << 20;
constexpr qint64 kDropQueueBytes = 64 << 20;

// A write to a program that ended then fails with EPIPE instead of ending us.
void blockBrokenPipeSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

} // namespace

Encoder::Encoder(Setup setup)
    : m_setup(setup)
{
}

Encoder::~Encoder()
{
    endInput();
    finish();
}

int Encoder::start(const QStringList& command)
{
    const int error = m_process.start(command, &m_input, m_setup.proc ? &m_output : nullptr);
    if (error) {
        qCWarning(lcAudio) << "Encoder::start" << command.value(0) << std::strerror(error);
        return BASS_ERROR_FILEOPEN;
    }
    if (m_setup.header)
        queue(WavHeader::make(m_setup.rate, m_setup.channels, m_setup.bytesPerSample));
    m_writer = std::thread([this] { writeInput(); });
    if (m_output >= 0)
        m_reader = std::thread([this] { readOutput(); });
    return 0;
}

void Encoder::feed(const float* samples, qint64 frames)
{
    const qint64 count = frames * m_setup.channels;
    QByteArray bytes(int(count * m_setup.bytesPerSample), Qt::Uninitialized);
    SampleFormat::fromFloat(samples, count, m_setup.bytesPerSample, bytes.data());
    queue(std::move(bytes));
}

void Encoder::queue(QByteArray bytes)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_setup.waitForRoom)
        m_changed.wait(lock, [this] { return m_queued < kWaitQueueBytes || m_inputEnded; });
    if (m_inputEnded)
        return;
    if (m_queued > kDropQueueBytes) {
        if (!m_dropReported)
            qCWarning(lcAudio) << "Encoder::queue the program does not keep up; samples are dropped";
        m_dropReported = true;
        return;
    }
    m_queued += bytes.size();
    m_queue.push_back(std::move(bytes));
    m_changed.notify_all();
}

void Encoder::endInput()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputEnded = true;
    m_changed.notify_all();
}

void Encoder::writeInput()
{
    blockBrokenPipeSignal();
    for (;;) {
        QByteArray bytes;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_inputEnded; });
            if (m_queue.empty())
                break;
            bytes = std::move(m_queue.front());
            m_queue.pop_front();
            m_queued -= bytes.size();
            m_changed.notify_all();
        }
        if (!writeAll(bytes)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_inputEnded = true;
            m_queue.clear();
            m_queued = 0;
            m_changed.notify_all();
            break;
        }
    }
    ::close(m_input);
}

// False once the program no longer reads.
bool Encoder::writeAll(const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_input, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0) {
            done += written;
            ++m_progress;
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (m_programEnded)
            return false;
        // The program reads a page at a time: letting it take a good part of
        // the pipe before writing again saves a wake-up for every page.
        std::this_thread::sleep_for(kFullPipeWait);
    }
    return true;
}

void Encoder::readOutput()
{
    m_readerId = std::this_thread::get_id();
    std::vector<char> buffer(kReadBytes);
    for (;;) {
        pollfd ready {m_output, POLLIN, 0};
        const int events = ::poll(&ready, 1, kPollMs);
        if (events == 0) {
            // After the program's end only its own children could still hold the pipe.
            if (m_programEnded || m_guard.isClosed())
                break;
            continue;
        }
        const ssize_t got = ::read(m_output, buffer.data(), buffer.size());
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got <= 0)
            break;
        ++m_progress;
        const bool delivered = m_guard.run([&] {
            m_setup.proc(m_setup.handle, m_setup.channel, buffer.data(), DWORD(got), m_setup.user);
        });
        if (!delivered || m_guard.isClosed())
            break;
    }
    ::close(m_output);
}

void Encoder::stop()
{
    endInput();
    if (std::this_thread::get_id() == m_readerId.load()) {
        // Inside our own callback: no more output is delivered, and the
        // program and the threads are waited for elsewhere.
        m_guard.close();
        m_setup.reaper->post([self = shared_from_this()] { self->finish(); });
        return;
    }
    finish();
    m_guard.close();
}

// A slow program (a busy machine, a long backlog) is waited for as long as
// it works: killing it would lose what it has not written yet.
void Encoder::finish()
{
    quint64 seen = m_progress;
    while (!m_process.waitForExit(kStopTimeoutMs)) {
        if (m_progress == seen) {
            qCWarning(lcAudio) << "Encoder::finish the program is stuck; it is killed";
            m_process.kill();
            break;
        }
        seen = m_progress;
    }
    m_programEnded = true;
    if (m_writer.joinable())
        m_writer.join();
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace AudioLib
