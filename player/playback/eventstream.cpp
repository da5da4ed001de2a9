/*
 * Keeps a plain pointer, so the stream must outlive the event's use of it.
 */
#include "player/playback/eventstream.h"

EventStream::EventStream(QEvent::Type type, AppStream* stream)
    : QEvent(type)
    , m_stream(stream)
{
}

EventStream::~EventStream() = default;
