/*
 * Runs ScrollingLabel on real timers and paints and checks when its text moves, how fast, and
 * where it is drawn. Two subclasses record scroll steps and paints, while firstInkColumn finds the
 * text in a grabbed picture. Widths are measured with the label's own font, so the cases do not
 * depend on which font is installed. Several cases begin with startScrolling, which leaves the
 * label moving with an offset of at least 3.
 */
#include "qtextlib/scrollinglabel.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QTimerEvent>

using QT_EXT::ScrollingLabel;

namespace {

const QString kLongTitle = "Artist - A rather long title";

// Notes the offset after every scroll step, and when it came.
class Ticker : public ScrollingLabel
{
public:
    QList<int> offsets;
    QList<qint64> times;
    QElapsedTimer clock;

protected:
    void timerEvent(QTimerEvent* event) override
    {
        // The base class moves the text first, so the offset noted below is the one after the
        // step.
        ScrollingLabel::timerEvent(event);
        offsets << offset();
        times << clock.elapsed();
    }
};

int textWidth(const QWidget& widget, const QString& text)
{
    return widget.fontMetrics().boundingRect(text).width();
}

// Left-most column that holds text, -1 for none.
int firstInkColumn(QWidget& widget)
{
    const QImage picture = widget.grab().toImage();
    // The top right pixel stands for the background, so the text must not reach that corner when
    // this is used.
    const QRgb background = picture.pixel(picture.width() - 1, 0);
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixel(x, y) != background)
                return x;
        }
    }
    return -1;
}

// Counts the label's paints.
class PaintCountingLabel : public ScrollingLabel
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Counted before the base class paints, so an empty label's paints count as well.
        ++paints;
        ScrollingLabel::paintEvent(event);
    }
};

// Shows the long title in a label 40 pixels wide and waits until it moves.
void startScrolling(ScrollingLabel& label)
{
    label.resize(40, 20);
    label.show();
    label.setText(kLongTitle);
    // A failed check leaves only this helper; the calling test would go on.
    QVERIFY(label.isScrolling());
    QTRY_VERIFY(label.offset() >= 3);
}

} // namespace

class TestScrollingLabel : public QObject
{
    Q_OBJECT
private slots:
    void aTextTenPixelsTooWideLoopsOnePixelPer50Ms()
    {
        Ticker ticker;
        const int width = textWidth(ticker, "Radio 1");
        ticker.resize(width - 10, 20);
        ticker.show();
        ticker.clock.start();
        ticker.setText("Radio 1");
        QVERIFY(ticker.isScrolling());
        // One loop is the text width plus a gap of 10 pixels. With a text 50 wide the label is 40
        // wide and the period is 60: the offsets run 1 to 59, then 0, 1, 2.
        const int period = width + 10;
        // Waits up to four times the nominal 50 ms a step, so that a busy machine does not fail
        // the test.
        QTRY_VERIFY_WITH_TIMEOUT(ticker.offsets.size() > period + 2, period * 50 * 4);

        for (int i = 0; i < period + 2; ++i)
            QCOMPARE(ticker.offsets.at(i), (i + 1) % period);
        // Coarse timers may fire 5 % early.
        const qint64 loop = ticker.times.at(period - 1);
        // Only too fast a loop fails: 60 steps take 3000 ms, and 2850 ms is the least allowed.
        QVERIFY2(loop >= period * 50 * 95 / 100, qPrintable(QString::number(loop)));
    }

    void aFittingTextStandsStillAsAligned()
    {
        ScrollingLabel label;
        label.resize(300, 20);
        label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label.show();
        label.setText("Jazz");
        QVERIFY(!label.isScrolling());
        QTest::qWait(150);
        QCOMPARE(label.offset(), 0);
        // Right-aligned text starts about its own width before the right edge; 4 pixels are left
        // for the font's side bearings.
        QVERIFY(firstInkColumn(label) > 300 - textWidth(label, "Jazz") - 4);
    }

    void aResizeThatMakesTheTextFitStopsScrolling()
    {
        ScrollingLabel label;
        startScrolling(label);
        label.resize(textWidth(label, kLongTitle) + 20, 20);
        QVERIFY(!label.isScrolling());
        QCOMPARE(label.offset(), 0);
        QVERIFY(firstInkColumn(label) <= 2);
    }

    void aFontChangeMeasuresAgain()
    {
        ScrollingLabel label;
        // Five pixels to spare let the text fit now, but not at twice the point size.
        label.resize(textWidth(label, kLongTitle) + 5, 20);
        label.show();
        label.setText(kLongTitle);
        QVERIFY(!label.isScrolling());
        QFont larger = label.font();
        larger.setPointSize(larger.pointSize() * 2);
        label.setFont(larger);
        QVERIFY(label.isScrolling());
    }

    void pauseAndResumeKeepTheOffset()
    {
        ScrollingLabel label;
        startScrolling(label);
        label.pauseScrolling();
        const int held = label.offset();
        // Six steps' worth of time, so a timer still moving the text would show.
        QTest::qWait(300);
        QCOMPARE(label.offset(), held);
        QVERIFY(label.isScrolling());
        label.resumeScrolling();
        QTRY_VERIFY(label.offset() > held);
        // A small advance shows that the text went on from the held offset; the bound leaves room
        // for late polling.
        QVERIFY(label.offset() < held + 20);
    }

    void defaultTextEmptiesAndStops()
    {
        ScrollingLabel label;
        startScrolling(label);
        label.setDefaultText();
        QVERIFY(label.text().isEmpty());
        QVERIFY(!label.isScrolling());
        QCOMPARE(label.offset(), 0);
        QCOMPARE(firstInkColumn(label), -1);
    }

    void textChangesInOneTurnPaintOnce()
    {
        PaintCountingLabel label;
        label.resize(300, 20);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QTRY_VERIFY(label.paints > 0);
        // The first paints belong to showing the window; only those caused by the text changes
        // should count.
        label.paints = 0;
        label.setDefaultText();
        label.setText("Jazz");
        // No events have run since the two changes, so a paint here would mean that the label
        // painted directly instead of asking for an update.
        QCOMPARE(label.paints, 0);
        QTRY_COMPARE(label.paints, 1);
        QVERIFY(firstInkColumn(label) >= 0);
    }

    void hidingStopsTheLoopUntilTheNextMeasuring()
    {
        ScrollingLabel label;
        startScrolling(label);
        label.hide();
        QVERIFY(!label.isScrolling());
        QCOMPARE(label.offset(), 0);
        label.show();
        // Showing alone does not start the loop again. Setting the text does, even though it is
        // the same text as before.
        QVERIFY(!label.isScrolling());
        label.setText(kLongTitle);
        QVERIFY(label.isScrolling());
    }

    void theLeftMarginStaysFree()
    {
        ScrollingLabel label;
        label.resize(300, 20);
        label.setLeftMargin(30);
        label.show();
        label.setText("Jazz");
        QVERIFY(firstInkColumn(label) >= 30);
    }

    void theSizeHintIsOneLineHigh()
    {
        ScrollingLabel label;
        // The width of 0 lets a layout make the label narrower than its text, which is when
        // scrolling is needed.
        QCOMPARE(label.sizeHint(), QSize(0, label.fontMetrics().height()));
    }
};

VELMORA_TEST_MAIN(TestScrollingLabel)
#include "test_scrollinglabel.moc"
