/*
 * A thin layer over the spectrum base: creation hands it this panel and the parent widget, and
 * settings are passed straight through.
 */
#include "player/dialogs/infopanel.h"

#include "player/storage/spectrumsettings.h"

#include <QMoveEvent>

InfoPanel::InfoPanel(QWidget* parent)
    : SpectrumFrame(parent)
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

void InfoPanel::moveEvent(QMoveEvent* event)
{
    Q_UNUSED(event)
}
