#pragma once

#include <QTimer>

struct SlideLayout;

// Moves the cover flow's slides toward a target slide, one step per 30 ms
// tick, slower near the target. The widget connects the timer to a slot that
// calls update and renders. GUI thread only.
struct SlideAnimator
{
    SlideAnimator();

    // Sets the target; an idle animator starts moving toward it, a running
    // one only turns toward the new target.
    void start(int slide);
    // Stands still at the slide without touching the layout.
    void stop(int slide);
    void update();

    SlideLayout* layout = nullptr; // not owned
    int target = 0;
    int step = 0;  // -1 left through the list, 0 idle, 1 right
    int frame = 0; // 16.16: slide index and progress toward the next
    QTimer timer;

private:
    void moveSideSlides(int ftick);
    void turnNextSlide(int pos, int neg);
    void fadeOuterSlides(int pos);
};
