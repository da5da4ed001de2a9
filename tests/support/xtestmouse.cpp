/*
 * Plays pointer movement and left button events into the X server through XTest, after turning
 * widget positions into screen positions. Clicks and drags both move the pointer first, wait for
 * it to settle, and only then send button events.
 */
#include "tests/support/xtestmouse.h"

#include <QTest>
#include <QWidget>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace TestSupport {

namespace {

constexpr unsigned int kLeftButton = 1;
constexpr int kMouseSettleMs = 200;
constexpr int kDragSteps = 10;

void moveTo(const QPoint& global)
{
    Display* display = QX11Info::display();
    XTestFakeMotionEvent(display, -1, global.x(), global.y(), 0);
    // Waits until the server has handled the motion, so that a button event sent next lands at the
    // new place.
    XSync(display, False);
}

void pressButton(bool down)
{
    Display* display = QX11Info::display();
    XTestFakeButtonEvent(display, kLeftButton, down ? True : False, 0);
    XFlush(display);
}

} // namespace

QPoint screenPosition(const QWidget* widget, const QPoint& local)
{
    const QWidget* window = widget->window();
    Display* display = QX11Info::display();
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, Window(window->winId()), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QPoint(x, y) + widget->mapTo(window, local);
}

QPoint screenCenter(const QWidget* widget)
{
    return screenPosition(widget, widget->rect().center());
}

void clickAt(const QPoint& global, int clicks)
{
    moveTo(global);
    QTest::qWait(kMouseSettleMs);
    for (int i = 0; i < clicks; ++i) {
        pressButton(true);
        pressButton(false);
    }
}

void clickWidget(const QWidget* widget)
{
    clickAt(screenCenter(widget), 1);
}

void dragOnScreen(const QPoint& from, const QPoint& to)
{
    moveTo(from);
    QTest::qWait(kMouseSettleMs);
    pressButton(true);
    for (int step = 1; step <= kDragSteps; ++step) {
        // Multiplying before dividing keeps the path exact: over 100 pixels step 3 gives 300 / 10
        // = 30, and step 10 ends on the target itself.
        moveTo(from + (to - from) * step / kDragSteps);
        QTest::qWait(kMouseSettleMs / kDragSteps);
    }
    pressButton(false);
}

} // namespace TestSupport
