#pragma once

#include <QString>

class QWidget;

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

// The dark vertical gradient of list headers and pane title bars.
QString headerGradient();

// The fixed sheet of a widget kind in the dark or the light theme; empty
// for a kind the theme leaves alone.
QString themeStyleSheet(int kind, bool dark);

// Gives the widget the current theme's sheet of its kind (tree and list
// views and widgets, else the plain widget sheet), the view's class name
// put in place of the sheet's for the item widgets.
void applyStyleSheet(QWidget* widget);
