#pragma once

#include "platform/win/messagewindow.h"
#include "platform/win/windowmessages.h"

#include <QList>
#include <QMutex>
#include <QString>

namespace Win {

// A window of the given class (and title) that keeps every WM_COPYDATA
// record sent to it, in order; it exists from construction to destruction.
// It stands in for the other programs' windows that the Windows program
// talked to.
// Threads: records arrive on the senders' threads; m_mutex guards
// m_received, m_lastSender and m_closeCount.
class CopyDataSink
{
public:
    explicit CopyDataSink(const QString& className, const QString& title = QString());
    CopyDataSink(const CopyDataSink&) = delete;
    CopyDataSink& operator=(const CopyDataSink&) = delete;

    WindowHandle handle() const { return m_window.handle(); }
    QList<CopyData> received() const;
    // The data of the last record as zero-terminated UTF-16 text; empty when none came.
    QString lastText() const;
    // The sender handle of the last record; 0 when none came.
    WindowHandle lastSender() const;
    // How many WM_CLOSE messages came; the sink stays registered.
    int closeCount() const;

private:
    mutable QMutex m_mutex;
    QList<CopyData> m_received;
    WindowHandle m_lastSender = 0;
    int m_closeCount = 0;
    // Last: it goes first, before the members its receivers fill.
    MessageWindow m_window;
};

} // namespace Win
