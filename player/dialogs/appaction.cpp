/*
 * Turns a wheel event handed to the action into one of two signals, chosen by isWheelTowardsUser,
 * and passes the event pointer on to the receivers.
 */
#include "player/dialogs/appaction.h"

#include "player/dialogs/wheeldirection.h"
#include "qtextlib/logcategories.h"

#include <QWheelEvent>

AppAction::AppAction(QObject* parent)
    : QAction(parent)
{
}

AppAction::AppAction(const QString& text, QObject* parent)
    : QAction(text, parent)
{
}

void AppAction::wheelEvent(QWheelEvent* event)
{
    qCDebug(QT_EXT::lcUi) << "AppAction::wheelEvent(QWheelEvent* event) " << event->angleDelta().y();
    if (isWheelTowardsUser(event))
        emit signal_mouseWheelUp(event);
    else
        emit signal_mouseWheelDown(event);
}
