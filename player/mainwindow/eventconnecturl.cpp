/*
 * Passes the stream to EventStream and keeps the address itself.
 */
#include "player/mainwindow/eventconnecturl.h"

EventConnectURL::EventConnectURL(AppStream* stream, const QString& url)
    : EventStream(kType, stream)
    , m_url(url)
{
}

EventConnectURL::~EventConnectURL() = default;
