/*
 * Passes orientation and parent to QSlider; the index starts at 0.
 */
#include "bassqt/sliderex.h"

namespace BASS {

SliderEx::SliderEx(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

} // namespace BASS
