/*
 * Checks how SpectrumSettings copies: an invalid colour in the source is skipped on assignment and
 * on copy construction, while valid colours, the bar count and the flag are taken over.
 */
#include "player/storage/spectrumsettings.h"
#include "tests/support/testmain.h"

class TestSpectrumSettings : public QObject
{
    Q_OBJECT
private slots:
    void copyTakesOnlyValidColours()
    {
        SpectrumSettings source;
        source.barColor = QColor();
        source.recordingBarColor = Qt::green;
        source.bars = 16;
        source.useRecordingColor = false;
        SpectrumSettings target;
        target.barColor = Qt::yellow;
        target = source;
        QCOMPARE(target.barColor, QColor(Qt::yellow));
        QCOMPARE(target.recordingBarColor, QColor(Qt::green));
        QCOMPARE(target.bars, 16);
        QVERIFY(!target.useRecordingColor);
        const SpectrumSettings copy(source);
        // A new copy has no earlier colour to keep, so 85, 170, 255 stands where the source colour
        // is invalid.
        QCOMPARE(copy.barColor, QColor(85, 170, 255));
    }
};

VELMORA_TEST_MAIN(TestSpectrumSettings)
#include "test_spectrumsettings.moc"
