/*
 * Works out the places of the two spectrum displays from the panel's geometry at the moment of the
 * call; nothing is stored.
 */
#include "player/dialogs/frametrackpanel.h"

#include <QRect>

namespace {

const int kStripHeight = 22;
const int kStripWidth = 90;
const int kLeftStart = 200;
const int kRightInset = 64;

} // namespace

FrameTrackPanel::FrameTrackPanel(QWidget* parent)
    : SpectrumFrame(parent)
{
}

void FrameTrackPanel::spectrumRects(QRect& left, QRect& right) const
{
    const QRect panel = geometry();
    // A panel at y 0 with height 100 has bottom() 99, so the strip starts at 77.
    const int top = panel.bottom() - kStripHeight;
    left = QRect(QPoint(kLeftStart, top), QPoint(kLeftStart + kStripWidth, top + kStripHeight));
    const int rightStart = panel.width() - kRightInset;
    right = QRect(QPoint(rightStart, top), QPoint(rightStart + kStripWidth, top + kStripHeight));
}
