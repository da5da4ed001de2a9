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

// The sheet with the class's selectors scoped to the object name,
// "Class#name", so that it reaches that widget alone and not the widgets
// inside it; unchanged without a name.
QString scopedStyleSheet(const QString& sheet, const QString& className, const QString& objectName);

// Gives the widget the current theme's sheet of its kind (list and tree
// views, frames and labels, push buttons, status bars, sliders, else any
// widget), scoped to its object name.
void applyStyleSheet(QWidget* widget);
