#include "player/dialogs/traymenu.h"

#include "player/dialogs/wheeldirection.h"

#include <QWheelEvent>

TrayMenu::TrayMenu(QWidget* parent)
    : QMenu(parent)
{
}

// The menu keeps the event: a long menu must not scroll under the wheel.
void TrayMenu::wheelEvent(QWheelEvent* event)
{
    if (isWheelTowardsUser(event))
        emit signal_mouseWheelUp(event);
    else
        emit signal_mouseWheelDown(event);
    event->accept();
}
