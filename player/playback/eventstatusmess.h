#pragma once

#include "player/playback/eventstream.h"

#include <QString>

// A status line of a stream for the main window; an empty text clears it.
class EventStatusMess : public EventStream
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1002);

    EventStatusMess(AppStream* stream, const QString& text);
    ~EventStatusMess() override;

    QString text() const { return m_text; }

private:
    QString m_text;
};
