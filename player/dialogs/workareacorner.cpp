/*
 * Positions a widget by its current size at the work area's corner, then shifts it up or left when
 * that place is taken, so the widget needs its final size first.
 */
#include "player/dialogs/workareacorner.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

const int kGap = 4;

} // namespace

void placeAtWorkAreaCorner(QWidget* widget)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    widget->move(area.right() - widget->width(), area.bottom() - widget->height());
}

void placeAtWorkAreaCorner(QWidget* widget, const QRect& taken)
{
    placeAtWorkAreaCorner(widget);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !taken.isValid() || !widget->geometry().intersects(taken))
        return;
    const QRect area = screen->availableGeometry();
    QPoint corner = widget->pos();
    // With taken.top() at 900 and a height of 200, above is 900 - 4 - 200 = 696.
    const int above = taken.top() - kGap - widget->height();
    if (above >= area.top())
        corner.setY(above);
    else
        corner.setX(taken.left() - kGap - widget->width());
    widget->move(corner);
}
