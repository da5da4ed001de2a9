#pragma once

class QRect;
class QWidget;

// Moves a top-level widget so that it ends one pixel inside the bottom-right
// corner of the primary screen's work area (the taskbar left out).
void placeAtWorkAreaCorner(QWidget* widget);
// The same corner, unless the widget would cover `taken` there (another
// window's frame): then just above it, or just left of it without room
// above.
void placeAtWorkAreaCorner(QWidget* widget, const QRect& taken);
