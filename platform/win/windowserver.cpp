/*
 * Listens on a local stream socket named after the process id and passes each complete request to
 * the handler given to start. One thread, owned by the Listener, polls the wake pipe, the
 * listening socket and the unfinished connections, and calls the handler itself, so a handler that
 * blocks holds up the other connections. The list of unfinished requests belongs to that thread
 * alone and needs no lock; the mutex only orders calls of start. The remaining functions find the
 * private folder and list the processes with a socket in it.
 */
#include "platform/win/windowserver.h"

#include "platform/win/logcategories.h"
#include "platform/win/userruntimepath.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Win {

namespace {

// A request is short; a connection that sends nothing is dropped. Requests
// are read side by side, so a slow or silent program delays nobody else.
constexpr int kRequestTimeoutMs = 1000;
// Further connections are closed at once, which keeps the poll list at 66 entries or fewer.
constexpr size_t kMaxPendingConnections = 64;

// A connection whose request is still coming in.
struct PendingRequest
{
    std::shared_ptr<WindowSocket> connection;
    QDeadlineTimer deadline;
};

// The listening socket and its thread; the socket file goes at exit.
class Listener
{
public:
    ~Listener() { stop(); }

    // Only the first successful call counts: later ones return true and drop their handler. After
    // a failure m_descriptor is still -1, so the next call tries again.
    bool start(WindowServer::Handler handler)
    {
        QMutexLocker lock(&m_mutex);
        if (m_descriptor >= 0)
            return true;
        const QString folder = WindowServer::folder();
        if (folder.isEmpty())
            return false;
        m_path = QFile::encodeName(WindowServer::socketPath(::getpid()));
        const int descriptor = listenAt(m_path);
        if (descriptor < 0)
            return false;
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
            ::close(descriptor);
            ::unlink(m_path.constData());
            return false;
        }
        // run reads these members without the lock, so they are set before its thread starts.
        m_descriptor = descriptor;
        m_handler = std::move(handler);
        m_thread = std::thread([this] { run(); });
        return true;
    }

private:
    static int listenAt(const QByteArray& path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // sun_path has 108 bytes on Linux, so 107 are left for the path; the zeroed address
        // supplies the closing null.
        if (path.size() >= int(sizeof(address.sun_path))) {
            qCWarning(lcPlatform) << "Win::WindowServer socket path too long" << path;
            return -1;
        }
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (descriptor < 0)
            return -1;
        // A socket of an earlier process with the same id is left over.
        ::unlink(path.constData());
        // Connecting is refused until listen, so nobody gets in before chmod has narrowed the
        // file's mode.
        if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
            || ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(descriptor, 16) != 0) {
            qCWarning(lcPlatform) << "Win::WindowServer cannot listen at" << path << std::strerror(errno);
            ::close(descriptor);
            return -1;
        }
        return descriptor;
    }

    void run()
    {
        std::vector<PendingRequest> pending;
        while (!m_stopping) {
            std::vector<pollfd> entries {{m_wake[0], POLLIN, 0}, {m_descriptor, POLLIN, 0}};
            for (const PendingRequest& request : pending)
                entries.push_back({request.connection->descriptor(), POLLIN, 0});
            // After a signal revents are still zero, so the turn reads nothing and polls again.
            if (::poll(entries.data(), entries.size(), nextTimeoutMs(pending)) < 0 && errno != EINTR)
                break;
            // Reading comes first because entries match pending by position, and dropping or
            // accepting changes pending. A request that arrives just at its deadline is also read
            // before it can be dropped.
            readRequests(pending, entries);
            dropExpired(pending);
            if (entries[1].revents & POLLIN)
                acceptAll(pending);
        }
    }

    static int nextTimeoutMs(const std::vector<PendingRequest>& pending)
    {
        // -1 lets poll wait without limit when nothing is pending; otherwise the nearest deadline
        // counts: 700 and 300 ms left give 300.
        qint64 timeout = -1;
        for (const PendingRequest& request : pending) {
            const qint64 left = request.deadline.remainingTime();
            timeout = timeout < 0 ? left : qMin(timeout, left);
        }
        return int(timeout);
    }

    void acceptAll(std::vector<PendingRequest>& pending)
    {
        for (;;) {
            const int descriptor = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (descriptor < 0 && errno == EINTR)
                continue;
            if (descriptor < 0)
                return;
            auto connection = std::make_shared<WindowSocket>(descriptor);
            // On continue the last pointer goes and WindowSocket closes the descriptor; nothing of
            // the request has been read by then.
            if (!connection->isPeerSameUser()) {
                qCWarning(lcPlatform) << "Win::WindowServer refused a program of user" << connection->peerUserId();
                continue;
            }
            if (pending.size() >= kMaxPendingConnections) {
                qCWarning(lcPlatform) << "Win::WindowServer dropped a connection: too many requests under way";
                continue;
            }
            // The deadline runs from here, and later bytes do not extend it.
            pending.push_back({std::move(connection), QDeadlineTimer(kRequestTimeoutMs)});
        }
    }

    // entries holds the wake pipe and the listener, then one per pending request.
    void readRequests(std::vector<PendingRequest>& pending, const std::vector<pollfd>& entries)
    {
        std::vector<PendingRequest> kept;
        for (size_t i = 0; i < pending.size(); ++i) {
            // A hang-up or an error sets revents too, so a closed connection is read from here and
            // found out.
            if (!entries[i + 2].revents) {
                kept.push_back(std::move(pending[i]));
                continue;
            }
            QByteArray request;
            const WindowSocket::Receipt receipt = pending[i].connection->receiveAvailable(request);
            if (receipt == WindowSocket::Receipt::Complete)
                m_handler(pending[i].connection, request);
            else if (receipt == WindowSocket::Receipt::Partial)
                kept.push_back(std::move(pending[i]));
        }
        pending.swap(kept);
    }

    static void dropExpired(std::vector<PendingRequest>& pending)
    {
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [](const PendingRequest& request) { return request.deadline.hasExpired(); }),
                      pending.end());
    }

    void stop()
    {
        if (m_descriptor < 0)
            return;
        // The flag is set before the wake byte is written, so the woken thread sees it. The
        // descriptors are closed after the join, as the thread may poll them until then.
        m_stopping = true;
        const char wake = 0;
        if (::write(m_wake[1], &wake, 1) < 0)
            qCWarning(lcPlatform) << "Win::WindowServer cannot wake its thread" << std::strerror(errno);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_wake[0]);
        ::close(m_wake[1]);
        ::close(m_descriptor);
        ::unlink(m_path.constData());
    }

    QMutex m_mutex;
    int m_descriptor = -1;
    // Written to when the thread is to end.
    int m_wake[2] = {-1, -1};
    QByteArray m_path;
    WindowServer::Handler m_handler;
    // Set by the thread that stops the listener and read by the server's own.
    std::atomic<bool> m_stopping {false};
    std::thread m_thread;
};

Listener& listener()
{
    static Listener instance;
    return instance;
}

// A process that ended but was not yet reaped by its parent is gone too.
bool isGone(qint64 processId)
{
    // Signal 0 only asks whether the process exists; EPERM means that it does, under another user.
    if (::kill(pid_t(processId), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows the last ')', as the name in brackets may hold one too: "42 (a) b)
    // Z 1" gives Z.
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

bool WindowServer::start(Handler handler)
{
    return listener().start(std::move(handler));
}

QString WindowServer::folder()
{
    const QString path = userRuntimePath(QStringLiteral("velmora-windows"));
    const QString folder = privateFolder(path);
    if (folder.isEmpty())
        qCWarning(lcPlatform) << "Win::WindowServer::folder no folder private to the user at" << path;
    return folder;
}

QString WindowServer::socketPath(qint64 processId)
{
    return folder() + QLatin1Char('/') + QString::number(processId);
}

QList<qint64> WindowServer::peerProcesses()
{
    const QString path = folder();
    if (path.isEmpty())
        return {};
    QList<qint64> processes;
    QDir dir(path);
    // QDir leaves sockets out without the System flag. Names are sorted as text, so 10 comes
    // before 9.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        bool isNumber = false;
        const qint64 processId = name.toLongLong(&isNumber);
        if (!isNumber || processId == ::getpid())
            continue;
        if (isGone(processId)) {
            dir.remove(name);
            continue;
        }
        processes << processId;
    }
    return processes;
}

} // namespace Win
