#pragma once

#include <QColor>

// Settings of one spectrum display. A copy takes the numbers and the flag,
// but a colour only where the source's is valid, so that a record read
// with unset colours keeps the target's.
class SpectrumSettings
{
public:
    SpectrumSettings() = default;
    SpectrumSettings(const SpectrumSettings& other);
    SpectrumSettings& operator=(const SpectrumSettings& other);

    QColor backgroundColor;
    QColor barColor = QColor(85, 170, 255);
    QColor recordingBarColor = QColor(255, 0, 0);
    int width = 25;  // percent of the panel's width
    int height = 38; // percent of the panel's height
    int bars = 32;
    bool useRecordingColor = true;
};
