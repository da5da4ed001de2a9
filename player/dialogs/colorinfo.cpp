/*
 * Turns the colours into a style sheet for one widget and mirrors the foreground into its palette.
 * Copying takes the three colours and nothing of the QObject part.
 */
#include "player/dialogs/colorinfo.h"

#include <QPalette>
#include <QWidget>

ColorInfo::ColorInfo(const ColorInfo& other)
    : QObject()
    , background(other.background)
    , foreground(other.foreground)
    , third(other.third)
{
}

ColorInfo& ColorInfo::operator=(const ColorInfo& other)
{
    background = other.background;
    foreground = other.foreground;
    third = other.third;
    return *this;
}

void ColorInfo::styleSheet(QWidget* widget, int radius, bool gradient) const
{
    if (!widget || isEmpty())
        return;
    // The selector is the object name, so the widget must have one before this call; child widgets
    // with other names do not match.
    QString sheet = QStringLiteral("#%1 { ").arg(widget->objectName());
    if (background.isValid() && gradient)
        sheet += QStringLiteral("background: qconicalgradient(cx:0.5, cy:0.5, angle:90, stop:0 %1, stop:1 %2); ")
                     .arg(background.lighter(130).name(), background.name());
    else if (background.isValid())
        sheet += QStringLiteral("background-color: %1; ").arg(background.name());
    if (foreground.isValid())
        sheet += QStringLiteral("color: %1; ").arg(foreground.name());
    if (radius > 0)
        sheet += QStringLiteral("border-width: 0px; padding: 0px; border-style: solid; border-radius: %1px; ").arg(radius);
    sheet += QLatin1Char('}');
    widget->setStyleSheet(sheet);
    // Links take their colour from the palette, not from the sheet's color property, so the
    // foreground is set there too.
    if (foreground.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Link, foreground);
        widget->setPalette(palette);
    }
}
