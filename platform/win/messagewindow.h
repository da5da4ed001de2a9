#pragma once

#include "platform/win/windowmessages.h"

#include <QString>

#include <functional>

namespace Win {

// A top-level window of this process as other windows see it: found by its
// class and title, and sent WM_COPYDATA and WM_CLOSE; it exists from
// construction to destruction. The receivers run on the senders' threads
// (see registerWindow).
class MessageWindow
{
public:
    explicit MessageWindow(const QString& className, CopyDataReceiver receiver = {},
                           std::function<void()> closeReceiver = {});
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    WindowHandle handle() const { return m_handle; }
    void setTitle(const QString& title) { setWindowText(m_handle, title); }

private:
    WindowHandle m_handle = 0;
};

} // namespace Win
