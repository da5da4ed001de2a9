#pragma once

#include <QString>

// Widget kinds of the colour theme's fixed style sheets.
enum StyleSheetKind : int {
    StyleSheetWidget = 1,
    StyleSheetTreeView = 3,
    StyleSheetListView = 4,
    StyleSheetPushButton = 6,
    StyleSheetLabel = 7,
    StyleSheetFrame = 8,
    StyleSheetStatusBar = 9,
    StyleSheetSlider = 10,
};

// The fixed sheet of a widget kind in the dark or the light theme; empty
// for a kind the theme leaves alone.
QString themeStyleSheet(int kind, bool dark);
