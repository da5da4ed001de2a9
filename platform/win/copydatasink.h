#pragma once

#include "platform/win/windowmessages.h"

#include <QList>
#include <QMutex>
#include <QString>

namespace Win {

// A window of the given class that keeps every WM_COPYDATA record sent to
// it, in order; it exists from construction to destruction. It stands in
// for the other programs' windows that the Windows program talked to.
// Threads: records arrive on the senders' threads; m_mutex guards m_received
// and m_closeCount.
class CopyDataSink
{
public:
    explicit CopyDataSink(const QString& className);
    ~CopyDataSink();
    CopyDataSink(const CopyDataSink&) = delete;
    CopyDataSink& operator=(const CopyDataSink&) = delete;

    WindowHandle handle() const { return m_handle; }
    QList<CopyData> received() const;
    // The data of the last record as zero-terminated UTF-16 text; empty when none came.
    QString lastText() const;
    // How many WM_CLOSE messages came; the sink stays registered.
    int closeCount() const;

private:
    mutable QMutex m_mutex;
    QList<CopyData> m_received;
    int m_closeCount = 0;
    WindowHandle m_handle = 0;
};

} // namespace Win
