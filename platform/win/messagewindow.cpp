#include "platform/win/messagewindow.h"

namespace Win {

MessageWindow::MessageWindow(const QString& className, CopyDataReceiver receiver,
                             std::function<void()> closeReceiver)
    : m_handle(registerWindow(className, std::move(receiver), std::move(closeReceiver)))
{
}

MessageWindow::~MessageWindow()
{
    unregisterWindow(m_handle);
}

} // namespace Win
