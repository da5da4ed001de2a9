#include "platform/win/windowmessages.h"

#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace Win {

namespace {

struct Window
{
    QString className;
    CopyDataReceiver receiver;
    std::function<void()> closeReceiver;
    QString title;
};

// Ordered by handle, so that the first registered window of a class is found first.
struct Registry
{
    QMutex mutex;
    std::map<WindowHandle, Window> windows;
    WindowHandle lastHandle = 0;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

WindowHandle findWindow(const QString& className)
{
    return findWindowEx(0, className);
}

WindowHandle findWindowEx(WindowHandle after, const QString& className, const QString& title)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    for (auto entry = windows.windows.upper_bound(after); entry != windows.windows.end(); ++entry) {
        const Window& window = entry->second;
        if ((className.isEmpty() || window.className == className) && (title.isNull() || window.title == title))
            return entry->first;
    }
    return 0;
}

QString windowText(WindowHandle window, int maxCount)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    const auto found = windows.windows.find(window);
    if (found == windows.windows.end() || maxCount < 1)
        return QString();
    return found->second.title.left(maxCount - 1);
}

bool setWindowText(WindowHandle window, const QString& title)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    const auto found = windows.windows.find(window);
    if (found == windows.windows.end())
        return false;
    found->second.title = title;
    return true;
}

bool isWindow(WindowHandle window)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    return windows.windows.count(window) != 0;
}

bool sendCopyData(WindowHandle window, const CopyData& record, WindowHandle sender)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    const auto found = windows.windows.find(window);
    if (found == windows.windows.end())
        return false;
    if (found->second.receiver)
        found->second.receiver(sender, record);
    return true;
}

bool sendClose(WindowHandle window)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    const auto found = windows.windows.find(window);
    if (found == windows.windows.end())
        return false;
    if (found->second.closeReceiver)
        found->second.closeReceiver();
    return true;
}

WindowHandle registerWindow(const QString& className, CopyDataReceiver receiver, std::function<void()> closeReceiver)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    const WindowHandle handle = ++windows.lastHandle;
    windows.windows[handle] = Window {className, std::move(receiver), std::move(closeReceiver), QString()};
    return handle;
}

void unregisterWindow(WindowHandle window)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    windows.windows.erase(window);
}

} // namespace Win
