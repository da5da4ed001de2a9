#pragma once

#include <QEvent>

// A code for Velmora posted to the player's page object, which passes it
// on half a second later.
class NotifyEvent : public QEvent
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 1);

    explicit NotifyEvent(uint code);

    uint code() const { return m_code; }

private:
    uint m_code;
};
