/*
 * Paints a widget in a stored set of colours by building a style sheet around its object name and
 * adding a palette colour for links. The copy operations carry over the colours alone.
 */
#include "player/storage/colorinfo.h"

#include <QPalette>
#include <QWidget>

namespace {

// An invalid colour is black.
QString colorName(const QColor& color)
{
    return color.isValid() ? color.name() : QStringLiteral("#000000");
}

} // namespace

// A QObject cannot be copied, so the base starts fresh: parent, object name and connections stay
// with the source.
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

void ColorInfo::styleSheet(QWidget* widget, int radius) const
{
    if (!widget || isEmpty())
        return;
    const QString name = widget->objectName();
    // The name in the selector keeps the colours from spreading to child widgets, so the widget
    // needs its object name before this call.
    QString sheet = QStringLiteral("QWidget#%1 { background-color: %2; color: %3; link-color: %4; ")
                        .arg(name, colorName(background), colorName(foreground), colorName(foreground));
    if (radius != 0)
        sheet += QStringLiteral("\n\t\tborder-width: 0px;\n\t\tpadding: 0px;\n\t\tborder-style: solid;"
                                "\n\t\tborder-radius: %1px;")
                     .arg(radius);
    sheet += QStringLiteral(" }");
    sheet += QStringLiteral(" QToolTip#%1 { background-color: blue; color: white; }").arg(name);
    widget->setStyleSheet(sheet);
    // Style sheets cannot colour the links of rich text: the palette does.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Link, QColor(colorName(foreground)));
    widget->setPalette(palette);
}
