/*
 * Runs the software renderer on its own and checks the pixels it leaves in its buffer. A Scene
 * joins a slide layout, a widget that lends its size and the renderer; tests change the layout,
 * have the buffer updated and search it for the colours that identify the slides. Whether a
 * picture was prepared again is read from the log, or asked of the renderer by index. Some tests
 * mark the buffer dirty through draw(), while others call updateBuffer() alone to show that the
 * renderer notices a change by itself.
 */
#include "qtextlib/fixedpoint.h"
#include "qtextlib/imageinfo.h"
#include "qtextlib/pictureflow.h"
#include "qtextlib/pictureflowsoftwarerenderer.h"
#include "qtextlib/slidelayout.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"

#include <QPainter>

using QT_EXT::PictureFlowSoftwareRenderer;
using TestSupport::LogCapture;

namespace {

// Scene does not set a background, so this is the colour expected from a layout left at its
// defaults.
const QRgb kBackground = qRgb(0, 0, 0);

QPixmap solidPicture(QRgb colour, const QSize& size = QSize(40, 40))
{
    QPixmap picture(size);
    picture.fill(QColor(colour));
    return picture;
}

// Slides of one colour each, drawn by a renderer of their own onto a widget
// of the given size.
struct Scene
{
    explicit Scene(const QSize& widgetSize = QSize(400, 300), int slideSide = 168)
    {
        flow.resize(widgetSize);
        // The side has to be set first: the two calls that follow take no size and work from the
        // layout's own values.
        layout.slideWidth = layout.slideHeight = slideSide;
        layout.computeOffsets();
        layout.resetSlides();
        // The renderer keeps pointers to the layout and the widget, so later changes to either are
        // seen at the next update. Both must be set before init(), which already builds the rays
        // from the widget's size.
        renderer.state = &layout;
        renderer.widget = &flow;
        renderer.init();
    }

    // Appends a slide to the layout without telling the renderer; it appears with the next draw.
    void add(QRgb colour, const QString& text = QString())
    {
        auto* slide = new ImageInfo;
        slide->picture = solidPicture(colour);
        slide->text = text;
        layout.slides << slide;
    }

    // Sets the centre and places the slides around it anew. The index is not clamped here, which
    // lets a test point past the last slide.
    void centreOn(int index)
    {
        layout.centerIndex = index;
        layout.resetSlides();
    }

    // The result refers to the renderer's own buffer, so the next draw changes it. To compare two
    // states, read the values needed from the first before drawing the second.
    const QImage& draw()
    {
        renderer.dirty = true;
        renderer.updateBuffer();
        return renderer.buffer();
    }

    // Columns of the middle row in that colour.
    QList<int> columnsOf(QRgb colour) const
    {
        // Matches the colour exactly and goes from left to right, so first() and last() of the
        // result are the outer visible columns of a slide.
        const QImage& image = renderer.buffer();
        QList<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, image.height() / 2) == colour)
                columns << x;
        }
        return columns;
    }

    // Members are destroyed in reverse order, so the renderer goes before the layout and the
    // widget it points to.
    QT_EXT::PictureFlow flow;
    SlideLayout layout;
    PictureFlowSoftwareRenderer renderer;
};

// Counts one log line per prepared picture. The capture must begin before the update that is to be
// measured.
int preparedCount(const LogCapture& log)
{
    return log.linesStartingWith(QStringLiteral("Inserting into image cache")).size();
}

// Row x of a prepared picture is column x of the slide.
QRgb preparedPixel(const QImage& prepared, int slideX, int slideY)
{
    return prepared.pixel(slideY, slideX);
}

} // namespace

class TestPictureFlowSoftwareRenderer : public QObject
{
    Q_OBJECT
private slots:
    void raysSpreadOutFromTheMiddle()
    {
        Scene scene(QSize(320, 240));
        const QVector<int>& rays = scene.renderer.rays();
        QCOMPARE(rays.size(), 320);
        // Columns 158 to 161 surround the middle of 320. On the right the ray is (512 + 1024 × k)
        // / 240, cut to a whole number, for the k-th column from the middle: k = 0 gives 2, k = 1
        // gives 6 and the last, k = 159, gives 680. The left half mirrors this with negative
        // signs.
        QCOMPARE(rays.mid(158, 4), (QVector<int>{-6, -2, 2, 6}));
        QCOMPARE(rays.first(), -680);
        QCOMPARE(rays.last(), 680);
    }

    void centreSlideFacesTheViewerInTheMiddle()
    {
        Scene scene;
        scene.add(qRgb(255, 0, 0));
        const QImage& image = scene.draw();
        QCOMPARE(image.size(), QSize(400, 300));
        const QList<int> red = scene.columnsOf(qRgb(255, 0, 0));
        QVERIFY(!red.isEmpty());
        // As wide as the slide, with as many columns on each side of the middle.
        QVERIFY2(qAbs(red.size() - 168) <= 2, qPrintable(QString::number(red.size())));
        // In a row of 400 columns, numbered 0 to 399, a centred span has ends that add up to 399,
        // such as 116 and 283. A difference of 2 is allowed for rounding.
        QVERIFY(qAbs(red.first() + red.last() - 399) <= 2);
        QCOMPARE(image.pixel(5, 150), kBackground);
    }

    void slidesNearerTheCentreCoverThoseBehind()
    {
        Scene scene;
        for (QRgb colour : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})
            scene.add(colour);
        scene.centreOn(1);
        scene.draw();
        const QList<int> red = scene.columnsOf(qRgb(255, 0, 0));
        const QList<int> green = scene.columnsOf(qRgb(0, 255, 0));
        const QList<int> blue = scene.columnsOf(qRgb(0, 0, 255));
        QVERIFY(!red.isEmpty() && !blue.isEmpty());
        // As the slides have no column in common and keep this order, the green one in the centre
        // is not covered by either neighbour.
        QVERIFY(red.last() < green.first());
        QVERIFY(green.last() < blue.first());
    }

    void positionWithBlendZeroLeavesItsColumnsToTheNextSlideOut()
    {
        Scene scene;
        for (QRgb colour : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})
            scene.add(colour);
        // The centre is slide 0, so green stands directly to its right and blue behind green,
        // partly hidden.
        scene.draw();
        const QList<int> green = scene.columnsOf(qRgb(0, 255, 0));
        const QList<int> blueBehindGreen = scene.columnsOf(qRgb(0, 0, 255));
        QVERIFY(!green.isEmpty());

        // The first entry on the right is green's place. draw() does not reset the positions, so
        // the changed blend is still there when the buffer is drawn.
        scene.layout.rightSlides[0].blend = 0;
        scene.draw();
        QVERIFY(scene.columnsOf(qRgb(0, 255, 0)).isEmpty());
        const QList<int> blue = scene.columnsOf(qRgb(0, 0, 255));
        QVERIFY(blue.size() > blueBehindGreen.size());
        // Blue now begins in columns that green held before, so the space was handed on and not
        // left as background.
        QVERIFY(blue.first() < green.last());
    }

    void sideSlidesAreDrawnWhenTheCentreSlideIsGone()
    {
        // The wider widget leaves more room beside the centre, where the remaining slides are
        // expected. With index 3 of three slides, blue and green are both to the left of an empty
        // centre.
        Scene scene(QSize(800, 300));
        for (QRgb colour : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})
            scene.add(colour);
        scene.centreOn(3); // past the last slide, as after removing it
        scene.draw();
        QVERIFY(scene.columnsOf(qRgb(0, 0, 255)).size() > 5);
        QVERIFY(scene.columnsOf(qRgb(0, 255, 0)).size() > 5);
    }

    void slideWithoutPictureShowsTheBlankAndDropsItsPreparedOne()
    {
        Scene scene;
        scene.add(qRgb(255, 0, 0));
        scene.draw();
        QVERIFY(scene.renderer.isPrepared(0));

        // Emptying the picture must also remove the prepared copy, or the old red would go on
        // being drawn.
        scene.layout.slides[0]->picture = QPixmap();
        const QImage& image = scene.draw();
        QVERIFY(!scene.renderer.isPrepared(0));
        QVERIFY(scene.columnsOf(qRgb(255, 0, 0)).isEmpty());
        // Grey, from dark at the top left to light at the bottom right.
        const QRgb dark = image.pixel(150, 110);
        const QRgb light = image.pixel(250, 190);
        QCOMPARE(qRed(dark), qBlue(dark));
        QCOMPARE(qRed(light), qGreen(light));
        // The difference of 60 proves a clear gradient without tying the test to exact shades.
        QVERIFY(qGray(dark) + 60 < qGray(light));
    }

    void reflectionEffects_data()
    {
        QTest::addColumn<int>("effect");
        QTest::newRow("none") << 0;
        QTest::newRow("plain") << 1;
        QTest::newRow("blurred") << 2;
    }

    void reflectionEffects()
    {
        QFETCH(int, effect);
        // Columns alternate white and black, so a blur shows.
        QImage picture(20, 30, QImage::Format_RGB32);
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 30; ++y)
                picture.setPixel(x, y, x % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
        const QRgb background = qRgb(0, 0, 80);
        // Slide width 20, height 30. The result is 60 × 20 because it is stored turned: its width
        // is twice the slide's height, for the picture plus the space above and below, and its
        // height is the slide's width.
        const QImage prepared = PictureFlowSoftwareRenderer::prepareSurface(QPixmap::fromImage(picture), 20, 30,
                                                                            background, effect);
        QCOMPARE(prepared.size(), QSize(60, 20));
        const int top = 10; // a third of the height above the picture
        for (int x = 0; x < 20; ++x) {
            QCOMPARE(preparedPixel(prepared, x, top - 1), background);
            for (int y = 0; y < 30; ++y)
                QCOMPARE(preparedPixel(prepared, x, top + y), picture.pixel(x, y));
        }

        // Of the 60 positions down the slide, 10 lie above the picture and 30 hold it, so the
        // reflection starts at 40 and is 20 long.
        const int below = top + 30;
        const int length = 60 - below;
        if (effect == 0) {
            for (int x = 0; x < 20; ++x)
                for (int y = below; y < 60; ++y)
                    QCOMPARE(preparedPixel(prepared, x, y), background);
            return;
        }
        if (effect == 1) {
            // Half strength next to the picture, fading to the background.
            QCOMPARE(preparedPixel(prepared, 0, below), blendColor(qRgb(255, 255, 255), background, 128));
            // The strength falls evenly with the distance: ten rows down it is 128 × 10 / 20 = 64,
            // and in the last row 128 / 20 = 6 after cutting off the fraction.
            QCOMPARE(preparedPixel(prepared, 0, below + length / 2),
                     blendColor(qRgb(255, 255, 255), background, 128 * (length - length / 2) / length));
            QCOMPARE(preparedPixel(prepared, 0, 59), blendColor(qRgb(255, 255, 255), background, 128 / length));
            QCOMPARE(preparedPixel(prepared, 1, below), blendColor(qRgb(0, 0, 0), background, 128));
            return;
        }
        // Blurred: neighbouring columns of the reflection come close together,
        // each colour staying between the darkest and lightest of the plain one.
        const int sharpStep = qRed(blendColor(qRgb(255, 255, 255), background, 128));
        // The outermost columns are left out, as a blur has fewer neighbours to mix in there.
        for (int x = 2; x < 18; ++x) {
            const int step = qAbs(qRed(preparedPixel(prepared, x, below + 2))
                                  - qRed(preparedPixel(prepared, x + 1, below + 2)));
            QVERIFY2(step < sharpStep / 3, qPrintable(QString::number(step)));
        }
        const QRgb lightest = blendColor(qRgb(255, 255, 255), background, 128);
        const QRgb darkest = blendColor(qRgb(0, 0, 0), background, 128);
        for (int x = 0; x < 20; ++x) {
            for (int y = below; y < 60; ++y) {
                const QRgb pixel = preparedPixel(prepared, x, y);
                // Red and green need no lower limit, since they are zero in both black and the
                // background. Blue does: the background's 80 shines through the black columns at
                // half strength, about 40.
                QVERIFY(qRed(pixel) <= qRed(lightest) && qGreen(pixel) <= qGreen(lightest));
                QVERIFY(qBlue(pixel) >= qBlue(darkest) && qBlue(pixel) <= qBlue(lightest));
            }
        }
    }

    void changesOfColourOrEffectPrepareEveryPictureAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("background") << "background";
        QTest::newRow("text colour") << "text";
        QTest::newRow("effect") << "effect";
    }

    void changesOfColourOrEffectPrepareEveryPictureAgain()
    {
        QFETCH(QString, change);
        Scene scene;
        for (int i = 0; i < 3; ++i)
            scene.add(qRgb(255, 0, 0));
        scene.draw();
        {
            LogCapture log;
            // Even a forced redraw takes its pictures from the prepared ones as long as colours
            // and effect are the same.
            scene.draw();
            QCOMPARE(preparedCount(log), 0);
        }
        if (change == "background")
            scene.layout.backgroundColor = qRgb(20, 20, 20);
        else if (change == "text")
            scene.layout.textColor = qRgb(255, 255, 0);
        else
            scene.layout.reflectionEffect = 1;
        LogCapture log;
        // dirty is not set here, so the renderer has to discover the changed layout on its own.
        // All three slides are in view, hence three new pictures.
        scene.renderer.updateBuffer();
        QCOMPARE(preparedCount(log), 3);
        if (change == "background")
            QCOMPARE(scene.renderer.buffer().pixel(5, 5), qRgb(20, 20, 20));
    }

    void resizeRebuildsBufferAndRays()
    {
        Scene scene;
        scene.add(qRgb(255, 0, 0));
        scene.draw();
        scene.flow.resize(200, 100);
        LogCapture log;
        scene.renderer.updateBuffer();
        QCOMPARE(scene.renderer.buffer().size(), QSize(200, 100));
        QCOMPARE(scene.renderer.rays().size(), 200);
        // The same formula as for the other rays, with the 100th column right of the middle and
        // the new height: 101888 / 100 = 1018.
        QCOMPARE(scene.renderer.rays().last(), (512 + 1024 * 99) / 100);
        // The slide's size in the layout is unchanged, yet the new buffer size causes its picture
        // to be prepared once more.
        QCOMPARE(preparedCount(log), 1);
    }

    void twentyFirstPreparedPicturePushesOutTheLeastRecentlyUsed()
    {
        Scene scene;
        // Five slides on either side of the centre are drawn, so 25 slides allow two views that
        // share slide 10 alone.
        for (int i = 0; i < 25; ++i)
            scene.add(qRgb(10 * i, 0, 0));
        // Slides 0 to 10 are drawn, the centre first.
        scene.centreOn(5);
        scene.draw();
        // Slides 10 to 20: ten new ones make 21.
        scene.centreOn(15);
        scene.draw();
        // Slide 5 was drawn first in the first view and not used in the second, which makes it the
        // oldest. The other 20 of slides 0 to 20 must all be kept.
        QVERIFY(!scene.renderer.isPrepared(5));
        for (int i = 0; i <= 20; ++i) {
            if (i != 5)
                QVERIFY2(scene.renderer.isPrepared(i), qPrintable(QString::number(i)));
        }
    }

    void centreSlideTextIsDrawnCentredAtTheTop()
    {
        Scene scene;
        scene.layout.textColor = qRgb(255, 255, 0);
        scene.add(qRgb(0, 0, 255), QStringLiteral("Radio Mmmm"));
        // If the text of this side slide were drawn as well, it would widen the area found below
        // and push its centre away from the middle.
        scene.add(qRgb(0, 0, 255), QStringLiteral("Other"));
        const QImage& image = scene.draw();
        QRect text;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Selects pixels close to the yellow of the text. The blue slides and the black
                // background fail the test for red, and faint edge pixels are ignored. The union
                // grows into the rectangle around the whole text.
                if (qRed(pixel) > 128 && qGreen(pixel) > 128 && qBlue(pixel) < 64)
                    text |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!text.isEmpty());
        QVERIFY2(text.top() < 5 && text.bottom() < 30, qPrintable(QString::number(text.bottom())));
        // Column 200 is the middle of the widget. The tolerance of 3 covers letters whose ink does
        // not fill their own width evenly.
        QVERIFY2(qAbs(text.center().x() - 200) <= 3, qPrintable(QString::number(text.center().x())));
    }
};

VELMORA_TEST_MAIN(TestPictureFlowSoftwareRenderer)
#include "test_pictureflowsoftwarerenderer.moc"
