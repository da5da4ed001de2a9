/*
 * Checks when the slider tells its listeners about a position: while the handle is dragged, on its
 * release and on a value set from code, but not while reports are switched off. The tests spy on
 * signal_updatePos and compare the recorded arguments as a list of whole seconds.
 */
#include "player/dialogs/audiofileslider.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

namespace {

QList<int> positions(const QSignalSpy& spy)
{
    QList<int> seconds;
    for (const QList<QVariant>& arguments : spy)
        seconds << arguments.first().toInt();
    return seconds;
}

} // namespace

class TestAudioFileSlider : public QObject
{
    Q_OBJECT
private slots:
    void aDragReportsEveryPositionAndTheReleaseTheFinalOne()
    {
        AudioFileSlider slider;
        slider.setRange(0, 300);
        // Without tracking the value itself waits for the release, so 10, 20 and 30 are reported
        // ahead of the value change and the release adds the second 30.
        QVERIFY(!slider.hasTracking());
        QSignalSpy reported(&slider, &AudioFileSlider::signal_updatePos);
        slider.setSliderDown(true);
        slider.setSliderPosition(10);
        slider.setSliderPosition(20);
        slider.setSliderPosition(30);
        slider.setSliderDown(false);
        QCOMPARE(positions(reported), (QList<int>{10, 20, 30, 30}));
    }

    void movingTheHandleFromCodeReportsNothing()
    {
        AudioFileSlider slider;
        slider.setRange(0, 300);
        QSignalSpy reported(&slider, &AudioFileSlider::signal_updatePos);
        slider.setSliderPosition(42);
        slider.setSliderPosition(43);
        QCOMPARE(reported.count(), 0);
    }

    void aNewRangeWhileReportsAreOffReportsNothing()
    {
        AudioFileSlider slider;
        slider.setRange(0, 300);
        slider.setValue(250);
        QSignalSpy reported(&slider, &AudioFileSlider::signal_updatePos);
        // Shows that the silence means something: the new range cuts 250 down to 120 and
        // setValue(0) follows, so the value does change.
        QSignalSpy changed(&slider, &QSlider::valueChanged);
        slider.setEmitEnabled(false);
        slider.setRange(0, 120);
        slider.setSliderPosition(0);
        slider.setValue(0);
        slider.setEmitEnabled(true);
        QVERIFY(changed.count() > 0);
        QCOMPARE(reported.count(), 0);
        slider.setValue(60);
        QCOMPARE(positions(reported), QList<int>{60});
    }
};

VELMORA_TEST_MAIN(TestAudioFileSlider)
#include "test_audiofileslider.moc"
