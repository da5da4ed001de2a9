#pragma once

#include <QPoint>

class QWidget;

namespace TestSupport {

// The mouse of a user at the X display the application uses (XTest): a
// click or a drag goes through the X server to whatever window is there.

// Where a point of the widget lies on the screen, asked of the X server,
// so that it holds whether or not a window manager framed the window.
QPoint screenPosition(const QWidget* widget, const QPoint& local);
QPoint screenCenter(const QWidget* widget);
// Left button clicks at a point of the screen: one, or two in a row. The
// pointer first rests on the point, as a user's hand would.
void clickAt(const QPoint& global, int clicks = 1);
void clickWidget(const QWidget* widget);
// The left button held from one point to the other, moved in small steps.
void dragOnScreen(const QPoint& from, const QPoint& to);

} // namespace TestSupport
