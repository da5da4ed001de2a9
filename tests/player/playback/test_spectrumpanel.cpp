/*
 * Checks where an info panel places its two spectrum displays and which colours their bitmaps get.
 * PanelFixture builds a panel of known geometry, window colour and style sheet inside a parent and
 * creates the displays; setSpectrumSettings() then sizes and colours them, and the tests read the
 * geometry and the bitmap back. The displays are placed in the parent's coordinates, so the
 * expected positions include the panel's offset of (10, 20). Without a parent there are no
 * displays, and the calls on them have to do nothing.
 */
#include "player/dialogs/infopanel.h"
#include "player/playback/spectrumwidget.h"
#include "player/storage/spectrumsettings.h"
#include "tests/support/testmain.h"

#include <QPalette>
#include <QWidget>

namespace {

// Three different colours, so that a mixed-up entry of the bitmap's colour table shows in a
// comparison.
const QColor kWindow(1, 2, 3);
const QColor kPanelBar(40, 50, 60);
const QColor kRecording(250, 0, 0);

// The number of bars stays at the record's default; the expected widths below rest on 32 bars.
SpectrumSettings spectrumSettings()
{
    SpectrumSettings settings;
    settings.barColor = kPanelBar;
    settings.recordingBarColor = kRecording;
    return settings;
}

// A 203 x 100 panel at (10, 20) of its parent, its spectrum created.
struct PanelFixture
{
    explicit PanelFixture(const QString& styleSheet = QString())
        : panel(&parent)
    {
        parent.resize(400, 300);
        QPalette palette = panel.palette();
        palette.setColor(QPalette::Window, kWindow);
        // palette() is changed in a copy, which takes effect only when handed back.
        panel.setPalette(palette);
        panel.setStyleSheet(styleSheet);
        panel.setGeometry(10, 20, 203, 100);
        panel.createSpectrum();
    }

    // Declared before the panel, which gets its address on construction. The panel is destroyed
    // first and leaves its parent, so the parent does not delete it a second time.
    QWidget parent;
    InfoPanel panel;
};

} // namespace

class TestSpectrumPanel : public QObject
{
    Q_OBJECT
private slots:
    void theDisplaysSitInTheBottomCornersTrimmedToTheirBars_data()
    {
        QTest::addColumn<QString>("styleSheet");
        QTest::addColumn<bool>("extraBottomMargin");
        QTest::addColumn<int>("inset");
        QTest::addColumn<int>("margin");
        QTest::newRow("plain") << "" << false << 3 << 3;
        // A sheet that begins with the radius gives the same numbers as an empty one, and the
        // extra margin has no effect.
        QTest::newRow("radius first") << "border-radius: 5px;" << true << 3 << 3;
        // Behind another declaration the radius counts: the inset grows from 3 to 6 and the margin
        // is 2, or 4 with the extra margin.
        QTest::newRow("radius later") << "background: white; border-radius: 5px;" << false << 6 << 2;
        QTest::newRow("radius later, extra margin") << "background: white; border-radius: 5px;" << true << 6 << 4;
    }

    void theDisplaysSitInTheBottomCornersTrimmedToTheirBars()
    {
        QFETCH(QString, styleSheet);
        QFETCH(bool, extraBottomMargin);
        QFETCH(int, inset);
        QFETCH(int, margin);
        PanelFixture fixture(styleSheet);
        fixture.panel.setSpectrumSettings(spectrumSettings(), extraBottomMargin);
        // 38 % of 100 rows from row 62; 25 % of 203 is 50, a 51-pixel
        // rectangle cut to 32 for 32 bars.
        const int top = 20 + 62;
        // A margin of 3 gives 36 rows, from 82 to 117 of the parent, while the panel ends at row
        // 119.
        const int height = 38 - margin + 1;
        QCOMPARE(fixture.panel.leftSpectrum()->geometry(), QRect(10 + inset, top, 32, height));
        // The right display is measured from the panel's right edge: with an inset of 3 it starts
        // at 10 + 203 - 3 - 31 = 179 and ends at column 210.
        QCOMPARE(fixture.panel.rightSpectrum()->geometry(), QRect(10 + 203 - inset - 31, top, 32, height));
        QCOMPARE(fixture.panel.leftSpectrum()->display().image().size(), QSize(32, height));
    }

    void theBitmapTakesThePanelsWindowColourAndTheBarColour()
    {
        PanelFixture fixture;
        fixture.panel.setSpectrumSettings(spectrumSettings(), false);
        const QImage& image = fixture.panel.rightSpectrum()->display().image();
        // Entry 0 is the background, the bar colour is expected at entries 1 and 36, the bitmap's
        // height here, and entry 37 is the window colour again.
        QCOMPARE(image.color(0), kWindow.rgb());
        QCOMPARE(image.color(1), kPanelBar.rgb());
        QCOMPARE(image.color(image.height()), kPanelBar.rgb());
        QCOMPARE(image.color(image.height() + 1), kWindow.rgb());
    }

    void recordingColoursRebuildTheBitmapsAndRestoringBringsTheBarColourBack()
    {
        PanelFixture fixture;
        fixture.panel.setSpectrumSettings(spectrumSettings(), false);
        fixture.panel.setRecordingBarColors();
        fixture.panel.setRecordingBarColors(); // a second recording starts
        for (SpectrumWidget* widget : {fixture.panel.leftSpectrum(), fixture.panel.rightSpectrum()})
            QCOMPARE(widget->display().image().color(1), kRecording.rgb());
        // Had the second recording call saved the colour then in use, this would bring back the
        // recording colour instead of the panel's own.
        fixture.panel.restoreBarColors();
        for (SpectrumWidget* widget : {fixture.panel.leftSpectrum(), fixture.panel.rightSpectrum()}) {
            QCOMPARE(widget->display().image().color(1), kPanelBar.rgb());
            QCOMPARE(widget->settings().barColor, kPanelBar);
        }
    }

    void resizingThePanelPlacesTheDisplaysAgain()
    {
        PanelFixture fixture;
        // Qt holds back the resize event of a hidden widget until it is shown, so the panel must
        // be visible for the resize below to reach it.
        fixture.parent.show();
        fixture.panel.setSpectrumSettings(spectrumSettings(), false);
        // The rows now start at 200 - 76 = 124, and the height is 76 - 3 + 1 = 74. The width of 96
        // gives each of the 32 bars three pixels.
        fixture.panel.resize(403, 200);
        // 25 % of 403 is 100: 101 pixels cut to 96; 38 % of 200 is 76.
        QCOMPARE(fixture.panel.leftSpectrum()->geometry(), QRect(13, 20 + 124, 96, 74));
        QCOMPARE(fixture.panel.leftSpectrum()->display().image().size(), QSize(96, 74));
        // Moving alone does not place the displays again: they stay at (13, 144) although the
        // panel now starts at (50, 50).
        fixture.panel.move(50, 50);
        QCOMPARE(fixture.panel.leftSpectrum()->geometry().topLeft(), QPoint(13, 144));
    }

    // Both display pointers stay null here, and each of these calls has to cope with that; getting
    // to the end without a crash is part of the test.
    void withoutCreatedDisplaysNothingHappens()
    {
        InfoPanel panel;
        panel.createSpectrum(); // no parent to hold them
        panel.setSpectrumSettings(spectrumSettings(), false);
        panel.setRecordingBarColors();
        panel.updateSpectrum(nullptr);
        panel.showSpectrum();
        QVERIFY(!panel.leftSpectrum());
        QVERIFY(!panel.rightSpectrum());
    }

    void showAndHideConcernBothDisplays()
    {
        PanelFixture fixture;
        // isVisible() also asks the ancestors, so with a hidden parent the checks after
        // showSpectrum() would fail.
        fixture.parent.show();
        fixture.panel.hideSpectrum();
        QVERIFY(!fixture.panel.leftSpectrum()->isVisible());
        QVERIFY(!fixture.panel.rightSpectrum()->isVisible());
        fixture.panel.showSpectrum();
        QVERIFY(fixture.panel.leftSpectrum()->isVisible());
        QVERIFY(fixture.panel.rightSpectrum()->isVisible());
    }
};

VELMORA_TEST_MAIN(TestSpectrumPanel)
#include "test_spectrumpanel.moc"
