#pragma once

#include "platform/win/windowmessages.h"

#include <QString>

#include <functional>

class QWidget;

namespace Win {

// A top-level window of this process as other windows, here and in the
// user's other programs, see it: found by its class and title, and sent
// WM_COPYDATA and WM_CLOSE; it exists from construction to destruction.
class MessageWindow
{
public:
    // The receivers run on the senders' threads, or on the GUI thread for a
    // sender in another program (see registerWindow).
    explicit MessageWindow(const QString& className, CopyDataReceiver receiver = {},
                           std::function<void()> closeReceiver = {});
    // The widget gets each record as a CopyDataEvent, sent at once on its
    // thread (posted from any other), and WM_CLOSE as a later close(). The
    // widget outlives the window.
    MessageWindow(const QString& className, QWidget* widget);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    WindowHandle handle() const { return m_handle; }
    void setTitle(const QString& title) { setWindowText(m_handle, title); }

private:
    WindowHandle m_handle = 0;
};

} // namespace Win
