#include "platform/win/windowserver.h"

#include "platform/win/logcategories.h"
#include "platform/win/userruntimepath.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Win {

namespace {

// A request is short; a connection that sends nothing is dropped.
constexpr int kRequestTimeoutMs = 1000;

// The listening socket and its thread; the socket file goes at exit.
class Listener
{
public:
    ~Listener() { stop(); }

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
        if (path.size() >= int(sizeof(address.sun_path))) {
            qCWarning(lcPlatform) << "Win::WindowServer socket path too long" << path;
            return -1;
        }
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (descriptor < 0)
            return -1;
        // A socket of an earlier process with the same id is left over.
        ::unlink(path.constData());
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
        while (!m_stopping) {
            const int connection = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                break;
            }
            serve(std::make_shared<WindowSocket>(connection));
        }
    }

    void serve(const std::shared_ptr<WindowSocket>& connection)
    {
        if (!connection->isPeerSameUser()) {
            qCWarning(lcPlatform) << "Win::WindowServer refused a program of user" << connection->peerUserId();
            return;
        }
        QByteArray request;
        if (connection->receive(request, kRequestTimeoutMs))
            m_handler(connection, request);
    }

    void stop()
    {
        if (m_descriptor < 0)
            return;
        m_stopping = true;
        // Wakes the blocked accept.
        ::shutdown(m_descriptor, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_descriptor);
        ::unlink(m_path.constData());
    }

    QMutex m_mutex;
    int m_descriptor = -1;
    QByteArray m_path;
    WindowServer::Handler m_handler;
    std::atomic<bool> m_stopping {false};
    std::thread m_thread;
};

Listener& listener()
{
    static Listener instance;
    return instance;
}

bool isPrivateFolder(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid()
        && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool isGone(qint64 processId)
{
    return ::kill(pid_t(processId), 0) != 0 && errno == ESRCH;
}

} // namespace

bool WindowServer::start(Handler handler)
{
    return listener().start(std::move(handler));
}

QString WindowServer::folder()
{
    const QString path = userRuntimePath(QStringLiteral("velmora-windows"));
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QString();
    if (!isPrivateFolder(name)) {
        qCWarning(lcPlatform) << "Win::WindowServer::folder not private to the user:" << path;
        return QString();
    }
    return path;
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
