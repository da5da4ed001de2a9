/*
 * Steps the value by one for a wheel turn with Ctrl held, whatever the size of the turn, and
 * leaves other turns to QSlider.
 */
#include "player/dialogs/appvolume.h"

#include "player/dialogs/wheeldirection.h"
#include "qtextlib/logcategories.h"

#include <QWheelEvent>

AppVolume::AppVolume(QWidget* parent)
    : QSlider(parent)
{
}

void AppVolume::wheelEvent(QWheelEvent* event)
{
    qCDebug(QT_EXT::lcUi) << "AppVolume::wheelEvent delta=" << event->angleDelta().y();
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QSlider::wheelEvent(event);
        return;
    }
    setValue(value() + (isWheelTowardsUser(event) ? -1 : 1));
    event->accept();
}
