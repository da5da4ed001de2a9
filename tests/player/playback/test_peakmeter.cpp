/*
 * Checks what a PeakMeter paints and when it paints again. Most picture tests use grab(), which
 * renders the widget without showing it, and then compare or count pixel colours. The repaint test
 * shows the meter, lets the pending paint pass run, and counts later paint events with
 * PaintCounter. The parent test reads the window from the screen. In Qt an update is only a
 * request that is carried out later, so these last two deliver it with sendPostedEvents() before
 * they look at the result.
 */
#include "player/playback/peakmeter.h"
#include "tests/support/testmain.h"

#include <QScreen>

namespace {

const QColor kMeterBackground(0, 0, 200);
const QColor kMeterBar(0, 200, 0);

// A meter of that size, solid bar colour, painted into an image.
QImage paintedMeter(const QSize& size, int level, int gap)
{
    PeakMeter meter;
    meter.resize(size);
    // The same colour at both ends of the gradient gives a plain bar, so pixels can be compared
    // for equality.
    meter.setColors(kMeterBackground, kMeterBar, kMeterBar);
    meter.setGap(gap);
    meter.setLevel(level, true);
    return meter.grab().toImage();
}

// How many pixels of the column (or row) show the colour.
int countInColumn(const QImage& image, int x, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

int countInRow(const QImage& image, int y, const QColor& color)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

// Counts the paint events of the object it is installed on. Returning false lets each event go on
// to the widget, which therefore still paints as usual.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// What else is altered between two levels. The data table stores it as an int, which needs no
// metatype of its own, and the test casts it back.
enum MeterChange
{
    NoOtherChange,
    NewColours,
    NewColourNames,
    NewGap,
};

const QColor kParentColour(200, 0, 0);

// A meter at (10, 10) on a shown parent filled with kParentColour, read
// from what the window shows, where the paint of an opaque widget skips
// the parent beneath it.
struct MeterOnParent
{
    QWidget parent;
    // The parent owns the meter and deletes it. Members are built in the order they are declared,
    // so the parent must stay above the meter that is given its address.
    PeakMeter* meter = new PeakMeter(&parent);

    MeterOnParent()
    {
        parent.resize(60, 60);
        parent.setAutoFillBackground(true);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, kParentColour);
        parent.setPalette(palette);
        meter->setGeometry(10, 10, 20, 40);
        meter->setColors(kMeterBackground, kMeterBar, kMeterBar);
        parent.show();
    }
    // After the pending paint pass, as the user sees it.
    QColor shownAt(int x, int y)
    {
        // Without this the screen could still show the picture from before the last change.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        return parent.screen()->grabWindow(parent.winId()).toImage().pixelColor(x, y);
    }
};

} // namespace

class TestPeakMeter : public QObject
{
    Q_OBJECT
private slots:
    void aTallMeterGrowsUpwardsAndKeepsItsGapColumn()
    {
        // A full level paints as 98: 74 of 76 rows, the bar 12 columns wide.
        const QImage image = paintedMeter(QSize(13, 76), 100, 1);
        QCOMPARE(countInColumn(image, 0, kMeterBar), 74);
        QCOMPARE(image.pixelColor(0, 1), kMeterBackground);
        QCOMPARE(image.pixelColor(0, 2), kMeterBar);
        QCOMPARE(countInRow(image, 75, kMeterBar), 12);
        QCOMPARE(image.pixelColor(12, 75), kMeterBackground);
    }

    void aWideMeterGrowsToTheRightAndKeepsItsGapRows()
    {
        const QImage image = paintedMeter(QSize(100, 10), 50, 2);
        QCOMPARE(countInRow(image, 0, kMeterBar), 51); // edges inclusive: columns 0 to 50
        // A wide meter has its gap at the bottom, here rows 8 and 9, where a tall one has it at
        // the right.
        QCOMPARE(countInColumn(image, 0, kMeterBar), 8);
        QCOMPARE(image.pixelColor(0, 8), kMeterBackground);
        QCOMPARE(image.pixelColor(99, 0), kMeterBackground);
    }

    void aLevelOfZeroStillCoversTheFirstColumn()
    {
        const QImage image = paintedMeter(QSize(100, 10), 0, 0);
        // With both edges included, a bar from column 0 to column 0 is still one pixel wide.
        QCOMPARE(countInRow(image, 5, kMeterBar), 1);
    }

    void theGradientRunsFromTopToBottom()
    {
        PeakMeter meter;
        meter.resize(100, 20);
        meter.setColors(kMeterBackground, QColor(255, 0, 0), QColor(0, 0, 0));
        meter.setLevel(100, true);
        const QImage image = meter.grab().toImage();
        QVERIFY(image.pixelColor(10, 0).red() > 200);
        QVERIFY(image.pixelColor(10, 19).red() < 30);
        // The bar grows sideways here but the gradient still runs downwards, so two columns of one
        // row must have the same colour.
        QCOMPARE(image.pixelColor(10, 0), image.pixelColor(80, 0));
    }

    void anInactiveMeterPaintsNothingOfItsOwn()
    {
        PeakMeter meter;
        meter.resize(20, 20);
        meter.setColors(kMeterBackground, kMeterBar, kMeterBar);
        meter.setLevel(50, true);
        // reset() must undo both the level and the active state set just before.
        meter.reset();
        QVERIFY(!meter.isActive());
        QCOMPARE(meter.level(), 0);
        const QImage image = meter.grab().toImage();
        QVERIFY(image.pixelColor(10, 10) != kMeterBackground);
        QVERIFY(image.pixelColor(10, 19) != kMeterBar);
    }

    void colourNamesThatAreEmptyKeepTheColour()
    {
        PeakMeter meter;
        meter.setColors(kMeterBackground, kMeterBar, kMeterBar);
        // An empty name leaves its colour alone, but a name Qt does not know is taken over and
        // gives an invalid colour. So the background stays, the top changes and the bottom ends up
        // invalid.
        meter.setColorNames(QString(), QStringLiteral("lightsteelblue"), QStringLiteral("no colour"));
        QCOMPARE(meter.backgroundColor(), kMeterBackground);
        QCOMPARE(meter.topColor(), QColor(176, 196, 222));
        QVERIFY(!meter.bottomColor().isValid());
        meter.setColorNames(QStringLiteral("#102030"), QString(), QString());
        QCOMPARE(meter.backgroundColor(), QColor(0x10, 0x20, 0x30));
    }

    // The window's timer passes levels many times a second. The meter is 76
    // pixels tall: levels 50 and 51 both draw a bar of 38 pixels, 52 one of 39.
    void aMeterRepaintsOnlyWhenItWouldLookDifferent_data()
    {
        QTest::addColumn<bool>("wasActive");
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("repainted");
        QTest::newRow("the same level again") << true << int(NoOtherChange) << 50 << true << false;
        // 51 percent of 76 is 38.76, cut to the same 38 pixels as level 50, while 52 percent is
        // 39.52, cut to 39.
        QTest::newRow("a level that draws the same bar") << true << int(NoOtherChange) << 51 << true << false;
        QTest::newRow("a level one pixel longer") << true << int(NoOtherChange) << 52 << true << true;
        QTest::newRow("the same level, inactive") << true << int(NoOtherChange) << 50 << false << true;
        QTest::newRow("inactive, another level") << false << int(NoOtherChange) << 90 << false << false;
        QTest::newRow("inactive, then active") << false << int(NoOtherChange) << 50 << true << true;
        QTest::newRow("new colours, same level") << true << int(NewColours) << 50 << true << true;
        QTest::newRow("new colour names, same level") << true << int(NewColourNames) << 50 << true << true;
        QTest::newRow("a new gap, same level") << true << int(NewGap) << 50 << true << true;
    }
    void aMeterRepaintsOnlyWhenItWouldLookDifferent()
    {
        QFETCH(bool, wasActive);
        QFETCH(int, change);
        QFETCH(int, level);
        QFETCH(bool, active);
        QFETCH(bool, repainted);
        PeakMeter meter;
        meter.resize(13, 76);
        meter.setColors(kMeterBackground, kMeterBar, kMeterBar);
        meter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&meter));
        meter.setLevel(50, wasActive);
        // Carries out the paint that setLevel() may have asked for, before the counter is
        // installed; otherwise it would be counted as the result of the change.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        PaintCounter counter;
        meter.installEventFilter(&counter);
        switch (MeterChange(change)) {
        case NoOtherChange:
            break;
        case NewColours:
            meter.setColors(kMeterBar, kMeterBackground, kMeterBackground);
            break;
        case NewColourNames:
            meter.setColorNames(QStringLiteral("#102030"), QString(), QString());
            break;
        case NewGap:
            meter.setGap(2);
            break;
        }
        // Twice: the second call finds the meter showing it already.
        for (int call = 0; call < 2; ++call)
            meter.setLevel(level, active);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        // Qt merges the update requests made before this pass, so a change of colour and two calls
        // of setLevel() still count as one paint.
        QCOMPARE(counter.paints, repainted ? 1 : 0);
        // The level is taken over even when it causes no repaint, as with 51 or with 90 while
        // inactive.
        QCOMPARE(meter.level(), level);
        QCOMPARE(meter.isActive(), active);
    }

    // Beneath an active meter nothing is painted first; whatever it does
    // not cover must still show what lies beneath.
    void whatTheMeterLeavesUncoveredShowsItsParent_data()
    {
        QTest::addColumn<QColor>("meterBackground");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("active, solid background") << kMeterBackground << true << kMeterBackground;
        QTest::newRow("active, see-through background") << QColor(0, 0, 200, 0) << true << kParentColour;
        QTest::newRow("inactive again") << kMeterBackground << false << kParentColour;
    }
    void whatTheMeterLeavesUncoveredShowsItsParent()
    {
        QFETCH(QColor, meterBackground);
        QFETCH(bool, active);
        QFETCH(QColor, shown);
        MeterOnParent window;
        QVERIFY(QTest::qWaitForWindowExposed(&window.parent));
        // The meter is active with a solid background before the row's values are set, so the
        // see-through and inactive rows test the change away from that state.
        window.meter->setLevel(20, true);
        window.meter->setColors(meterBackground, kMeterBar, kMeterBar);
        window.meter->setLevel(20, active);
        // Above the bar, where the background colour lies.
        QCOMPARE(window.shownAt(15, 12), shown);
        // This point lies outside the meter, which begins at (10, 10). It shows that the parent
        // really is painted in its colour.
        QCOMPARE(window.shownAt(5, 5), kParentColour);
    }

    void aMeterShowsNoText()
    {
        PeakMeter meter;
        meter.setText(QStringLiteral("L"));
        QVERIFY(meter.text().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestPeakMeter)
#include "test_peakmeter.moc"
