#pragma once

#include <QStringList>
#include <mutex>
#include <sys/types.h>

namespace AudioLib {

// A program started without a shell: its standard input, and its standard
// output when wanted, on pipes to us (non-blocking on our side), everything
// else it writes to /dev/null. The program's SIGPIPE is the default one, so
// it ends when we stop reading its output.
//
// Threads: start() comes first; the rest may come from any thread, m_mutex
// guards m_exited.
class ChildProcess
{
public:
    ChildProcess() = default;
    // Kills a program still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // 0 or the errno of the failure. The caller owns the descriptors it gets;
    // with `output` null the program's output is dropped.
    int start(const QStringList& command, int* input, int* output);
    bool hasExited();
    // False when the program still runs after `ms`.
    bool waitForExit(int ms);
    void kill();

private:
    pid_t m_pid = -1;
    std::mutex m_mutex;
    bool m_exited = false;
};

} // namespace AudioLib
