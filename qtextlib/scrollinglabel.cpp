#include "qtextlib/scrollinglabel.h"

#include <QPainter>
#include <QTimerEvent>

namespace QT_EXT {

namespace {

const int kStepMs = 50;
// Between the end of the text and its next repetition.
const int kGap = 10;

} // namespace

ScrollingLabel::ScrollingLabel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

void ScrollingLabel::setText(const QString& text)
{
    m_text = text;
    measure();
    // A title change often clears the line first: both changes paint once.
    update();
}

void ScrollingLabel::setDefaultText()
{
    setText(QString());
}

QSize ScrollingLabel::sizeHint() const
{
    return QSize(0, fontMetrics().height());
}

void ScrollingLabel::measure()
{
    m_textRect = fontMetrics().boundingRect(m_text);
    stopScrolling();
    if (m_textRect.width() > width())
        m_timerId = startTimer(kStepMs);
}

void ScrollingLabel::stopScrolling()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    m_offset = 0;
}

void ScrollingLabel::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    if (m_paused)
        return;
    m_offset = (m_offset + 1) % (m_textRect.width() + kGap);
    update();
}

// A scrolling text is drawn twice, the second copy kGap pixels behind the
// first, so that the loop has no jump.
void ScrollingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.setRenderHint(QPainter::TextAntialiasing);
    QRect area = rect();
    if (m_leftMargin != 0)
        area.setLeft(area.left() + m_leftMargin);

    if (m_textRect.width() <= width()) {
        painter.drawText(area, int(m_alignment), m_text);
        return;
    }
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    const int period = m_textRect.width() + kGap;
    painter.translate(-m_offset, 0);
    painter.drawText(area.adjusted(0, 0, m_offset, 0), flags, m_text);
    painter.translate(period, 0);
    painter.drawText(area.adjusted(0, 0, m_offset - period, 0), flags, m_text);
}

void ScrollingLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    measure();
}

void ScrollingLabel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopScrolling();
}

void ScrollingLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        measure();
}

} // namespace QT_EXT
