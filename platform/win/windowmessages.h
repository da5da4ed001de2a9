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

// Linux has no windows of other programs that take WM_COPYDATA: a window
// exists while a program registers it (MessageWindow, CopyDataSink). The
// windows of the user's other programs are reached through their local
// sockets (WindowServer); programs of other users are never seen. The
// top-level windows are walked in the order they were registered, over all
// of the user's programs. A send waits until the receiver has run, as
// SendMessageW does: in this program on the sender's thread, in another on
// that program's GUI thread, giving up after a time-out. Any thread may
// call these.

// The first window of the class still registered (FindWindowExW with no
// parent and no child to start after).
WindowHandle findWindow(const QString& className);
// FindWindowExW(0, after, className, title): the next top-level window
// after the given one (0: from the first) whose class is className (empty:
// any) and whose title is title (null: any); 0 when there is none or the
// given window is gone.
WindowHandle findWindowEx(WindowHandle after, const QString& className, const QString& title = QString());
bool isWindow(WindowHandle window);
// GetWindowTextW with a buffer of maxCount characters: the title cut to
// maxCount - 1 characters; empty when there is no such window.
QString windowText(WindowHandle window, int maxCount);
// SetWindowTextW; false when there is no such window.
bool setWindowText(WindowHandle window, const QString& title);
// SendMessageW(window, WM_COPYDATA, sender, &record); false when there is no
// such window or its program did not answer in time. A window without a
// receiver takes the record and ignores it.
bool sendCopyData(WindowHandle window, const CopyData& record, WindowHandle sender = 0);
// SendMessageW(window, WM_CLOSE, 0, 0); false when there is no such window.
bool sendClose(WindowHandle window);

// The receiver of a window's WM_COPYDATA records: the sender's handle and the record.
using CopyDataReceiver = std::function<void(WindowHandle sender, const CopyData& record)>;

// For MessageWindow: the receivers run outside the registry's lock, one at a
// time per window; unregistering waits for one that runs on another thread,
// and none runs afterwards. Either receiver may be empty: the window then
// ignores its records or WM_CLOSE. The first registration starts this
// program's socket for the others.
WindowHandle registerWindow(const QString& className, CopyDataReceiver receiver = {},
                            std::function<void()> closeReceiver = {});
void unregisterWindow(WindowHandle window);

} // namespace Win
