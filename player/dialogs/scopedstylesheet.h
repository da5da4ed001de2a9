#pragma once

#include <QString>

class QWidget;

// The sheet of list header sections: the dark gradient, white text, a
// grey frame.
QString headerViewStyleSheet();

// The sheet of header labels: the same as the sections'.
QString headerLabelStyleSheet();

// The sheet of tool box tabs: a light grey gradient, rounded, the open
// tab's caption bold.
QString toolBoxStyleSheet();

// Sets the widget's sheet. Scoped, and when the widget has an object name,
// the sheet's class name becomes "class#objectName", so that the sheet
// reaches this widget only and not the lists inside it.
void setScopedStyleSheet(QWidget* widget, const QString& sheet, bool scoped);
