#pragma once

#include "player/playback/eventstream.h"

#include <QString>

// Asks the main window to connect an address once the stream it replaces
// has gone.
class EventConnectURL : public EventStream
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(1001);

    EventConnectURL(AppStream* stream, const QString& url);
    ~EventConnectURL() override;

    QString url() const { return m_url; }

private:
    QString m_url;
};
