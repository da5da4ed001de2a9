/*
 * Carries messages over a Unix stream socket, each preceded by its length. send and receive turn
 * their time-out into one deadline for length and body together, and wait in poll only when the
 * socket has no room or no data. receiveAvailable does not wait: it keeps what has come in
 * m_partial and goes on from there at the next call. As receive does not look at m_partial, the
 * two are not to be mixed within a message. A failed send or receive may leave a message half
 * done, so the connection is then of no further use.
 */
#include "platform/win/windowsocket.h"

#include "platform/win/logcategories.h"
#include "platform/win/peeruser.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Win {

namespace {

// No record between programs comes near this; a longer length is garbage.
constexpr quint32 kMaxMessageSize = 64 * 1024 * 1024;
constexpr int kReadChunk = 64 * 1024;

qint64 deadlineAfter(int timeoutMs)
{
    return QDeadlineTimer(timeoutMs).deadline();
}

int remainingMs(qint64 deadline)
{
    QDeadlineTimer timer;
    timer.setDeadline(deadline);
    return int(timer.remainingTime());
}

// To be asked straight after the failed call, before anything else can set errno.
bool isWouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

} // namespace

// Takes over the descriptor, which the destructor closes.
WindowSocket::WindowSocket(int descriptor)
    : m_descriptor(descriptor)
{
}

WindowSocket::~WindowSocket()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::unique_ptr<WindowSocket> WindowSocket::connectTo(const QString& path, int timeoutMs)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (name.size() >= int(sizeof(address.sun_path)))
        return nullptr;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return nullptr;
    // Owned from here on, so the early returns below close it.
    auto socket = std::make_unique<WindowSocket>(descriptor);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (errno != EAGAIN && errno != EINPROGRESS)
            return nullptr;
        // A full backlog: the listener is busy; wait for it within the time-out.
        if (!socket->waitFor(POLLOUT, deadlineAfter(timeoutMs)))
            return nullptr;
        int error = 0;
        socklen_t length = sizeof(error);
        if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return nullptr;
    }
    if (!socket->isPeerSameUser()) {
        qCWarning(lcPlatform) << "Win::WindowSocket::connectTo refused" << path << "of user" << socket->peerUserId();
        return nullptr;
    }
    return socket;
}

qint64 WindowSocket::peerUserId() const
{
    return Win::peerUserId(m_descriptor);
}

bool WindowSocket::isPeerSameUser() const
{
    return Win::isPeerSameUser(m_descriptor);
}

bool WindowSocket::send(const QByteArray& message, int timeoutMs)
{
    const qint64 deadline = deadlineAfter(timeoutMs);
    const quint32 size = quint32(message.size());
    return writeAll(reinterpret_cast<const char*>(&size), sizeof(size), deadline)
        && writeAll(message.constData(), message.size(), deadline);
}

bool WindowSocket::receive(QByteArray& message, int timeoutMs)
{
    const qint64 deadline = deadlineAfter(timeoutMs);
    quint32 size = 0;
    // The length is checked before the buffer is resized to it. With a length of 0 the message is
    // complete here, as readAll has nothing to read.
    if (!readAll(reinterpret_cast<char*>(&size), sizeof(size), deadline) || size > kMaxMessageSize)
        return false;
    message.resize(int(size));
    return readAll(message.data(), size, deadline);
}

WindowSocket::Receipt WindowSocket::receiveAvailable(QByteArray& message)
{
    const int lengthBytes = int(sizeof(quint32));
    for (;;) {
        // First the four length bytes are wanted, then the body: with a length of 5 and 4 bytes
        // held, 4 + 5 - 4 = 5 are left. Reading never goes past this message, so the next one
        // stays in the socket.
        int wanted = lengthBytes - m_partial.size();
        if (wanted <= 0) {
            quint32 size = 0;
            std::memcpy(&size, m_partial.constData(), sizeof(size));
            if (size > kMaxMessageSize)
                return Receipt::Failed;
            wanted = lengthBytes + int(size) - m_partial.size();
            if (wanted == 0) {
                message = m_partial.mid(lengthBytes);
                m_partial.clear();
                return Receipt::Complete;
            }
        }
        // Grows with what arrives, not with what the length claims.
        wanted = qMin(wanted, kReadChunk);
        const int had = m_partial.size();
        m_partial.resize(had + wanted);
        const ssize_t got = ::recv(m_descriptor, m_partial.data() + had, size_t(wanted), MSG_DONTWAIT);
        // Cuts off the room that recv did not fill; on an error the -1 counts as 0.
        m_partial.resize(had + int(qMax<ssize_t>(got, 0)));
        // 0 means that the other end has closed, even in the middle of a message; an interrupted
        // call goes round again.
        if (got == 0 || (got < 0 && errno != EINTR && !isWouldBlock()))
            return Receipt::Failed;
        if (got < 0 && isWouldBlock())
            return Receipt::Partial;
    }
}

bool WindowSocket::writeAll(const char* data, qint64 size, qint64 deadline)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed connection an EPIPE error instead of a SIGPIPE, which would
        // by default end the process. The deadline is looked at only when there is no room, so a
        // write that fits succeeds even with a time-out of 0.
        const ssize_t written = ::send(m_descriptor, data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            data += written;
            size -= written;
        } else if (written < 0 && (errno == EINTR || (isWouldBlock() && waitFor(POLLOUT, deadline)))) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

bool WindowSocket::readAll(char* data, qint64 size, qint64 deadline)
{
    while (size > 0) {
        const ssize_t got = ::recv(m_descriptor, data, size_t(size), MSG_DONTWAIT);
        if (got > 0) {
            data += got;
            size -= got;
        } else if (got == 0) {
            return false;
        } else if (errno == EINTR || (isWouldBlock() && waitFor(POLLIN, deadline))) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

bool WindowSocket::waitFor(short events, qint64 deadline)
{
    for (;;) {
        // Worked out anew on each turn, so signals do not lengthen the wait.
        const int left = remainingMs(deadline);
        if (left <= 0)
            return false;
        pollfd entry {m_descriptor, events, 0};
        const int ready = ::poll(&entry, 1, left);
        // A hang-up or an error counts as ready too; the caller's next send or recv reports it.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace Win
