/*
 * Paints a magnifying glass as one path, a circle and a short handle, with every measure taken
 * from the button's height.
 */
#include "qtextlib/searchbutton.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace QT_EXT {

SearchButton::SearchButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("SearchButton"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void SearchButton::paintEvent(QPaintEvent*)
{
    const int h = height();
    const int w = width();
    // Whole-number division comes first: a height of 24 gives 8, not 9.
    const int side = (h / 5) * 2;
    const QRectF lens(int(h / 5.5), int(h / 3.5), side, side);

    QPainterPath path;
    path.addEllipse(lens);
    // Angles run counterclockwise from three o'clock, so 315 is the lower right, where the handle
    // starts.
    path.arcMoveTo(lens, 315);
    const QPointF c = path.currentPosition();
    path.lineTo(std::min(w - 2, int(c.x()) + h / 6), c.y() + h / 6);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), h / 10, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(path);
}

} // namespace QT_EXT
