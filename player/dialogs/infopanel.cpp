#include "player/dialogs/infopanel.h"

#include "player/playback/spectrumsettings.h"

#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWheelEvent>

InfoPanel::InfoPanel(QWidget* parent)
    : QFrame(parent)
{
}

void InfoPanel::createSpectrum()
{
    SpectrumPanel::createSpectrum(this, parentWidget());
}

void InfoPanel::setSpectrumSettings(const SpectrumSettings& settings, bool extraBottomMargin)
{
    applySettings(settings, extraBottomMargin);
}

void InfoPanel::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    placeSpectrum();
}

void InfoPanel::moveEvent(QMoveEvent* event)
{
    Q_UNUSED(event)
}

void InfoPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit signal_mouseButtonLeft(mapToGlobal(event->pos()));
    else if (event->button() == Qt::RightButton)
        emit signal_mouseButtonRight(mapToGlobal(event->pos()));
}

// A turn towards the user (negative) is Up.
void InfoPanel::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() < 0)
        emit signal_mouseWheelUp(event);
    else
        emit signal_mouseWheelDown(event);
}
