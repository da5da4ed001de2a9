#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace Win {

// A top-level window of another program, as FindWindowExW returns it; 0 for none.
using WindowHandle = quintptr;

// The record of a WM_COPYDATA message: dwData and the cbData bytes at lpData.
struct CopyData
{
    quintptr dwData = 0;
    QByteArray data;
};

// Linux has no windows of other programs that take WM_COPYDATA: a window of
// a class exists only while a receiver is registered for it (CopyDataSink),
// and sending to it calls that receiver on the sender's thread, synchronously
// as SendMessageW does. Any thread may call these.

// The first window of the class still registered (FindWindowExW with no
// parent and no child to start after).
WindowHandle findWindow(const QString& className);
bool isWindow(WindowHandle window);
// SendMessageW(window, WM_COPYDATA, 0, &record); false when there is no such window.
bool sendCopyData(WindowHandle window, const CopyData& record);
// SendMessageW(window, WM_CLOSE, 0, 0); false when there is no such window.
bool sendClose(WindowHandle window);

// For CopyDataSink: the receiver runs under the registry's lock, so it must
// not call back into these functions.
// The close receiver may be empty: the window then ignores WM_CLOSE.
WindowHandle registerWindow(const QString& className, std::function<void(const CopyData&)> receiver,
                            std::function<void()> closeReceiver = {});
void unregisterWindow(WindowHandle window);

} // namespace Win
