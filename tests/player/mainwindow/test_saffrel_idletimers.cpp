/*
 * Checks when a window's two timers run by reading their active state around a station's start and
 * stop, a volume change and a sleep delay. The tests share one audio world and one local radio
 * server, made before the first test, while each builds its own window. The display timer may
 * still be running in a new window, so a test that checks its start first waits for it to go
 * quiet.
 */
#include "player/playback/systemshutdown.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QTimer>

#include <memory>

using namespace PlayingTesting;

// The window's 75 ms and 1000 ms timers run only while they have something
// to show, so a window with nothing playing does not wake.
class TestSaffrelIdleTimers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // The quick timer runs only with the meters shown. The test that hides them switches the
        // setting back on at its end.
        AppSettings::instance().SetShowSpectrumBars(true);
    }
    // Releases the world before the test object goes. Left to the destructor, m_radio would be
    // destroyed first, being declared later, and the world would outlive its server.
    void cleanupTestCase() { m_world.reset(); }

    void anIdleWindowRunsNoTimer()
    {
        Saffrel window;
        QCOMPARE(window.quickTimer->interval(), 75);
        QCOMPARE(window.displayTimer->interval(), 1000);
        QVERIFY(!window.quickTimer->isActive());
        // Its first tick finds nothing to do.
        QVERIFY(TestSupport::waitFor([&window] { return !window.displayTimer->isActive(); }, 5000));
        QVERIFY(!window.quickTimer->isActive());
    }

    void aPlayingStationRunsBothUntilItStops()
    {
        Saffrel window;
        window.applySpectrumBarsVisibility();
        QVERIFY(TestSupport::waitFor([&window] { return !window.displayTimer->isActive(); }, 5000));
        QCOMPARE(playStations(window, m_radio, 1).size(), 1);
        QVERIFY(window.quickTimer->isActive());
        QVERIFY(window.displayTimer->isActive());
        // A level above zero shows that sound reaches the meter, not just that the timers are
        // active.
        QVERIFY(TestSupport::waitFor([&window] { return window.lblSpectrum1->level() > 0; }, 10000));
        // The timers need not stop inside this call, so the test polls for up to 10 seconds until
        // both are idle at the same moment.
        window.stopStreams(false, false);
        QVERIFY(TestSupport::waitFor(
            [&window] { return !window.quickTimer->isActive() && !window.displayTimer->isActive(); }, 10000));
    }

    // Without the level meters the quick timer has nothing to show.
    void hiddenMetersLeaveTheQuickTimerOff()
    {
        AppSettings::instance().SetShowSpectrumBars(false);
        Saffrel window;
        window.applySpectrumBarsVisibility();
        QCOMPARE(playStations(window, m_radio, 1).size(), 1);
        QVERIFY(!window.quickTimer->isActive());
        window.stopStreams(false, false);
        AppSettings::instance().SetShowSpectrumBars(true);
        // Showing the meters again with nothing playing must not start the timer either.
        window.applySpectrumBarsVisibility();
        QVERIFY(!window.quickTimer->isActive());
    }

    // A change that its next tick stores, and the sleep timer's count.
    void whatWaitsForATickWakesTheDisplayTimer()
    {
        Saffrel window;
        QVERIFY(TestSupport::waitFor([&window] { return !window.displayTimer->isActive(); }, 5000));
        // The timer is checked right after the call, without waiting, because the change itself
        // has to start it.
        window.setVolumeChanged(37, true);
        QVERIFY(window.displayTimer->isActive());
        QVERIFY(TestSupport::waitFor([&window] { return !window.displayTimer->isActive(); }, 5000));
        // The delay is in seconds, so ten minutes are being counted here. Setting it to 0 further
        // down ends the count and lets the timer go idle.
        window.systemShutdown().setDelay(600);
        window.updateSleepTimerButton();
        QVERIFY(window.displayTimer->isActive());
        window.systemShutdown().setDelay(0);
        window.updateSleepTimerButton();
        QVERIFY(TestSupport::waitFor([&window] { return !window.displayTimer->isActive(); }, 5000));
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelIdleTimers)
#include "test_saffrel_idletimers.moc"
