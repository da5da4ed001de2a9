/*
 * Turns the wheel over the volume slider: with Ctrl held each event moves it by exactly one,
 * without Ctrl it scrolls as a plain QSlider does.
 */
#include "player/dialogs/appvolume.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/support/testmain.h"

using namespace InputEvents;

class TestAppVolume : public QObject
{
    Q_OBJECT
private slots:
    // A delta of 0 goes up, as a turn away from the user does. At 0 and 100 the slider's range
    // holds the value.
    void aCtrlWheelStepMovesTheSliderByOne_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::newRow("away from the user") << 50 << 120 << 51;
        QTest::newRow("towards the user") << 50 << -120 << 49;
        QTest::newRow("zero counts as away") << 50 << 0 << 51;
        QTest::newRow("at the top") << 100 << 120 << 100;
        QTest::newRow("at the bottom") << 0 << -120 << 0;
    }

    void aCtrlWheelStepMovesTheSliderByOne()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        AppVolume volume;
        volume.setRange(0, 100);
        volume.setValue(start);
        turnWheel(volume, delta, Qt::ControlModifier);
        QCOMPARE(volume.value(), expected);
    }

    void withoutCtrlTheWheelScrollsAsAnySlider()
    {
        AppVolume volume;
        volume.setRange(0, 100);
        volume.setValue(50);
        // The usual step depends on system settings, so a plain slider turned the same way gives
        // the expected value. The check against 51 rules out the single Ctrl step.
        QSlider plain;
        plain.setRange(0, 100);
        plain.setValue(50);
        turnWheel(volume, 120);
        turnWheel(plain, 120);
        QCOMPARE(volume.value(), plain.value());
        QVERIFY(volume.value() != 51);
    }
};

VELMORA_TEST_MAIN(TestAppVolume)
#include "test_appvolume.moc"
