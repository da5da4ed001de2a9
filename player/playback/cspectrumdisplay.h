#pragma once

#include "player/storage/spectrumsettings.h"

#include <QImage>
#include <QPoint>

class QPainter;
class QRect;
class QWidget;

namespace BASS {
class CBass;
}

// Paints the spectrum bars of a stream into an 8-bit indexed image: entry 0
// of its colour table is the background, entries 1 to the height the bar
// colour, and row r of a bar (0 at the bottom) holds entry r + 1. A frame is
// built in the image's own memory, without allocating; the widget's paint
// event shows it. GUI thread only.
class CSpectrumDisplay
{
public:
    static const int kFftSize = 1024; // magnitudes of a 2048-sample FFT

    CSpectrumDisplay() = default;
    virtual ~CSpectrumDisplay();

    CSpectrumDisplay(const CSpectrumDisplay&) = delete;
    CSpectrumDisplay& operator=(const CSpectrumDisplay&) = delete;

    // A new image for the rectangle's size, its width cut to a multiple of 4.
    virtual void init(const QRect& rect, const SpectrumSettings& settings);
    // One frame from the stream's current FFT (all zero without a stream or
    // channel), then a repaint of the image's area of the widget.
    virtual void draw(QWidget* widget, BASS::CBass* stream);
    // One frame from kFftSize magnitudes.
    void drawFft(const float* fft);
    void releaseBitmap();
    void setOrigin(const QPoint& origin) { m_origin = origin; }
    QPoint origin() const { return m_origin; }
    const QImage& image() const { return m_image; }
    void paint(QPainter& painter) const;

private:
    void fillColorTable();
    void drawBar(int left, int columns, int rows);

    QPoint m_origin;
    SpectrumSettings m_settings;
    QImage m_image;
};
