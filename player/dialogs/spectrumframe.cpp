/*
 * Passes resizes on to the inherited placeSpectrum, and reports left and right presses and wheel
 * turns to whoever connects to its signals.
 */
#include "player/dialogs/spectrumframe.h"

#include "player/dialogs/wheeldirection.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

SpectrumFrame::SpectrumFrame(QWidget* parent)
    : QFrame(parent)
{
}

void SpectrumFrame::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    placeSpectrum();
}

void SpectrumFrame::mousePressEvent(QMouseEvent* event)
{
    // Event positions are relative to the frame, so mapToGlobal turns them into screen positions;
    // other buttons report nothing.
    if (event->button() == Qt::LeftButton)
        emit signal_mouseButtonLeft(mapToGlobal(event->pos()));
    else if (event->button() == Qt::RightButton)
        emit signal_mouseButtonRight(mapToGlobal(event->pos()));
}

void SpectrumFrame::wheelEvent(QWheelEvent* event)
{
    if (isWheelTowardsUser(event))
        emit signal_mouseWheelUp(event);
    else
        emit signal_mouseWheelDown(event);
}
