#pragma once

#include "player/dialogs/spectrumframe.h"

class QMoveEvent;
class SpectrumSettings;

// The framed information panel of the main window and the mini player, with
// its two spectrum displays over its bottom corners (children of the
// panel's parent). GUI thread only.
class InfoPanel : public SpectrumFrame
{
    Q_OBJECT
public:
    explicit InfoPanel(QWidget* parent = nullptr);

    // Needs a parent widget, which holds the displays.
    void createSpectrum();
    void setSpectrumSettings(const SpectrumSettings& settings, bool extraBottomMargin);

protected:
    // Moving alone leaves the displays where they are.
    void moveEvent(QMoveEvent* event) override;
};
