#pragma once

#include "player/dialogs/minipanel.h"

#include <QApplication>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

// Pointing at the mini player as a listener does.
namespace MiniPanelTesting {

// A point of the window itself, where no child takes the mouse.
inline QPoint barePoint(const MiniPanel& panel)
{
    for (int y = 0; y < panel.height(); y += 2)
        for (int x = 0; x < panel.width(); x += 2)
            if (!panel.childAt(x, y))
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// As the system delivers a wheel turn: to the widget under the pointer,
// then up to its parents while they leave it.
inline void turnWheel(QWidget* target, const QPoint& position, int delta)
{
    QWheelEvent event(position, target->mapToGlobal(position), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

} // namespace MiniPanelTesting
