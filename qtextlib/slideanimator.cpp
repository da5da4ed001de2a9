/*
 * Animates a cover flow in fixed point: start sets a target and direction, each tick runs update,
 * and arrival stops the timer and puts the layout back at rest. The whole part of frame becomes
 * the layout's centre index, and its fraction drives tilt, offsets and fading. Before start, frame
 * and the centre index must name the same slide, since start takes the direction from one and
 * update the position from the other.
 */
#include "qtextlib/slideanimator.h"

#include "qtextlib/fixedpoint.h"
#include "qtextlib/slidelayout.h"

#include <cstdlib>

namespace {

constexpr int kTickMs = 30;
constexpr int kOneSlide = 65536;

} // namespace

SlideAnimator::SlideAnimator() = default;

void SlideAnimator::start(int slide)
{
    target = slide;
    if (timer.isActive() || !layout)
        return;
    step = target < layout->centerIndex ? -1 : 1;
    timer.start(kTickMs);
}

void SlideAnimator::stop(int slide)
{
    step = 0;
    target = slide;
    // The index fills the upper 16 bits: slide 5 becomes 327680, and indexes above 32767 do not
    // fit.
    frame = slide << 16;
    timer.stop();
}

void SlideAnimator::update()
{
    if (!timer.isActive() || step == 0 || !layout)
        return;
    SlideLayout& l = *layout;

    // The distance, capped at two slides, maps to an angle from -256 to 256, a quarter turn each
    // way. The speed falls from about 33280 per tick (half a slide) two slides away, through 16896
    // at one, to 512 at the target, so it never reaches zero.
    const int distance = qMin(std::abs(frame - (target << 16)), 2 * kOneSlide);
    const int a = ((distance - kOneSlide) * 1024) / (4 * kOneSlide);
    const int speed = ((fixedSin(a) + 1024) * 16384) / 1024 + 512;
    frame += speed * step;

    // Progress counts up from 0 in both directions. Going left from slide 5 to 4.75 gives index 4
    // and pos 49152; tick is then 16384, and index is raised to 5, the slide being left.
    int index = frame >> 16;
    const int pos = frame & 0xFFFF;
    const int neg = kOneSlide - pos;
    const int tick = step >= 0 ? pos : neg;
    const int ftick = tick >> 6;
    if (step < 0)
        ++index;

    if (l.centerIndex != index) {
        l.centerIndex = index;
        frame = index << 16;
        l.centerSlide.index = index;
        for (int i = 0; i < l.leftSlides.size(); ++i)
            l.leftSlides[i].index = index - 1 - i;
        for (int i = 0; i < l.rightSlides.size(); ++i)
            l.rightSlides[i].index = index + 1 + i;
    }

    l.centerSlide.angle = (step * tick * l.angle) >> 16;
    l.centerSlide.cx = -step * fixedMul(l.offsetX, ftick);
    l.centerSlide.cy = fixedMul(l.offsetY, ftick);

    if (l.centerIndex == target) {
        stop(target);
        l.resetSlides();
        return;
    }

    moveSideSlides(ftick);
    // Must follow moveSideSlides, which also writes the nearest slide's tilt and offsets; they are
    // replaced here.
    turnNextSlide(pos, neg);

    if (target < index && step > 0)
        step = -1;
    if (target > index && step < 0)
        step = 1;

    fadeOuterSlides(pos);
}

void SlideAnimator::moveSideSlides(int ftick)
{
    SlideLayout& l = *layout;
    // At ftick 1024 each slide has moved one whole spacing, to its neighbour's place, so
    // renumbering causes no jump.
    const int shift = step * l.spacing * ftick;
    for (int i = 0; i < l.leftSlides.size(); ++i)
        l.leftSlides[i] = {l.leftSlides[i].index, l.angle, -(l.offsetX + l.spacing * i * 1024 + shift), l.offsetY,
                           l.leftSlides[i].blend};
    for (int i = 0; i < l.rightSlides.size(); ++i)
        l.rightSlides[i] = {l.rightSlides[i].index, -l.angle, l.offsetX + l.spacing * i * 1024 - shift, l.offsetY,
                            l.rightSlides[i].blend};
}

// The slide that comes next to the centre turns with it.
void SlideAnimator::turnNextSlide(int pos, int neg)
{
    SlideLayout& l = *layout;
    if (step > 0 && !l.rightSlides.isEmpty()) {
        SlidePosition& next = l.rightSlides[0];
        const int f = (neg * 1024) >> 16;
        next.angle = (-(neg * l.angle)) >> 16;
        next.cx = fixedMul(l.offsetX, f);
        next.cy = fixedMul(l.offsetY, f);
    } else if (step <= 0 && !l.leftSlides.isEmpty()) {
        SlidePosition& next = l.leftSlides[0];
        const int f = pos >> 6;
        next.angle = (pos * l.angle) >> 16;
        next.cx = -fixedMul(l.offsetX, f);
        next.cy = fixedMul(l.offsetY, f);
    }
}

void SlideAnimator::fadeOuterSlides(int pos)
{
    SlideLayout& l = *layout;
    // Runs from 0 to 127 with pos. Going right, the second last left slide fades from 128 to 1,
    // close to the 0 of the outermost place it takes next.
    const int half = (pos / 256) / 2;
    const bool forward = step > 0;

    QVector<SlidePosition>& left = l.leftSlides;
    const int nl = left.size();
    for (SlidePosition& slide : left)
        slide.blend = 256;
    if (nl >= 1)
        left[nl - 1].blend = forward ? 0 : 128 - half;
    if (nl >= 2)
        left[nl - 2].blend = forward ? 128 - half : 256 - half;
    if (nl >= 3)
        left[nl - 3].blend = forward ? 256 - half : 256;

    QVector<SlidePosition>& right = l.rightSlides;
    const int nr = right.size();
    for (int i = 0; i < nr; ++i)
        right[i].blend = i < nr - 2 ? 256 : 128;
    if (nr >= 1)
        right[nr - 1].blend = forward ? half : 0;
    if (nr >= 2)
        right[nr - 2].blend = forward ? 128 + half : half;
    if (nr >= 3)
        right[nr - 3].blend = forward ? 256 : 128 + half;
}
