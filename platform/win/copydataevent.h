#pragma once

#include "platform/win/windowmessages.h"

#include <QEvent>

namespace Win {

// A WM_COPYDATA record as it reaches a widget's window (MessageWindow with a
// widget): on the widget's thread, with a copy of the record.
class CopyDataEvent : public QEvent
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 0x004A);

    CopyDataEvent(WindowHandle sender, const CopyData& record)
        : QEvent(kType)
        , m_sender(sender)
        , m_record(record)
    {
    }

    WindowHandle sender() const { return m_sender; }
    const CopyData& record() const { return m_record; }

private:
    WindowHandle m_sender;
    CopyData m_record;
};

} // namespace Win
