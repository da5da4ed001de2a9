/*
 * Asks the X server to translate the window's own origin into root window coordinates, which
 * leaves Qt's cached geometry out of the answer.
 */
#include "tests/support/xwindowplace.h"

#include <QX11Info>

#include <X11/Xlib.h>

namespace TestSupport {

QPoint x11ContentsPlace(const QWidget& window)
{
    Display* display = QX11Info::display();
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, window.winId(), QX11Info::appRootWindow(), 0, 0, &x, &y, &child);
    return QPoint(x, y);
}

} // namespace TestSupport
