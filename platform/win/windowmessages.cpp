#include "platform/win/windowmessages.h"

#include "platform/win/logcategories.h"
#include "platform/win/windowserver.h"
#include "platform/win/windowsocket.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace Win {

namespace {

static_assert(sizeof(WindowHandle) >= 8, "a window handle holds a process id and a window number");

// Lists and titles come from the other program's server thread at once;
// records and WM_CLOSE wait for its GUI thread, as SendMessageW waits.
constexpr int kListTimeoutMs = 1000;
constexpr int kSendTimeoutMs = 5000;

// No program has this many windows; an entry is at least its handle, its
// order and two string lengths.
constexpr quint32 kMaxEntries = 4096;
constexpr quint32 kSmallestEntryBytes = 8 + 8 + 4 + 4;

enum Operation : quint8 { kList = 1, kCopyData = 2, kClose = 3, kSetText = 4 };

// A window's receivers run outside the registry's lock, so the window
// server and the other threads are not held up by a long record; their own
// lock lets unregisterWindow wait for a receiver that runs on another thread.
struct Receivers
{
    std::recursive_mutex mutex;
    bool open = true;
    CopyDataReceiver receiver;
    std::function<void()> closeReceiver;
};

struct Window
{
    QString className;
    std::shared_ptr<Receivers> receivers;
    QString title;
    qint64 order;
};

// A window as the walk sees it, in this program or another one.
struct WindowEntry
{
    WindowHandle handle = 0;
    qint64 order = 0;
    QString className;
    QString title;
};

struct Request
{
    quint8 operation = 0;
    WindowHandle window = 0;
    WindowHandle sender = 0;
    CopyData record;
    QString title;
};

// The windows of this process, by handle: the process id in the high half,
// a number counting up in the low half.
struct Registry
{
    QMutex mutex;
    std::map<WindowHandle, Window> windows;
    quint32 lastNumber = 0;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

qint64 processOf(WindowHandle window)
{
    return qint64(window >> 32);
}

bool isLocal(WindowHandle window)
{
    return processOf(window) == qint64(::getpid());
}

bool isRemote(WindowHandle window)
{
    return window != 0 && !isLocal(window);
}

// The same clock in every process, so the walk runs in the order windows
// were registered in all of the user's programs.
qint64 registrationTime()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QDataStream& operator<<(QDataStream& stream, const WindowEntry& entry)
{
    return stream << quint64(entry.handle) << entry.order << entry.className << entry.title;
}

QDataStream& operator>>(QDataStream& stream, WindowEntry& entry)
{
    quint64 handle = 0;
    stream >> handle >> entry.order >> entry.className >> entry.title;
    entry.handle = WindowHandle(handle);
    return stream;
}

// A reply from another program is read with a bound: a count no list can
// reach would otherwise reserve memory before a single entry is read.
QList<WindowEntry> readEntries(const QByteArray& reply)
{
    QDataStream stream(reply);
    quint32 count = 0;
    stream >> count;
    const quint32 fitting = quint32(reply.size()) / kSmallestEntryBytes;
    if (stream.status() != QDataStream::Ok || count > kMaxEntries || count > fitting) {
        qCWarning(lcPlatform) << "Win::windowmessages ignored a window list of" << count << "entries";
        return {};
    }
    QList<WindowEntry> entries;
    entries.reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        WindowEntry entry;
        stream >> entry;
        if (stream.status() != QDataStream::Ok) {
            qCWarning(lcPlatform) << "Win::windowmessages ignored a damaged window list";
            return {};
        }
        entries << entry;
    }
    return entries;
}

QByteArray encode(const Request& request)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << request.operation << quint64(request.window) << quint64(request.sender)
           << quint64(request.record.dwData) << request.record.data << request.title;
    return bytes;
}

bool decode(const QByteArray& bytes, Request& request)
{
    QDataStream stream(bytes);
    quint64 window = 0;
    quint64 sender = 0;
    quint64 dwData = 0;
    stream >> request.operation >> window >> sender >> dwData >> request.record.data >> request.title;
    request.window = WindowHandle(window);
    request.sender = WindowHandle(sender);
    request.record.dwData = quintptr(dwData);
    return stream.status() == QDataStream::Ok;
}

QByteArray answer(bool done)
{
    return QByteArray(1, done ? '1' : '0');
}

QList<WindowEntry> localEntries()
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    QList<WindowEntry> entries;
    for (const auto& entry : windows.windows)
        entries << WindowEntry {entry.first, entry.second.order, entry.second.className, entry.second.title};
    return entries;
}

// False when the program is gone, is another user's or does not answer in time.
bool exchange(qint64 process, const Request& request, int timeoutMs, QByteArray& reply)
{
    const std::unique_ptr<WindowSocket> socket =
        WindowSocket::connectTo(WindowServer::socketPath(process), timeoutMs);
    return socket && socket->send(encode(request), timeoutMs) && socket->receive(reply, timeoutMs);
}

QList<WindowEntry> remoteEntries(qint64 process)
{
    Request request;
    request.operation = kList;
    QByteArray reply;
    if (!exchange(process, request, kListTimeoutMs, reply))
        return {};
    return readEntries(reply);
}

bool remoteCall(const Request& request, int timeoutMs)
{
    QByteArray reply;
    return exchange(processOf(request.window), request, timeoutMs, reply) && reply == answer(true);
}

// Every window of the user's programs, in the order they were registered.
QList<WindowEntry> allEntries()
{
    QList<WindowEntry> entries = localEntries();
    for (qint64 process : WindowServer::peerProcesses())
        entries += remoteEntries(process);
    std::stable_sort(entries.begin(), entries.end(), [](const WindowEntry& a, const WindowEntry& b) {
        return a.order != b.order ? a.order < b.order : a.handle < b.handle;
    });
    return entries;
}

bool findEntry(WindowHandle window, WindowEntry& found)
{
    const QList<WindowEntry> entries = isRemote(window) ? remoteEntries(processOf(window)) : localEntries();
    for (const WindowEntry& entry : entries) {
        if (entry.handle == window) {
            found = entry;
            return true;
        }
    }
    return false;
}

std::shared_ptr<Receivers> receiversOf(WindowHandle window)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    const auto found = windows.windows.find(window);
    return found == windows.windows.end() ? nullptr : found->second.receivers;
}

bool deliverLocally(const Request& request)
{
    const std::shared_ptr<Receivers> receivers = receiversOf(request.window);
    if (!receivers)
        return false;
    const std::lock_guard<std::recursive_mutex> lock(receivers->mutex);
    if (!receivers->open)
        return false;
    if (request.operation == kCopyData && receivers->receiver)
        receivers->receiver(request.sender, request.record);
    else if (request.operation == kClose && receivers->closeReceiver)
        receivers->closeReceiver();
    return true;
}

bool setLocalText(WindowHandle window, const QString& title)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    const auto found = windows.windows.find(window);
    if (found == windows.windows.end())
        return false;
    found->second.title = title;
    return true;
}

// Another program's records reach the receivers on the GUI thread, where
// the windows live; without an application they run here.
void runOnGuiThread(std::function<void()> work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application && application->thread() != QThread::currentThread())
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
    else
        work();
}

// On the server's thread: a request of another program of the user.
void answerRequest(std::shared_ptr<WindowSocket> connection, const QByteArray& bytes)
{
    Request request;
    if (!decode(bytes, request))
        return;
    switch (request.operation) {
    case kList: {
        QByteArray reply;
        QDataStream stream(&reply, QIODevice::WriteOnly);
        stream << localEntries();
        connection->send(reply, kListTimeoutMs);
        break;
    }
    case kSetText:
        connection->send(answer(setLocalText(request.window, request.title)), kListTimeoutMs);
        break;
    case kCopyData:
    case kClose:
        runOnGuiThread([connection, request] { connection->send(answer(deliverLocally(request)), kListTimeoutMs); });
        break;
    default:
        break;
    }
}

bool send(WindowHandle window, quint8 operation, const CopyData& record, WindowHandle sender)
{
    Request request;
    request.operation = operation;
    request.window = window;
    request.sender = sender;
    request.record = record;
    return isRemote(window) ? remoteCall(request, kSendTimeoutMs) : deliverLocally(request);
}

} // namespace

WindowHandle findWindow(const QString& className)
{
    return findWindowEx(0, className);
}

WindowHandle findWindowEx(WindowHandle after, const QString& className, const QString& title)
{
    const QList<WindowEntry> entries = allEntries();
    int start = 0;
    if (after != 0) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [after](const WindowEntry& entry) { return entry.handle == after; });
        if (found == entries.end())
            return 0;
        start = int(found - entries.begin()) + 1;
    }
    for (int i = start; i < entries.size(); ++i) {
        const WindowEntry& entry = entries.at(i);
        if ((className.isEmpty() || entry.className == className) && (title.isNull() || entry.title == title))
            return entry.handle;
    }
    return 0;
}

QString windowText(WindowHandle window, int maxCount)
{
    WindowEntry entry;
    if (maxCount < 1 || !findEntry(window, entry))
        return QString();
    return entry.title.left(maxCount - 1);
}

bool setWindowText(WindowHandle window, const QString& title)
{
    if (!isRemote(window))
        return setLocalText(window, title);
    Request request;
    request.operation = kSetText;
    request.window = window;
    request.title = title;
    return remoteCall(request, kListTimeoutMs);
}

bool isWindow(WindowHandle window)
{
    WindowEntry entry;
    return findEntry(window, entry);
}

bool sendCopyData(WindowHandle window, const CopyData& record, WindowHandle sender)
{
    return send(window, kCopyData, record, sender);
}

bool sendClose(WindowHandle window)
{
    return send(window, kClose, CopyData(), 0);
}

WindowHandle registerWindow(const QString& className, CopyDataReceiver receiver, std::function<void()> closeReceiver)
{
    Registry& windows = registry();
    WindowHandle handle = 0;
    {
        QMutexLocker lock(&windows.mutex);
        handle = (WindowHandle(::getpid()) << 32) | ++windows.lastNumber;
        auto receivers = std::make_shared<Receivers>();
        receivers->receiver = std::move(receiver);
        receivers->closeReceiver = std::move(closeReceiver);
        windows.windows[handle] = Window {className, std::move(receivers), QString(), registrationTime()};
    }
    WindowServer::start(answerRequest);
    return handle;
}

void unregisterWindow(WindowHandle window)
{
    const std::shared_ptr<Receivers> receivers = receiversOf(window);
    if (!receivers)
        return;
    {
        Registry& windows = registry();
        QMutexLocker lock(&windows.mutex);
        windows.windows.erase(window);
    }
    // A receiver running on another thread ends first; none runs after.
    const std::lock_guard<std::recursive_mutex> lock(receivers->mutex);
    receivers->open = false;
}

} // namespace Win
