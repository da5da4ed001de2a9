/*
 * Checks how a spectrum turns into bar pixels. Some tests hand an FFT array to drawFft(), others
 * let draw() take its data from a stream played off a local test radio. Both paths end in
 * display.image(), an indexed picture where 0 is background and bar pixels hold higher numbers, so
 * the helpers count palette indices. init() comes before drawing because it sets the size, colours
 * and bar count. The audio library and both radios are set up once in initTestCase() and shared by
 * the stream tests.
 */
#include "player/playback/appstream.h"
#include "player/playback/cspectrumdisplay.h"
#include "player/playback/spectrumbins.h"
#include "tests/bassqt/playedsound.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QVector>

using namespace StreamTesting;

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

const QColor kBackground(10, 20, 30);
const QColor kBar(200, 100, 50);

SpectrumSettings settings(int bars)
{
    SpectrumSettings record;
    record.backgroundColor = kBackground;
    record.barColor = kBar;
    record.bars = bars;
    return record;
}

// Bar pixels in the first column of each slot, counted from the bottom.
QVector<int> barHeights(const QImage& image, int bars)
{
    // Whole-number division: 200 pixels for 32 bars give slots of 6, and the 8 columns left over
    // are not looked at. It needs at least as many pixels as bars, or the slot becomes 0.
    const int slot = image.width() / bars;
    QVector<int> heights(bars, 0);
    for (int bar = 0; bar < bars; ++bar) {
        for (int line = 0; line < image.height(); ++line)
            heights[bar] += image.pixelIndex(bar * slot, line) != 0 ? 1 : 0;
    }
    return heights;
}

int barPixels(const QImage& image)
{
    int count = 0;
    for (int line = 0; line < image.height(); ++line) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelIndex(x, line) != 0 ? 1 : 0;
    }
    return count;
}

// Gives the position of the tallest bar, not its height. On a tie the leftmost wins, since only a
// greater height replaces it.
int tallestBar(const QVector<int>& heights)
{
    int tallest = 0;
    for (int bar = 1; bar < heights.size(); ++bar) {
        if (heights.at(bar) > heights.at(tallest))
            tallest = bar;
    }
    return tallest;
}

// A tone level of 0 also sets the noise to 0, since any noise left in the signal could raise bars
// on the radio that is meant to be silent.
bool startToneRadio(IcyTestServer& server, double toneLevel)
{
    ToneSignal signal;
    signal.toneLevel = toneLevel;
    signal.noiseLevel = toneLevel > 0 ? signal.noiseLevel : 0;
    IcyTestServer::Options options;
    options.burstBytes = 64000;
    return server.start(MediaFixtures::contents(MediaFixtures::Mp3, signal), options);
}

// Draws a frame every 20 ms until a bar shows or the time is up.
bool drawUntilBarsShow(CSpectrumDisplay& display, AppStream& stream, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // qWait() runs the event loop between frames, so queued events are handled while polling. On
    // success the image still holds the frame with the bar; failure takes the whole timeout.
    while (clock.elapsed() < timeoutMs) {
        display.draw(nullptr, &stream);
        if (barPixels(display.image()) > 0)
            return true;
        QTest::qWait(20);
    }
    return false;
}

} // namespace

class TestCSpectrumDisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the tests of this class, so they can rely on the
        // library and both servers.
        QVERIFY(openAudioLibrary());
        QVERIFY(startToneRadio(m_tone, 0.2));
        QVERIFY(startToneRadio(m_silence, 0));
    }
    void cleanupTestCase() { BASS::CBass::Free(); }

    void thirtyTwoBarsSpreadTheBinsLogarithmically_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("scale");
        // The expected scale is 10 plus the number of bins in the bar. Bar 12 has bins 13 and 14,
        // so 12; bar 31 has 1023 - 819 + 1 = 205 bins, so 215.
        QTest::newRow("bar 0") << 0 << 1 << 1 << 11;
        QTest::newRow("bar 11") << 11 << 12 << 12 << 11;
        QTest::newRow("bar 12") << 12 << 13 << 14 << 12;
        QTest::newRow("bar 14") << 14 << 19 << 22 << 14;
        QTest::newRow("bar 30") << 30 << 655 << 818 << 174;
        QTest::newRow("bar 31") << 31 << 819 << 1023 << 215;
    }

    void thirtyTwoBarsSpreadTheBinsLogarithmically()
    {
        QFETCH(int, bar);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, scale);
        SpectrumBins bins(32);
        // The condition does all the stepping, and next() has to run before bar() is read. If the
        // bars ran out early, the first comparison below would fail.
        while (bins.next() && bins.bar() < bar) {
        }
        QCOMPARE(bins.bar(), bar);
        QCOMPARE(bins.first(), first);
        QCOMPARE(bins.last(), last);
        QCOMPARE(bins.scale(), scale);
    }

    void barsBeyondTheLastBinStayEmptyInsteadOfReadingPastTheFft()
    {
        // Bins 1 to 1023 are shared out, bin 0 being left out. With 2000 bars, 1023 of them get
        // one bin and 2000 - 1023 = 977 get none.
        SpectrumBins bins(2000);
        int lastUsed = 0;
        int emptyBars = 0;
        while (bins.next()) {
            QVERIFY(bins.last() <= SpectrumBins::kLastBin);
            lastUsed = qMax(lastUsed, bins.last());
            emptyBars += bins.binCount() == 0 ? 1 : 0;
        }
        QCOMPARE(bins.bar(), 1999);
        QCOMPARE(lastUsed, SpectrumBins::kLastBin);
        QCOMPARE(emptyBars, 2000 - 1023);
    }

    void theBitmapWidthIsCutToAMultipleOfFour_data()
    {
        QTest::addColumn<QSize>("rect");
        QTest::addColumn<QSize>("bitmap");
        QTest::newRow("94 wide") << QSize(94, 30) << QSize(92, 30);
        QTest::newRow("32 wide") << QSize(32, 30) << QSize(32, 30);
        // 3 rounds down to 0, so no image is made; the invalid QSize stands for that.
        QTest::newRow("3 wide: none") << QSize(3, 30) << QSize();
    }

    void theBitmapWidthIsCutToAMultipleOfFour()
    {
        QFETCH(QSize, rect);
        QFETCH(QSize, bitmap);
        CSpectrumDisplay display;
        display.init(QRect(QPoint(5, 7), rect), settings(32));
        QCOMPARE(display.image().isNull(), !bitmap.isValid());
        if (bitmap.isValid()) {
            QCOMPARE(display.image().size(), bitmap);
            QCOMPARE(display.image().format(), QImage::Format_Indexed8);
        }
        QCOMPARE(display.origin(), QPoint(5, 7));
    }

    void eachRowOfABarHoldsItsNumberPlusOneAndTheGapStaysBackground()
    {
        CSpectrumDisplay display;
        display.init(QRect(0, 0, 64, 40), settings(8));
        float fft[CSpectrumDisplay::kFftSize] = {};
        fft[1] = 100; // bar 0 at full height
        display.drawFft(fft);
        const QImage& image = display.image();
        const int slot = 64 / 8;
        for (int row = 0; row < 40; ++row) {
            const int line = 39 - row;
            for (int x = 0; x < slot - 1; ++x)
                QCOMPARE(image.pixelIndex(x, line), row + 1);
            QCOMPARE(image.pixelIndex(slot - 1, line), 0);
            QCOMPARE(image.pixelIndex(slot, line), 0);
        }
        // Entries 1 and 40 colour the bottom and top row. Entry 41 belongs to no row of a 40-pixel
        // image, so it has the background colour.
        QCOMPARE(image.color(0), kBackground.rgb());
        QCOMPARE(image.color(1), kBar.rgb());
        QCOMPARE(image.color(40), kBar.rgb());
        QCOMPARE(image.color(41), kBackground.rgb());
        QCOMPARE(image.colorCount(), 256);
    }

    void aBarHeightFollowsTheSumOfItsBins()
    {
        CSpectrumDisplay display;
        // The 48.7 worked out below is cut to 48; rounding would give 49.
        display.init(QRect(0, 0, 64, 100), settings(8));
        float fft[CSpectrumDisplay::kFftSize] = {};
        fft[1] = 0.1f; // bar 0: one bin, scale 11
        display.drawFft(fft);
        // sqrt(0.1 / log10(11)) x 1.7 x 100 - 4 = 48.7
        QCOMPARE(barHeights(display.image(), 8).first(), 48);
    }

    void barsTallerThan255RowsKeepTheLastColour()
    {
        CSpectrumDisplay display;
        display.init(QRect(0, 0, 16, 300), settings(2));
        float fft[CSpectrumDisplay::kFftSize] = {};
        fft[1] = 100;
        display.drawFft(fft);
        const QImage& image = display.image();
        QCOMPARE(image.pixelIndex(0, 299), 1);
        // Row 254 from the bottom takes 255, the highest index a byte can hold. Counting on would
        // wrap the next row to 0, which is background, and tear a hole in the bar.
        QCOMPARE(image.pixelIndex(0, 299 - 254), 255);
        QCOMPARE(image.pixelIndex(0, 0), 255);
        QCOMPARE(image.color(255), kBar.rgb());
    }

    void barCountsThatDoNotFitStayInsideTheBitmap_data()
    {
        QTest::addColumn<int>("bars");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("barPixels");
        // Kept at 2: slots of 8, bars 7 wide, 10 rows each.
        QTest::newRow("no bars") << 0 << 16 << 2 * 7 * 10;
        QTest::newRow("one bar") << 1 << 16 << 2 * 7 * 10;
        // Slots of one pixel leave no column for a bar.
        QTest::newRow("a slot per pixel") << 32 << 32 << 0;
        QTest::newRow("more bars than pixels") << 64 << 32 << 0;
    }

    void barCountsThatDoNotFitStayInsideTheBitmap()
    {
        QFETCH(int, bars);
        QFETCH(int, width);
        // Hides the counting function of the same name, hence the :: in the last line.
        QFETCH(int, barPixels);
        CSpectrumDisplay display;
        display.init(QRect(0, 0, width, 10), settings(bars));
        float fft[CSpectrumDisplay::kFftSize];
        // With every bin loud, a bar fills all 10 rows wherever it has a column to draw in.
        std::fill(fft, fft + CSpectrumDisplay::kFftSize, 100.0f);
        display.drawFft(fft);
        QCOMPARE(::barPixels(display.image()), barPixels);
    }

    void aFrameFirstClearsTheBarsOfTheLast()
    {
        CSpectrumDisplay display;
        display.init(QRect(0, 0, 64, 40), settings(8));
        float fft[CSpectrumDisplay::kFftSize] = {};
        fft[1] = 100;
        display.drawFft(fft);
        QVERIFY(::barPixels(display.image()) > 0);
        fft[1] = 0;
        display.drawFft(fft);
        QCOMPARE(::barPixels(display.image()), 0);
    }

    void aToneOf440HzRaisesTheBarOfItsBins()
    {
        AppStream stream;
        QVERIFY(stream.ConnectURL(m_tone.url().toString(), 0));
        CSpectrumDisplay display;
        display.init(QRect(0, 0, 200, 76), settings(32));
        QVERIFY(drawUntilBarsShow(display, stream, 10000));
        QVERIFY(waitForPlayed(stream, 0.3)); // past the start of the sound
        display.draw(nullptr, &stream);
        const QVector<int> heights = barHeights(display.image(), 32);
        // Bar 14 holds bins 19 to 22, as in the table for 32 bars.
        QCOMPARE(tallestBar(heights), 14);
        // At 76 rows the bar could tie with another that is cut off too, and tallestBar() would
        // then pick the leftmost.
        QVERIFY2(heights.at(14) < 76, "the tone's bar is not cut off at the top");
    }

    void aSilentStreamDrawsNoBar()
    {
        AppStream stream;
        QVERIFY(stream.ConnectURL(m_silence.url().toString(), 0));
        // The stream must be playing first, or bars would be missing merely because no sound had
        // arrived.
        QTRY_VERIFY_WITH_TIMEOUT(stream.IsPlaying(), 10000);
        QVERIFY(waitForPlayed(stream, 0.5));
        CSpectrumDisplay display;
        display.init(QRect(0, 0, 200, 76), settings(32));
        QVERIFY(!drawUntilBarsShow(display, stream, 1000));
    }

    void withoutAChannelTheBarsAreEmpty()
    {
        AppStream stream;
        CSpectrumDisplay display;
        display.init(QRect(0, 0, 200, 76), settings(32));
        float fft[CSpectrumDisplay::kFftSize] = {};
        fft[1] = 100;
        // Bars are drawn first so that draw() has something to clear. It must do so both for a
        // stream that was never connected and for a null one.
        display.drawFft(fft);
        display.draw(nullptr, &stream);
        QCOMPARE(::barPixels(display.image()), 0);
        display.drawFft(fft);
        display.draw(nullptr, nullptr);
        QCOMPARE(::barPixels(display.image()), 0);
    }

private:
    IcyTestServer m_tone;
    IcyTestServer m_silence;
};

VELMORA_TEST_MAIN(TestCSpectrumDisplay)
#include "test_cspectrumdisplay.moc"
