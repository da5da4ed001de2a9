/*
 * Checks how SlideAnimator moves a SlideLayout from one centre slide to another. The tests call
 * update() by hand and then read step, target, frame and the slide positions, so the 30 ms timer
 * never has to fire. The frame counts in 1/65536ths of a slide: centre 3 is frame 3 << 16.
 * SlideFlow pairs a prepared layout with an animator that points to it.
 */
#include "qtextlib/slideanimator.h"
#include "qtextlib/slidelayout.h"
#include "tests/qtextlib/slidetesting.h"
#include "tests/support/testmain.h"

namespace {

struct SlideFlow
{
    SlideFlow()
    {
        // Offsets come first, since resetSlides() places the side slides from them.
        layout.computeOffsets();
        layout.resetSlides();
        animator.layout = &layout;
    }

    // Steps until the animation ends; returns every centre index it passed.
    QList<int> run(int maxSteps = 200)
    {
        QList<int> centres;
        // The cap ends a run that never gets to step 0; the caller then sees a wrong list of
        // centres or a step that isn't 0.
        for (int i = 0; i < maxSteps && animator.step != 0; ++i) {
            const int before = layout.centerIndex;
            animator.update();
            if (layout.centerIndex != before)
                centres << layout.centerIndex;
        }
        return centres;
    }

    // Declared before the animator and so destroyed after it, which keeps the animator's pointer
    // valid.
    SlideLayout layout;
    SlideAnimator animator;
};

} // namespace

class TestSlideAnimator : public QObject
{
    Q_OBJECT
private slots:
    void newAnimatorIsIdle()
    {
        SlideAnimator animator;
        QVERIFY(!animator.layout);
        QCOMPARE(animator.target, 0);
        QCOMPARE(animator.step, 0);
        QCOMPARE(animator.frame, 0);
        QVERIFY(!animator.timer.isActive());
        animator.update();
        QCOMPARE(animator.frame, 0);
    }

    void startWithoutLayoutOnlySetsTheTarget()
    {
        SlideAnimator animator;
        animator.start(3);
        QCOMPARE(animator.target, 3);
        QCOMPARE(animator.step, 0);
        QVERIFY(!animator.timer.isActive());
    }

    void firstStepMovesEverySlide()
    {
        SlideFlow flow;
        flow.animator.start(1);
        QCOMPARE(flow.animator.step, 1);
        QCOMPARE(flow.animator.timer.interval(), 30);
        flow.animator.update();

        // 16944 / 65536 is about a quarter of a slide, or 264 in 1024ths. The centre slide has
        // therefore moved left by 204375 * 264 / 1024 = 52690 and turned by 199 * 16944 / 65536 =
        // 51.
        QCOMPARE(flow.animator.frame, 16944);
        QCOMPARE(flow.layout.centerIndex, 0);
        const SlidePosition& centre = flow.layout.centerSlide;
        QCOMPARE(centre.angle, 51);
        QCOMPARE(centre.cx, -52690);
        QCOMPARE(centre.cy, 28481);
        // Outer slides shift by 40 * 264 = 10560, here from -204375 to -214935.
        QCOMPARE(flow.layout.leftSlides[0].cx, -214935);
        QCOMPARE(flow.layout.leftSlides[5].cx, -419735);
        QCOMPARE(flow.layout.rightSlides[1].cx, 234775);
        QCOMPARE(flow.layout.rightSlides[5].cx, 398615);
        // The slide that becomes the next centre gives up its whole offset on the way: 759 / 1024
        // of 204375 is left, which is 151484.
        const SlidePosition& next = flow.layout.rightSlides[0];
        QCOMPARE(next.angle, -148);
        QCOMPARE(next.cx, 151484);
        QCOMPARE(next.cy, 81885);
        // The fade follows the frame too: 16944 / 256 gives 66, and half of it, 33, takes 128 down
        // to 95 on the left and up to 161 on the right.
        QCOMPARE(blends(flow.layout.leftSlides), (QList<int>{256, 256, 256, 223, 95, 0}));
        QCOMPARE(blends(flow.layout.rightSlides), (QList<int>{256, 256, 256, 256, 161, 33}));
    }

    void animationPassesEachSlideAndStopsAtTheTarget()
    {
        SlideFlow flow;
        flow.animator.start(3);
        QCOMPARE(flow.run(), (QList<int>{1, 2, 3}));
        QCOMPARE(flow.animator.step, 0);
        QCOMPARE(flow.animator.target, 3);
        QCOMPARE(flow.animator.frame, 3 << 16);
        QVERIFY(!flow.animator.timer.isActive());
        QCOMPARE(flow.layout.centerSlide.cx, 0);
        QCOMPARE(flow.layout.centerSlide.angle, 0);
        QCOMPARE(flow.layout.leftSlides[0].index, 2);
        QCOMPARE(blends(flow.layout.rightSlides), (QList<int>{256, 256, 256, 256, 128, 0}));
    }

    void movingLeftThroughTheList()
    {
        SlideFlow flow;
        flow.layout.centerIndex = 5;
        flow.layout.resetSlides();
        // The centre was changed in the layout directly, so stop(5) brings the animator's frame to
        // 5 << 16 to match.
        flow.animator.stop(5);
        flow.animator.start(2);
        QCOMPARE(flow.animator.step, -1);
        QCOMPARE(flow.run(), (QList<int>{4, 3, 2}));
        QCOMPARE(flow.layout.centerIndex, 2);
    }

    void newTargetBehindTurnsTheAnimation()
    {
        SlideFlow flow;
        flow.animator.start(3);
        while (flow.layout.centerIndex < 1)
            flow.animator.update();
        flow.animator.start(0);
        QCOMPARE(flow.animator.target, 0);
        // During a run start() changes just the target; the next update() turns the step.
        QCOMPARE(flow.animator.step, 1);
        flow.animator.update();
        QCOMPARE(flow.animator.step, -1);
        flow.run();
        QCOMPARE(flow.layout.centerIndex, 0);
        QCOMPARE(flow.animator.step, 0);
    }

    void stopLeavesTheLayoutAlone()
    {
        SlideFlow flow;
        flow.animator.start(2);
        flow.animator.update();
        const int cx = flow.layout.centerSlide.cx;
        flow.animator.stop(5);
        // 5 * 65536: the frame jumps to the given index while the slides stay where the single
        // update() left them.
        QCOMPARE(flow.animator.frame, 327680);
        QCOMPARE(flow.animator.target, 5);
        QCOMPARE(flow.animator.step, 0);
        QVERIFY(!flow.animator.timer.isActive());
        QCOMPARE(flow.layout.centerIndex, 0);
        QCOMPARE(flow.layout.centerSlide.cx, cx);
    }
};

VELMORA_TEST_MAIN(TestSlideAnimator)
#include "test_slideanimator.moc"
