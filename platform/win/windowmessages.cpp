#include "platform/win/windowmessages.h"

#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace Win {

namespace {

struct Window
{
    QString className;
    std::function<void(const CopyData&)> receiver;
    std::function<void()> closeReceiver;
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
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    for (const auto& entry : windows.windows) {
        if (entry.second.className == className)
            return entry.first;
    }
    return 0;
}

bool isWindow(WindowHandle window)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    return windows.windows.count(window) != 0;
}

bool sendCopyData(WindowHandle window, const CopyData& record)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    const auto found = windows.windows.find(window);
    if (found == windows.windows.end())
        return false;
    found->second.receiver(record);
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

WindowHandle registerWindow(const QString& className, std::function<void(const CopyData&)> receiver,
                            std::function<void()> closeReceiver)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    const WindowHandle handle = ++windows.lastHandle;
    windows.windows[handle] = Window {className, std::move(receiver), std::move(closeReceiver)};
    return handle;
}

void unregisterWindow(WindowHandle window)
{
    Registry& windows = registry();
    QMutexLocker lock(&windows.mutex);
    windows.windows.erase(window);
}

} // namespace Win
