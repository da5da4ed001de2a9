// The window's own pixel layout: the form's widgets keep fixed geometries
// and are moved and stretched by the size difference on every resize.

#include "player/mainwindow/saffrel.h"

void Saffrel::slot_resize()
{
    resizeEvent(nullptr);
}
