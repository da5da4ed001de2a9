/*
 * Pauses the scrolling on a mouse move, resumes it on leaving, and turns presses into signals.
 */
#include "player/dialogs/tickerlabel.h"

#include <QMouseEvent>

TickerLabel::TickerLabel(QWidget* parent)
    : QT_EXT::ScrollingLabel(parent)
{
    // Without tracking, Qt sends moves just while a button is held, so hovering would not pause
    // the text.
    setMouseTracking(true);
}

void TickerLabel::mouseMoveEvent(QMouseEvent* event)
{
    setPaused(true);
    QT_EXT::ScrollingLabel::mouseMoveEvent(event);
}

void TickerLabel::leaveEvent(QEvent* event)
{
    setPaused(false);
    QT_EXT::ScrollingLabel::leaveEvent(event);
}

// A click on a link, or with Ctrl, belongs to the link or the parent.
void TickerLabel::mousePressEvent(QMouseEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (event->buttons() == Qt::LeftButton) {
        // The entire text is searched, so one link past the first character silences left clicks
        // on the whole label.
        if (text().indexOf(QLatin1String("href=")) <= 0 && !control)
            emit signal_mouseButtonLeft(this, event->globalPos());
    } else if (event->button() == Qt::RightButton) {
        emit signal_mouseButtonRight(this, event->globalPos());
    }
    event->ignore();
}
