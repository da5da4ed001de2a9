/*
 * Draws a clear button from the palette, a disc with a cross, and ties its visibility to the text
 * it is told about.
 */
#include "qtextlib/clearbutton.h"

#include <QPainter>

namespace QT_EXT {

ClearButton::ClearButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("Clear"));
    hide();
}

void ClearButton::textChanged(const QString& text)
{
    setVisible(!text.isEmpty());
}

void ClearButton::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    // One fifth of the width is the margin: at 20 by 20, o is 4, the disc spans 12 pixels and the
    // cross runs from 8 to 12.
    const int o = w / 5;
    const QColor circle = palette().color(isDown() ? QPalette::Dark : QPalette::Mid);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(circle);
    painter.setPen(circle);
    painter.drawEllipse(o, o, w - 2 * o, w - 2 * o);
    painter.setPen(palette().color(QPalette::Base));
    painter.drawLine(2 * o, 2 * o, w - 2 * o, h - 2 * o);
    painter.drawLine(2 * o, h - 2 * o, w - 2 * o, 2 * o);
}

} // namespace QT_EXT
