#pragma once

#include <QWheelEvent>

// The one wheel rule of every wheel handler: a turn towards the user
// (negative delta) is "up", zero or a turn away is "down".
inline bool isWheelTowardsUser(const QWheelEvent* event)
{
    return event->angleDelta().y() < 0;
}
