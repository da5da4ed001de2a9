#include "player/playback/peakmeter.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {

// A full level still leaves a sliver of background.
const int kHighestLevel = 98;

void setColorByName(QColor& color, const QString& name)
{
    if (!name.isEmpty())
        color = QColor(name);
}

} // namespace

PeakMeter::PeakMeter(QWidget* parent)
    : QLabel(parent)
    , m_background(palette().color(QPalette::Window))
    , m_top(palette().color(QPalette::WindowText))
    , m_bottom(palette().color(QPalette::BrightText))
{
}

// The window's timer passes the levels many times a second; a steady
// level is painted once. An active meter fills every pixel of its area, so
// nothing beneath it needs painting first.
void PeakMeter::setLevel(int level, bool active)
{
    if (m_shown && level == m_level && active == m_active)
        return;
    m_level = level;
    m_active = active;
    m_shown = true;
    setAttribute(Qt::WA_OpaquePaintEvent, coversItsArea());
    repaint();
}

bool PeakMeter::coversItsArea() const
{
    for (const QColor& color : {m_background, m_top, m_bottom}) {
        if (!color.isValid() || color.alpha() != 255)
            return false;
    }
    return m_active;
}

void PeakMeter::reset()
{
    setLevel(0, false);
}

void PeakMeter::setColors(const QColor& background, const QColor& top, const QColor& bottom)
{
    m_background = background;
    m_top = top;
    m_bottom = bottom;
    m_shown = false;
}

void PeakMeter::setColorNames(const QString& background, const QString& top, const QString& bottom)
{
    setColorByName(m_background, background);
    setColorByName(m_top, top);
    setColorByName(m_bottom, bottom);
    m_shown = false;
}

void PeakMeter::paintEvent(QPaintEvent* event)
{
    if (!m_active) {
        QLabel::paintEvent(event);
        return;
    }
    paintBar(event->rect());
}

// Rectangles with inclusive edges, as the level's integer arithmetic expects.
void PeakMeter::paintBar(const QRect& area)
{
    const int level = qMin(m_level, kHighestLevel);
    QRect bar = area;
    QRect rest = area;
    QRect gapStrip;
    if (area.height() > area.width()) {
        const int fill = int(area.height() * level / 100.0);
        bar.setRight(bar.right() - m_gap);
        bar.setTop(area.height() - fill);
        rest.setBottom(bar.top());
        if (m_gap != 0)
            gapStrip = QRect(QPoint(bar.right(), area.top()), QPoint(bar.right() + m_gap, area.bottom()));
    } else {
        const int fill = int(area.width() * level / 100.0);
        bar.setBottom(bar.bottom() - m_gap);
        bar.setRight(fill);
        rest.setLeft(bar.right());
        if (m_gap != 0)
            gapStrip = QRect(QPoint(area.left(), bar.bottom()), QPoint(area.right(), bar.bottom() + m_gap));
    }
    QPainter painter(this);
    if (gapStrip.isValid())
        painter.fillRect(gapStrip, m_background);
    painter.fillRect(rest, m_background);
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    gradient.setColorAt(0, m_top);
    gradient.setColorAt(1, m_bottom);
    painter.fillRect(bar, gradient);
}
