/*
 * Copies spectrum settings field by field, with both copy operations going through the assignment
 * operator so that one rule decides which colours are taken.
 */
#include "player/storage/spectrumsettings.h"

namespace {

void copyValidColor(QColor& target, const QColor& source)
{
    if (source.isValid())
        target = source;
}

} // namespace

// The members hold the header's defaults before the assignment runs, so an invalid bar colour in
// the source leaves 85, 170, 255 here.
SpectrumSettings::SpectrumSettings(const SpectrumSettings& other)
{
    *this = other;
}

SpectrumSettings& SpectrumSettings::operator=(const SpectrumSettings& other)
{
    copyValidColor(backgroundColor, other.backgroundColor);
    copyValidColor(barColor, other.barColor);
    copyValidColor(recordingBarColor, other.recordingBarColor);
    width = other.width;
    height = other.height;
    bars = other.bars;
    useRecordingColor = other.useRecordingColor;
    return *this;
}
