#pragma once

#include "qtextlib/imageinfo.h"
#include "qtextlib/slideposition.h"

#include <QList>
#include <QRgb>
#include <QVector>

// The cover flow's geometry: slide size and tilt, and where the centre slide
// and six slides on each side stand. Owns its slides. GUI thread only.
struct SlideLayout
{
    SlideLayout();
    ~SlideLayout();
    SlideLayout(const SlideLayout&) = delete;
    SlideLayout& operator=(const SlideLayout&) = delete;

    // Deletes every slide.
    void clearSlides();
    // Angle, spacing and offsets from the slide width.
    void computeOffsets();
    // Every slide to its resting place around the centre index.
    void resetSlides();

    QRgb backgroundColor = 0;
    QRgb textColor = qRgb(255, 255, 255);
    int slideWidth = 150;
    int slideHeight = 200;
    int reflectionEffect = 2;
    QList<ImageInfo*> slides; // in display order
    int angle = 0;
    int spacing = 0;
    int offsetX = 0;
    int offsetY = 0;
    SlidePosition centerSlide;
    QVector<SlidePosition> leftSlides;  // nearest first
    QVector<SlidePosition> rightSlides; // nearest first
    int centerIndex = 0;
};
