/*
 * Holds the text by value, so the caller's string may go first.
 */
#include "player/playback/eventstatusmess.h"

EventStatusMess::EventStatusMess(AppStream* stream, const QString& text)
    : EventStream(kType, stream)
    , m_text(text)
{
}

EventStatusMess::~EventStatusMess() = default;
