/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The parent blocks
 * on the pipe until the number and its newline arrive, the pipe closes or the wait runs out. A
 * start without a number ends in stop(), which also reaps the child.
 */
#include "tests/support/xvfbserver.h"

#include <QByteArray>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

constexpr int kStartTimeoutMs = 10000;

// Reads the display number Xvfb writes once it accepts connections.
QByteArray readDisplayNumber(int fd)
{
    QByteArray number;
    pollfd waitFor{fd, POLLIN, 0};
    // The timeout holds for each byte waited for, not for the whole number.
    while (::poll(&waitFor, 1, kStartTimeoutMs) > 0) {
        char c = 0;
        if (::read(fd, &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    return number;
}

} // namespace

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::start(const char* screen)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(fds[0]);
        const QByteArray fd = QByteArray::number(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-screen", "0", screen,
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's write end must be closed by now: if the exec fails, the child's exit then ends
    // the read at once.
    const QByteArray number = m_pid > 0 ? readDisplayNumber(fds[0]) : QByteArray();
    ::close(fds[0]);
    if (number.isEmpty()) {
        stop();
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number);
    return true;
}

void XvfbServer::stop()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
    // Makes a second stop() do nothing, as when the destructor follows a failed start.
    m_pid = -1;
}

} // namespace TestSupport
