/*
 * Carries the stream alone; the event type tells the rest.
 */
#include "player/mainwindow/eventnewmetadata.h"

EventNewMetaData::EventNewMetaData(AppStream* stream)
    : EventStream(kType, stream)
{
}

EventNewMetaData::~EventNewMetaData() = default;
