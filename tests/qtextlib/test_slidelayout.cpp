/*
 * Pins the resting geometry that SlideLayout computes around its centre slide. computeOffsets()
 * derives angle, spacing and offsets from the slide width, and resetSlides() then uses them to
 * fill the centre and both sides. Positions are fixed-point numbers in which 1024 stands for one
 * pixel of width.
 */
#include "qtextlib/fixedpoint.h"
#include "qtextlib/slidelayout.h"
#include "tests/qtextlib/slidetesting.h"
#include "tests/support/testmain.h"

class TestSlideLayout : public QObject
{
    Q_OBJECT
private slots:
    void newLayoutHasTheDefaults()
    {
        SlideLayout layout;
        // QRgb(0) has alpha 0 as well, whereas qRgb() gives the text colour alpha 255.
        QCOMPARE(layout.backgroundColor, QRgb(0));
        QCOMPARE(layout.textColor, qRgb(255, 255, 255));
        QCOMPARE(layout.slideWidth, 150);
        QCOMPARE(layout.slideHeight, 200);
        QCOMPARE(layout.reflectionEffect, 2);
        QCOMPARE(layout.centerIndex, 0);
        QVERIFY(layout.leftSlides.isEmpty());
        QVERIFY(layout.rightSlides.isEmpty());
    }

    void offsetsFollowTheSlideWidth()
    {
        SlideLayout layout;
        layout.computeOffsets();
        QCOMPARE(layout.angle, 199);
        QCOMPARE(layout.spacing, 40);
        // Half the width times (1 - cosine), plus one full width: 75 * 677 + 153600 = 204375.
        QCOMPARE(layout.offsetX, 75 * (1024 - fixedCos(199)) + 150 * 1024);
        QCOMPARE(layout.offsetX, 204375);
        QCOMPARE(layout.offsetY, 75 * fixedSin(199) + 38400);
        QCOMPARE(layout.offsetY, 110475);

        layout.slideWidth = 168;
        layout.computeOffsets();
        // 347 and 961 are the cosine and sine of angle 199 in 1024ths; a second width shows that
        // the offsets scale with it.
        QCOMPARE(layout.offsetX, 84 * (1024 - 347) + 168 * 1024);
        QCOMPARE(layout.offsetY, 84 * 961 + 168 * 256);
    }

    void resetPutsSixSlidesOnEachSide()
    {
        SlideLayout layout;
        layout.computeOffsets();
        layout.resetSlides();
        QCOMPARE(layout.centerSlide.index, 0);
        QCOMPARE(layout.centerSlide.angle, 0);
        QCOMPARE(layout.centerSlide.cx, 0);
        QCOMPARE(layout.centerSlide.cy, 0);
        QCOMPARE(layout.centerSlide.blend, 256);
        QCOMPARE(indexes(layout.leftSlides), (QList<int>{-1, -2, -3, -4, -5, -6}));
        QCOMPARE(indexes(layout.rightSlides), (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(blends(layout.leftSlides), (QList<int>{256, 256, 256, 256, 128, 0}));
        QCOMPARE(blends(layout.rightSlides), (QList<int>{256, 256, 256, 256, 128, 0}));
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(layout.leftSlides[i].angle, 199);
            // Slides stand 40 * 1024 = 40960 apart, so the sixth on the left is at -(204375 +
            // 204800) = -409175. The right side mirrors cx and angle but not cy.
            QCOMPARE(layout.leftSlides[i].cx, -(204375 + 40 * i * 1024));
            QCOMPARE(layout.leftSlides[i].cy, 110475);
            QCOMPARE(layout.rightSlides[i].angle, -199);
            QCOMPARE(layout.rightSlides[i].cx, 204375 + 40 * i * 1024);
            QCOMPARE(layout.rightSlides[i].cy, 110475);
        }
    }

    void resetAroundAnotherCentre()
    {
        SlideLayout layout;
        layout.computeOffsets();
        layout.centerIndex = 4;
        layout.resetSlides();
        // The second call must replace the six slides on each side, not append six more.
        layout.resetSlides();
        QCOMPARE(layout.centerSlide.index, 4);
        // Indexes run on below 0: the layout doesn't limit them to slides that exist.
        QCOMPARE(indexes(layout.leftSlides), (QList<int>{3, 2, 1, 0, -1, -2}));
        QCOMPARE(indexes(layout.rightSlides), (QList<int>{5, 6, 7, 8, 9, 10}));
    }
};

VELMORA_TEST_MAIN(TestSlideLayout)
#include "test_slidelayout.moc"
