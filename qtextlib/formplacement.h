#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace QT_EXT {

// A widget of a form laid out by hand: named for tests and saved state,
// and put at its place.
template <class Widget>
Widget* placedWidget(Widget* widget, const QString& objectName, const QRect& geometry)
{
    widget->setObjectName(objectName);
    widget->setGeometry(geometry);
    return widget;
}

} // namespace QT_EXT
