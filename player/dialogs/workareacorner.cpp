#include "player/dialogs/workareacorner.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

void placeAtWorkAreaCorner(QWidget* widget)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    widget->move(area.right() - widget->width(), area.bottom() - widget->height());
}
