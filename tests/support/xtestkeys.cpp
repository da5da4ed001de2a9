/*
 * Plays one key chord into the X server through XTest: the modifiers go down in list order, the
 * key is pressed and released, then the modifiers come up.
 */
#include "tests/support/xtestkeys.h"

#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace TestSupport {

void pressX11Key(const QList<unsigned long>& modifiers, unsigned long key)
{
    Display* display = QX11Info::display();
    for (unsigned long modifier : modifiers)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, 0);
    for (unsigned long modifier : modifiers)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), False, 0);
    // Xlib may hold the events in its output buffer until this flush.
    XFlush(display);
}

} // namespace TestSupport
