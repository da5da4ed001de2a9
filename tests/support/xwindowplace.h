#pragma once

#include <QPoint>
#include <QWidget>

namespace TestSupport {

// Where the X server shows the top-left corner of the window's contents,
// in screen coordinates: the place the window manager answered, which
// the window's own geometry reports only once its events have come in.
QPoint x11ContentsPlace(const QWidget& window);

} // namespace TestSupport
