/*
 * Adds only its own event type, by which a receiver recognises it.
 */
#include "player/playback/eventstartrecording.h"

EventStartRecording::EventStartRecording(AppStream* stream)
    : EventStream(kType, stream)
{
}

EventStartRecording::~EventStartRecording() = default;
