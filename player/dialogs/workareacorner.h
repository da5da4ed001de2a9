#pragma once

class QWidget;

// Moves a top-level widget so that it ends one pixel inside the bottom-right
// corner of the primary screen's work area (the taskbar left out).
void placeAtWorkAreaCorner(QWidget* widget);
