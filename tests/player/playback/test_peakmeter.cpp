#include "player/playback/peakmeter.h"
#include "tests/support/testmain.h"

namespace {

const QColor kMeterBackground(0, 0, 200);
const QColor kMeterBar(0, 200, 0);

// A meter of that size, solid bar colour, painted into an image.
QImage paintedMeter(const QSize& size, int level, int gap)
{
    PeakMeter meter;
    meter.resize(size);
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
        QCOMPARE(countInColumn(image, 0, kMeterBar), 8);
        QCOMPARE(image.pixelColor(0, 8), kMeterBackground);
        QCOMPARE(image.pixelColor(99, 0), kMeterBackground);
    }

    void aLevelOfZeroStillCoversTheFirstColumn()
    {
        const QImage image = paintedMeter(QSize(100, 10), 0, 0);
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
        QCOMPARE(image.pixelColor(10, 0), image.pixelColor(80, 0));
    }

    void anInactiveMeterPaintsNothingOfItsOwn()
    {
        PeakMeter meter;
        meter.resize(20, 20);
        meter.setColors(kMeterBackground, kMeterBar, kMeterBar);
        meter.setLevel(50, true);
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
        meter.setColorNames(QString(), QStringLiteral("lightsteelblue"), QStringLiteral("no colour"));
        QCOMPARE(meter.backgroundColor(), kMeterBackground);
        QCOMPARE(meter.topColor(), QColor(176, 196, 222));
        QVERIFY(!meter.bottomColor().isValid());
        meter.setColorNames(QStringLiteral("#102030"), QString(), QString());
        QCOMPARE(meter.backgroundColor(), QColor(0x10, 0x20, 0x30));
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
