/*
 * Computes where the slides of a cover flow rest and deletes the pictures it owns. New offsets
 * reach the slides only through resetSlides, so it has to run after computeOffsets.
 */
#include "qtextlib/slidelayout.h"

#include "qtextlib/fixedpoint.h"

namespace {

constexpr int kSlidesPerSide = 6;
constexpr int kSlideOpaque = 256;

// The two outermost slides on each side fade out.
int restingBlend(int i)
{
    // Places 4 and 5 get 128 and 0, the values SlideAnimator's fading starts from.
    return i == kSlidesPerSide - 2 ? 128 : i == kSlidesPerSide - 1 ? 0 : kSlideOpaque;
}

} // namespace

SlideLayout::SlideLayout() = default;

SlideLayout::~SlideLayout()
{
    clearSlides();
}

void SlideLayout::clearSlides()
{
    qDeleteAll(slides);
    slides.clear();
}

void SlideLayout::computeOffsets()
{
    angle = 199; // 70 degrees
    // Offsets are in 1/1024 pixel: a width of 150 gives about 204000, or 199 pixels. The spacing
    // is in whole pixels and is scaled where it is used.
    offsetX = (slideWidth / 2) * (1024 - fixedCos(angle)) + slideWidth * 1024;
    offsetY = (slideWidth / 2) * fixedSin(angle) + (slideWidth * 1024) / 4;
    spacing = 40;
}

void SlideLayout::resetSlides()
{
    centerSlide = {centerIndex, 0, 0, 0, kSlideOpaque};
    leftSlides.resize(kSlidesPerSide);
    rightSlides.resize(kSlidesPerSide);
    for (int i = 0; i < kSlidesPerSide; ++i) {
        const int x = offsetX + spacing * i * 1024;
        leftSlides[i] = {centerIndex - 1 - i, angle, -x, offsetY, restingBlend(i)};
        rightSlides[i] = {centerIndex + 1 + i, -angle, x, offsetY, restingBlend(i)};
    }
}
