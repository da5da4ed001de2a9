#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace TestSupport {

// A named pipe that tells whether anything opened it for reading. A reader
// that opens a pipe blocks until a writer comes: the probe is that writer,
// on a thread of its own, so that a reader goes on (and finds the pipe
// empty) instead of hanging the test. For the tests that check that a path
// from outside is never opened unless it names a regular file.
class FifoProbe
{
public:
    explicit FifoProbe(const QString& path);
    // Lets the writer thread go whether or not a reader came.
    ~FifoProbe();
    FifoProbe(const FifoProbe&) = delete;
    FifoProbe& operator=(const FifoProbe&) = delete;

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }
    // Set before the reader can see the end of the pipe, so a reader that
    // has come back from its read finds it true.
    bool wasOpened() const { return m_opened; }

private:
    void waitForReader();

    QString m_path;
    bool m_valid = false;
    std::atomic<bool> m_releasing {false};
    std::atomic<bool> m_opened {false};
    std::thread m_writer;
};

} // namespace TestSupport
