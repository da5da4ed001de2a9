/*
 * Sets the kind alone; the poster fills text and value afterwards.
 */
#include "player/mainwindow/eventsavetodatabase.h"

EventSaveToDatabase::EventSaveToDatabase(int kind)
    : QEvent(kType)
    , m_kind(kind)
{
}

EventSaveToDatabase::~EventSaveToDatabase() = default;
