#pragma once

#include "player/dialogs/spectrumframe.h"

class QRect;

// The track panel across the top of the main window (frameTrackPanel). Its
// owner creates the two spectrum displays; they sit in a fixed strip along
// the panel's bottom edge. GUI thread only.
class FrameTrackPanel : public SpectrumFrame
{
    Q_OBJECT
public:
    explicit FrameTrackPanel(QWidget* parent = nullptr);

    // In the parent's coordinates: 90 × 22 at x 200, and from 64 pixels
    // before the panel's right edge.
    void spectrumRects(QRect& left, QRect& right) const override;
};
