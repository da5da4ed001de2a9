#include "player/playback/peakmeter.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {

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

// The window's timer passes the levels many times a second; a level that
// draws the same bar is not painted again. An active meter fills every
// pixel of its area, so nothing beneath it needs painting first.
void PeakMeter::setLevel(int level, bool active)
{
    const bool sameBar = !active || barLength(rect(), level) == barLength(rect(), m_level);
    const bool looksSame = m_shown && active == m_active && sameBar;
    m_level = level;
    if (looksSame)
        return;
    m_active = active;
    m_shown = true;
    setAttribute(Qt::WA_OpaquePaintEvent, coversItsArea());
    // With the next paint pass: the window's two meters change on the same
    // tick and are painted and shown together.
    update();
}

// Pixels along the meter's length; a full level still leaves a sliver of background.
int PeakMeter::barLength(const QRect& area, int level)
{
    const int length = area.height() > area.width() ? area.height() : area.width();
    return int(length * qMin(level, kHighestLevel) / 100.0);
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
    const int fill = barLength(area, m_level);
    QRect bar = area;
    QRect rest = area;
    QRect gapStrip;
    if (area.height() > area.width()) {
        bar.setRight(bar.right() - m_gap);
        bar.setTop(area.height() - fill);
        rest.setBottom(bar.top());
        if (m_gap != 0)
            gapStrip = QRect(QPoint(bar.right(), area.top()), QPoint(bar.right() + m_gap, area.bottom()));
    } else {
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
