/*
 * Registers a window that other windows can find and message, for as long as the object lives. The
 * widget constructor builds on the other one, with receivers that turn a record into a
 * CopyDataEvent and a close request into a queued close().
 */
#include "platform/win/messagewindow.h"

#include "platform/win/copydataevent.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

namespace Win {

MessageWindow::MessageWindow(const QString& className, CopyDataReceiver receiver,
                             std::function<void()> closeReceiver)
    : m_handle(registerWindow(className, std::move(receiver), std::move(closeReceiver)))
{
}

MessageWindow::MessageWindow(const QString& className, QWidget* widget)
    : MessageWindow(
        className,
        [widget](WindowHandle sender, const CopyData& record) {
            // sendEvent works only on the widget's own thread and returns after the record was
            // handled. A posted event must be on the heap, because Qt deletes it.
            if (QThread::currentThread() == widget->thread()) {
                CopyDataEvent event(sender, record);
                QCoreApplication::sendEvent(widget, &event);
            } else {
                QCoreApplication::postEvent(widget, new CopyDataEvent(sender, record));
            }
        },
        // Closing tears this window down while its receiver runs: later.
        [widget] { QMetaObject::invokeMethod(widget, [widget] { widget->close(); }, Qt::QueuedConnection); })
{
}

MessageWindow::~MessageWindow()
{
    unregisterWindow(m_handle);
}

} // namespace Win
