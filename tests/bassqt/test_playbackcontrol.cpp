/*
 * Checks how CBass starts, fades, mutes, pauses, buffers and stops a channel, on a device without
 * sound. EngineProbe keeps counts, event entries and volumes that the tests compare. On the GUI
 * thread a fade or wait returns at once and its next step comes later from the engine's timer, so
 * tests let the event loop run before they look; on another thread the same calls block until the
 * step is done. A step still waiting must give way to a stop, a new connect or the end of the
 * engine. The library is started once for all tests.
 */
#include "tests/bassqt/engineprobe.h"
#include "tests/bassqt/mp3route.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QThread>

#include <memory>

using BASS::CBass;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

const float kClose = 0.02f;

// Returns 0 when the file cannot be opened, which callers check. The volume is set before Play, so
// it is the level that fades rise to and an un-mute restores.
HSTREAM openWav(CBass& engine, float volume)
{
    const HSTREAM handle = engine.StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Wav), 0, 0, kFileFlags);
    engine.ChannelSetAttribute(BASS_ATTRIB_VOL, volume);
    return handle;
}

bool near(float a, float b)
{
    return qAbs(a - b) <= kClose;
}

QString stopped()
{
    // Built by the probe's own formatter, so a whole list of entries can be compared at once.
    return EngineProbe::EventEntry(BASS::WM_BASS_STOPPED, 0);
}

// Opens what the server answers at the path as the engine's network stream.
HSTREAM openServed(CBass& engine, LocalHttpServer& web, const QString& path, const TestSupport::HttpRoute& answer)
{
    // The route must exist before the stream is created, because opening it already sends the
    // request.
    web.route(path.toUtf8(), answer);
    return engine.StreamCreateURL(web.url(path).toString(), 0, BASS_UNICODE | BASS_STREAM_STATUS);
}

// Calls the wait directly and not through Play, so the time it holds the calling thread can be
// measured.
qint64 bufferWaitMs(CBass& engine)
{
    QElapsedTimer clock;
    clock.start();
    engine.WaitForConnection();
    return clock.elapsed();
}

// A fade whose step the engine's timer takes on the GUI thread.
enum Fade { StopFade, FileFadeIn, FileSwitch, BufferWait, ConnectPause };

// A channel volume read while a fade ran, with the clock just before and
// just after the read.
struct LevelSample
{
    // The thread may be held up around the read, so the level belongs to some moment between the
    // two times and not to one exact time.
    qint64 before;
    float level;
    qint64 after;
};

// The level a slide from `from` to `to` over fadeMs has `elapsed` ms after it began.
float slideLevel(float from, float to, int fadeMs, qint64 elapsed)
{
    // Times outside the fade are clamped: below 0 gives the start level and beyond fadeMs the end
    // level. From 0.8 to 0 over 1000 ms, 250 gives 0.6 and 1200 gives 0. fadeMs must be above 0.
    const float part = float(qBound<qint64>(0, elapsed, fadeMs)) / float(fadeMs);
    return from + (to - from) * part;
}

} // namespace

// Lets the enum be used as a column of test data and be fetched again.
Q_DECLARE_METATYPE(Fade)

class TestPlaybackControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Device 0 is the library's "no sound" device, so the tests need no audio hardware while
        // channels still run in real time.
        QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr));
        QVERIFY(!MediaFixtures::path(MediaFixtures::Wav).isEmpty());
    }
    void cleanupTestCase() { CBass::Free(); }

    void playWithoutFadeKeepsTheVolume()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 0.6f));
        QVERIFY(engine.Play(0));
        // With no fade the level must not dip to silence on the way to the start.
        QVERIFY(near(engine.volumeAtWait, 0.6f));
        QVERIFY(near(engine.Volume(), 0.6f));
        QVERIFY(engine.IsPlaying());
        QCOMPARE(engine.plays, 1);
    }

    void playWithFadeStartsSilentAndReachesTheVolume()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 0.8f));
        QVERIFY(engine.Play(600));
        // Compared exactly, since the silent start is set outright and not reached by a slide.
        QCOMPARE(engine.volumeAtWait, 0.0f);
        QVERIFY(engine.ChannelIsSliding(BASS_ATTRIB_VOL));
        QTRY_VERIFY_WITH_TIMEOUT(near(engine.Volume(), 0.8f), 5000);
    }

    void playDefaultFadesInByThePlayFade()
    {
        EngineProbe engine;
        engine.SetPlayFade(500);
        QVERIFY(openWav(engine, 1.0f));
        QVERIFY(engine.PlayDefault());
        // Silence at this point shows that PlayDefault took the fade set above; Play(0) would have
        // kept the full volume.
        QCOMPARE(engine.volumeAtWait, 0.0f);
        QTRY_VERIFY_WITH_TIMEOUT(near(engine.Volume(), 1.0f), 5000);
    }

    void anUnmuteFadeStartsTheChannelSilent()
    {
        EngineProbe engine;
        engine.SetUnmuteFade(2000);
        QVERIFY(openWav(engine, 0.7f));
        QVERIFY(engine.Play(0));
        QTest::qWait(300);
        // A slide over the 2000 ms would be near 0.1 by now (0.7 * 300 / 2000), so an exact 0
        // shows that none has begun.
        QCOMPARE(engine.Volume(), 0.0f);
        QVERIFY(engine.IsPlaying());
    }

    // On the GUI thread the stop returns while the channel fades; the
    // release and the report follow when the fade ends.
    void stopWithFadeSlidesDownThenReleasesAndReportsOnce()
    {
        EngineProbe engine;
        const HSTREAM handle = openWav(engine, 1.0f);
        QVERIFY(engine.Play(0));
        // A running DSP gives the stop something more to take down; its handle is checked to be 0
        // after the release.
        engine.StartDSP();
        // Drops what the start reported, so that the list below holds the stop alone.
        engine.ClearEntries();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(engine.Stop(1000));
        QVERIFY(engine.IsStopping());
        // The channel must stay open during the fade, as the library slides the volume of this
        // very handle.
        QCOMPARE(engine.GetHChannel(), DWORD(handle));
        QVERIFY(engine.ChannelIsSliding(BASS_ATTRIB_VOL));
        QVERIFY(engine.Entries().isEmpty());
        // A second faded stop neither restarts the fade nor reports again.
        QVERIFY(engine.Stop(1000));
        QTRY_COMPARE_WITH_TIMEOUT(engine.GetHChannel(), DWORD(0), 5000);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
        // The channel must be almost silent before it is released, or the end would be heard as a
        // cut.
        QVERIFY2(engine.volumeAtStopping <= 0.05f, qPrintable(QString::number(engine.volumeAtStopping)));
        QCOMPARE(engine.Entries(), QStringList {stopped()});
        QCOMPARE(engine.stoppedHooks, 1);
        QVERIFY(!engine.IsStopping());
        QCOMPARE(engine.GetDSPHandle(), DWORD(0));
        // The library also answers "stopped" for a handle that is no longer valid, so this holds
        // once the channel is freed.
        QCOMPARE(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_STOPPED));
        // With no channel left a stop returns false and adds no second report.
        QVERIFY(!engine.Stop(1000));
        QTest::qWait(100);
        QCOMPARE(engine.Entries(), QStringList {stopped()});
    }

    // Off the GUI thread a faded stop returns when the channel is released.
    void stopWithFadeOnAnotherThreadWaitsItOut()
    {
        EngineProbe engine;
        const HSTREAM handle = openWav(engine, 1.0f);
        QVERIFY(engine.Play(0));
        engine.ClearEntries();
        qint64 elapsed = -1;
        bool stoppedOk = false;
        // Starts with the handle so that the check for 0 can only pass if the worker read it. The
        // read comes straight after Stop, before the GUI thread can do anything.
        DWORD channelAfter = handle;
        runOnWorker([&] {
            QElapsedTimer clock;
            clock.start();
            stoppedOk = engine.Stop(1000);
            elapsed = clock.elapsed();
            channelAfter = engine.GetHChannel();
        });
        QVERIFY(stoppedOk);
        QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
        QCOMPARE(channelAfter, DWORD(0));
        QVERIFY2(engine.volumeAtStopping <= 0.05f, qPrintable(QString::number(engine.volumeAtStopping)));
        // runOnWorker holds the GUI thread without an event loop, so the release and the report
        // must have come from the worker itself.
        QCOMPARE(engine.Entries(), QStringList {stopped()});
        QCOMPARE(engine.stoppedHooks, 1);
    }

    void aStopWithoutFadeEndsARunningFadeAtOnce()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 1.0f));
        QVERIFY(engine.Play(0));
        engine.ClearEntries();
        QVERIFY(engine.Stop(1000));
        // The second stop has to carry out the release itself and cancel the step that the first
        // one left waiting.
        QVERIFY(engine.Stop(0));
        QCOMPARE(engine.GetHChannel(), DWORD(0));
        QVERIFY(!engine.IsStopping());
        // Waits beyond the 1000 ms of the first stop: if its step were still pending, a second
        // report would come now.
        QTest::qWait(1300);
        QCOMPARE(engine.Entries(), QStringList {stopped()});
        QCOMPARE(engine.stoppedHooks, 1);
    }

    // A fade below 0 takes no time: the stop comes on the next turn of the
    // event loop, not after a slide the library would take for ever.
    void aStopWithANegativeFadeStopsAtOnce()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 1.0f));
        QVERIFY(engine.Play(0));
        engine.ClearEntries();
        QVERIFY(engine.Stop(-500));
        QTRY_COMPARE_WITH_TIMEOUT(engine.GetHChannel(), DWORD(0), 5000);
        QCOMPARE(engine.Entries(), QStringList {stopped()});
    }

    void stopDefaultFadesOutForASecond()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 1.0f));
        QVERIFY(engine.Play(0));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(engine.StopDefault());
        // The call has returned but the channel is still open, so the default stop fades and does
        // not cut.
        QVERIFY(engine.GetHChannel());
        QTRY_COMPARE_WITH_TIMEOUT(engine.GetHChannel(), DWORD(0), 5000);
        QVERIFY(clock.elapsed() >= 1000);
    }

    void stopEndsTheRecordingJobAndLeavesTheEngineFree()
    {
        QTemporaryDir folder;
        EngineProbe engine;
        QVERIFY(openWav(engine, 1.0f));
        // Written before a file is open, so there is data outside any recording. The stop must
        // leave neither a running job nor buffered bytes for the next one.
        engine.GetRecord().Write("early", 5);
        QVERIFY(engine.GetRecord().OpenFile(folder.filePath("recording.mp3")));
        QVERIFY(engine.IsRecording());
        QVERIFY(engine.Stop(0));
        QVERIFY(!engine.IsRecording());
        QVERIFY(!engine.GetRecord().HasBufferedData());
        // Opening another file shows that the stopped engine can be used again at once.
        QVERIFY(openWav(engine, 1.0f));
    }

    void pauseAndResumeWithoutRestarting()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 1.0f));
        QVERIFY(engine.Play(0));
        QTest::qWait(300);
        QCOMPARE(engine.TogglePause(), TRUE);
        QVERIFY(engine.IsPaused());
        // Read after the pause, so it must stand still for the next 200 ms. It also has to be
        // above 0, or a channel that never ran would pass.
        const QWORD pausedAt = engine.ChannelGetPosition(BASS_POS_BYTE);
        QVERIFY(pausedAt > 0);
        QTest::qWait(200);
        QCOMPARE(engine.ChannelGetPosition(BASS_POS_BYTE), pausedAt);
        QCOMPARE(engine.TogglePause(), TRUE);
        QVERIFY(engine.IsPlaying());
        QTRY_VERIFY(engine.ChannelGetPosition(BASS_POS_BYTE) > pausedAt);
        QVERIFY(engine.Pause());
        // A paused channel still counts as active, though it is not playing.
        QVERIFY(engine.IsActive());
    }

    void aNetworkStreamThatRunsDryIsStalled()
    {
        // Declared before the engine, so it is destroyed after it and the stream never outlives
        // its server.
        LocalHttpServer web;
        QVERIFY(web.start());
        // Far slower than the stream plays.
        EngineProbe engine;
        QVERIFY(openServed(engine, web, "/trickle", mp3Route(1024, 400)));
        // Started through the library, because Play would first wait for the buffer and put off
        // the stall.
        QVERIFY(BASS_ChannelPlay(engine.GetHChannel(), FALSE));
        QTRY_VERIFY_WITH_TIMEOUT(engine.IsStalled(), 10000);
        // A stalled channel is active but not playing, so callers have to tell the three states
        // apart.
        QVERIFY(!engine.IsPlaying());
        QVERIFY(engine.IsActive());
        // The exact fill depends on timing, so only the range is checked.
        const int percent = engine.GetBufferingPercent();
        QVERIFY2(percent >= 0 && percent <= 100, qPrintable(QString::number(percent)));
    }

    void muteAndUnmuteAtOnce()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 0.7f));
        QVERIFY(engine.Play(0));
        // A fade of -1 means the configured one. None is set here, so the change comes at once.
        engine.MuteChannel(true, -1);
        QCOMPARE(engine.Volume(), 0.0f);
        QVERIFY(engine.IsChannelMuted());
        engine.MuteChannel(false, -1);
        QVERIFY(near(engine.Volume(), 0.7f));
        QVERIFY(!engine.IsChannelMuted());

        // Nothing saved any more: a second unmute leaves the volume alone.
        engine.ChannelSetAttribute(BASS_ATTRIB_VOL, 0.3f);
        engine.MuteChannel(false, 0);
        QVERIFY(near(engine.Volume(), 0.3f));
    }

    void muteAndUnmuteWithFades_data()
    {
        QTest::addColumn<bool>("guiThread");
        QTest::newRow("GUI thread: nothing waits") << true;
        QTest::newRow("another thread: the un-mute waits") << false;
    }

    void muteAndUnmuteWithFades()
    {
        QFETCH(bool, guiThread);
        EngineProbe engine;
        QVERIFY(openWav(engine, 0.9f));
        QVERIFY(engine.Play(0));
        engine.SetMuteFade(300);
        engine.SetUnmuteFade(400);
        QElapsedTimer clock;
        clock.start();
        // Muting does not wait on either thread; the volume slides on after the call has returned.
        engine.MuteChannel(true, -1);
        QVERIFY(clock.elapsed() < 300);
        QVERIFY(engine.ChannelIsSliding(BASS_ATTRIB_VOL));
        QTRY_COMPARE(engine.Volume(), 0.0f);
        qint64 unmuteMs = -1;
        const auto unmute = [&] {
            QElapsedTimer unmuteClock;
            unmuteClock.start();
            engine.MuteChannel(false, -1);
            unmuteMs = unmuteClock.elapsed();
        };
        if (guiThread) {
            unmute();
            // Less than the 400 ms fade, so the call did not sit it out, and the slide must still
            // be running.
            QVERIFY2(unmuteMs < 400, qPrintable(QString::number(unmuteMs)));
            QVERIFY(engine.ChannelIsSliding(BASS_ATTRIB_VOL));
        } else {
            runOnWorker(unmute);
            // On the worker the call lasts for the whole fade.
            QVERIFY2(unmuteMs >= 400, qPrintable(QString::number(unmuteMs)));
        }
        QVERIFY(!engine.IsChannelMuted());
        QTRY_VERIFY(near(engine.Volume(), 0.9f));
    }

    // A mute while the un-mute still rises keeps the volume it rises to.
    void muteDuringTheUnmuteFadeKeepsTheFullVolume()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 0.8f));
        QVERIFY(engine.Play(0));
        engine.MuteChannel(true, 0);
        engine.MuteChannel(false, 2000);
        QVERIFY(engine.ChannelIsSliding(BASS_ATTRIB_VOL));
        // The rise has only just begun, so the current level is close to 0. Saving it as the
        // volume to restore would leave the channel almost silent; the 0.8 from the first mute has
        // to be kept.
        engine.MuteChannel(true, 0);
        QCOMPARE(engine.Volume(), 0.0f);
        engine.MuteChannel(false, 0);
        QVERIFY2(near(engine.Volume(), 0.8f), qPrintable(QString::number(engine.Volume())));
    }

    // A file's fade-in ends before the started hook, which waits for it on a
    // timer; a stop meanwhile, faded or not, wins and the hook never comes.
    void aFilesFadeInReportsTheStartWhenItEndsUnlessStoppedFirst_data()
    {
        QTest::addColumn<int>("stopFadeMs"); // -1: no stop
        QTest::newRow("fade ends") << -1;
        QTest::newRow("stopped during the fade") << 0;
        QTest::newRow("a faded stop during the fade") << 300;
    }

    void aFilesFadeInReportsTheStartWhenItEndsUnlessStoppedFirst()
    {
        QFETCH(int, stopFadeMs);
        EngineProbe engine;
        // The file is only opened here, and Play starts it below. The volume set next is the one
        // the fade rises to.
        QVERIFY(engine.ConnectFile(MediaFixtures::path(MediaFixtures::Wav), kFileFlags, false));
        engine.ChannelSetAttribute(BASS_ATTRIB_VOL, 0.6f);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(engine.Play(600));
        QVERIFY(engine.IsPlaying());
        // Playing and start pending hold together: the channel already sounds, and only the
        // started hook waits for the fade.
        QVERIFY(engine.IsStartPending());
        QCOMPARE(engine.plays, 0);
        if (stopFadeMs >= 0) {
            engine.ClearEntries();
            QVERIFY(engine.Stop(stopFadeMs));
            // The stop must take back the pending start at once, even when it then fades out
            // itself.
            QVERIFY(!engine.IsStartPending());
            QTRY_COMPARE_WITH_TIMEOUT(engine.GetHChannel(), DWORD(0), 5000);
            QVERIFY2(engine.volumeAtStopping <= 0.05f, qPrintable(QString::number(engine.volumeAtStopping)));
            // The hook must not come when the fade-in would have ended.
            QTest::qWait(900);
            QCOMPARE(engine.plays, 0);
            QCOMPARE(engine.Entries(), QStringList {stopped()});
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(engine.plays, 1, 5000);
        QVERIFY(clock.elapsed() >= 600);
        QVERIFY(!engine.IsStartPending());
        QVERIFY(near(engine.Volume(), 0.6f));
    }

    void mutingASilentChannelKeepsTheEarlierVolume()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 0.5f));
        QVERIFY(engine.Play(0));
        engine.MuteChannel(true, 0);
        // The level is 0 now. If this call saved it, the un-mute would restore silence and not
        // 0.5.
        engine.MuteChannel(true, 0);
        engine.MuteChannel(false, 0);
        QVERIFY(near(engine.Volume(), 0.5f));
    }

    // Off the GUI thread a delay blocks in whole steps; the GUI thread
    // takes its waits from the engine's timer and never sleeps here.
    void delaysRoundUpToWholeStepsAndNeverBlockTheGuiThread()
    {
        EngineProbe engine;
        // Stays at -1 if the worker never gets this far, which makes the check for at least 300
        // fail.
        qint64 uneven = -1;
        qint64 none = -1;
        runOnWorker([&] {
            QElapsedTimer clock;
            clock.start();
            // A step is 100 ms, so 250 takes three steps, 300 ms in all.
            engine.Delay(250, false);
            uneven = clock.elapsed();
            clock.restart();
            // Zero and negative delays take no step at all.
            engine.Delay(0, true);
            engine.Delay(-100, true);
            none = clock.elapsed();
        });
        QVERIFY2(uneven >= 300, qPrintable(QString::number(uneven)));
        QVERIFY2(none < 100, qPrintable(QString::number(none)));
        QElapsedTimer clock;
        clock.start();
        // The bound is well below the 1000 asked for, which leaves room for a slow machine but not
        // for a real wait.
        engine.Delay(1000, true);
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    }

    // The library's slide runs in wall-clock time: read while the engine's
    // timer waits, the level lies on the line from the start level to the
    // end level over the fade's time, and the step after the fade comes once
    // the fade's whole 100 ms steps are over.
    void aFadesLevelsFollowItsTimeUntilItsStep_data()
    {
        QTest::addColumn<Fade>("fade");
        QTest::addColumn<int>("fadeMs");
        QTest::addColumn<int>("stepAfterMs");
        QTest::newRow("stop's fade-out") << StopFade << 1000 << 1000;
        // The slide is over after 250 ms, but the step waits for three whole 100 ms steps and
        // comes at 300.
        QTest::newRow("stop's fade-out of an uneven length") << StopFade << 250 << 300;
        QTest::newRow("file's fade-in") << FileFadeIn << 1000 << 1000;
    }

    void aFadesLevelsFollowItsTimeUntilItsStep()
    {
        QFETCH(Fade, fade);
        QFETCH(int, fadeMs);
        QFETCH(int, stepAfterMs);
        const float volume = 0.8f;
        EngineProbe engine;
        QVERIFY(engine.ConnectFile(MediaFixtures::path(MediaFixtures::Wav), kFileFlags, false));
        engine.ChannelSetAttribute(BASS_ATTRIB_VOL, volume);
        // Both kinds of fade share the loop below. A fade-out is done when the channel is
        // released, a fade-in when the started hook has run.
        const bool fadeOut = fade == StopFade;
        if (fadeOut)
            QVERIFY(engine.Play(0));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(fadeOut ? engine.Stop(fadeMs) : engine.Play(fadeMs));
        // The slide began somewhere inside the call, between 0 and this time, and the limits for
        // each sample allow for that.
        const qint64 slideBegunBy = clock.elapsed();
        const auto stepDone = [&engine, fadeOut] { return fadeOut ? engine.GetHChannel() == 0 : engine.plays == 1; };
        QList<LevelSample> samples;
        qint64 stepAt = -1;
        QVERIFY(TestSupport::waitFor(
            [&] {
                // Asked first, so that no level is read from a channel that has already been
                // released.
                if (stepDone()) {
                    stepAt = clock.elapsed();
                    return true;
                }
                const qint64 before = clock.elapsed();
                const float level = engine.Volume();
                samples.append({before, level, clock.elapsed()});
                return false;
            },
            10000));
        QVERIFY2(stepAt >= stepAfterMs, qPrintable(QString::number(stepAt)));
        const float from = fadeOut ? volume : 0.0f;
        const float to = fadeOut ? 0.0f : volume;
        // Counts the levels that lie clearly inside the slide. Without it a volume that jumped
        // straight to its end could pass.
        int between = 0;
        for (const LevelSample& sample : qAsConst(samples)) {
            // The slide began between the clock's start and slideBegunBy.
            const float early = slideLevel(from, to, fadeMs, sample.after);
            // The least progress possible: the slide began as late as it could and the level was
            // read at the earliest moment. Fading 0.8 to 0 over 1000 ms with slideBegunBy 20, a
            // sample between 500 and 502 may lie from 0.398 (502 ms gone) to 0.416 (480 ms gone),
            // plus the slack.
            const float late = slideLevel(from, to, fadeMs, sample.before - slideBegunBy);
            const QString text = QStringLiteral("%1 at %2..%3 ms, expected %4..%5")
                                     .arg(sample.level)
                                     .arg(sample.before)
                                     .arg(sample.after)
                                     .arg(late)
                                     .arg(early);
            // The more advanced level is the lower one in a fade-out but the higher one in a
            // fade-in, so the limits are sorted first.
            QVERIFY2(sample.level >= qMin(early, late) - kClose && sample.level <= qMax(early, late) + kClose,
                     qPrintable(text));
            if (sample.level > kClose && sample.level < volume - kClose)
                ++between;
        }
        QVERIFY2(between > 0, "levels between the start and the end");
        if (fadeOut)
            QVERIFY2(engine.volumeAtStopping <= kClose, qPrintable(QString::number(engine.volumeAtStopping)));
        else
            QVERIFY(near(engine.Volume(), volume));
    }

    // A new connect takes over from a fade's step: the old channel is
    // stopped once, at once, and the new one plays past the fade's end.
    void aConnectDuringAFadeReplacesItsStep_data()
    {
        QTest::addColumn<Fade>("fade");
        QTest::newRow("during a stop's fade-out") << StopFade;
        QTest::newRow("during a file's fade-in") << FileFadeIn;
    }

    void aConnectDuringAFadeReplacesItsStep()
    {
        QFETCH(Fade, fade);
        EngineProbe engine;
        QVERIFY(engine.ConnectFile(MediaFixtures::path(MediaFixtures::Wav), kFileFlags, false));
        if (fade == StopFade) {
            QVERIFY(engine.Play(0));
            QVERIFY(engine.Stop(600));
        } else {
            QVERIFY(engine.Play(600));
        }
        // This is 1 after the plain start and 0 while a fade-in still holds back its hook. Either
        // way just the new channel may add one.
        const int playsBefore = engine.plays;
        engine.ClearEntries();
        const QString next = MediaFixtures::path(MediaFixtures::Mp3);
        // A local path works here too and starts at once, so the checks that follow need no wait:
        // the old channel is reported as stopped before the call returns.
        QVERIFY(engine.ConnectURL(next, 0));
        QVERIFY(!engine.IsStopping());
        QCOMPARE(engine.EventCount(BASS::WM_BASS_STOPPED), 1);
        QCOMPARE(engine.plays, playsBefore + 1);
        // Past the end of the replaced fade nothing more happens.
        QTest::qWait(900);
        QVERIFY(engine.IsPlaying());
        QCOMPARE(engine.GetURL(), next);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_STOPPED), 1);
        QCOMPARE(engine.plays, playsBefore + 1);
        engine.Stop(0);
    }

    // The engine's pending step goes with it: nothing runs on the freed
    // object when the step's time comes.
    void anEngineFreedWhileAStepWaitsLeavesNothingBehind_data()
    {
        QTest::addColumn<Fade>("fade");
        QTest::newRow("stop's fade-out") << StopFade;
        QTest::newRow("file's fade-in") << FileFadeIn;
        QTest::newRow("file switch") << FileSwitch;
        QTest::newRow("buffer wait") << BufferWait;
        QTest::newRow("pause between connect rounds") << ConnectPause;
    }

    void anEngineFreedWhileAStepWaitsLeavesNothingBehind()
    {
        QFETCH(Fade, fade);
        LocalHttpServer web;
        QVERIFY(web.start());
        web.route("/slow", mp3Route(1024, 400));
        web.route("/page", TestSupport::HttpRoute::text("<html></html>", "text/html"));
        const QString wav = MediaFixtures::path(MediaFixtures::Wav);
        // Held by pointer so that the engine can be destroyed in the middle of the test while the
        // event loop runs on.
        std::unique_ptr<EngineProbe> engine(new EngineProbe);
        // Each case leaves the engine with one step waiting and checks that it really is, since
        // otherwise the test would prove nothing.
        switch (fade) {
        case StopFade:
            QVERIFY(engine->ConnectFile(wav, kFileFlags, false));
            QVERIFY(engine->Play(0));
            QVERIFY(engine->Stop(1000));
            QVERIFY(engine->IsStopping());
            break;
        case FileFadeIn:
            QVERIFY(engine->ConnectFile(wav, kFileFlags, false));
            QVERIFY(engine->Play(1000));
            QVERIFY(engine->IsStartPending());
            break;
        case FileSwitch:
            QVERIFY(engine->ConnectFile(wav, kFileFlags, true));
            // The second file is to replace the first one, which is playing; the switch is left
            // for a later step.
            QVERIFY(engine->ConnectFile(MediaFixtures::path(MediaFixtures::Mp3), 0, true));
            QVERIFY(engine->GetHChannel());
            break;
        case BufferWait:
            QVERIFY(engine->ConnectURL(web.url("/slow").toString(), 0));
            QVERIFY(engine->IsStartPending());
            break;
        case ConnectPause:
            engine->SetConnectAttempts(2);
            // The page is not audio, so the first of the two rounds fails and the engine pauses
            // before the second. A pending start covers that pause as well.
            QVERIFY(engine->ConnectURL(web.url("/page").toString(), 0));
            QVERIFY(engine->IsStartPending());
            break;
        }
        engine.reset();
        // Past the time of every step above.
        QTest::qWait(1300);
    }

    void theBufferWaitOfALocalFileIsOneStep()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 1.0f));
        const qint64 waited = bufferWaitMs(engine);
        // The full wait is 80 steps of 50 ms, 4000 ms, so staying under 1000 shows that it ended
        // early. The same bound serves the two tests that follow.
        QVERIFY2(waited < 1000, qPrintable(QString::number(waited)));
    }

    void theBufferWaitEndsWhenTheBufferIsFull()
    {
        LocalHttpServer web;
        QVERIFY(web.start());
        EngineProbe engine;
        QVERIFY(openServed(engine, web, "/full", mp3Route()));
        // The wait is measured only after the whole file has arrived, so a slow download cannot
        // lengthen it.
        QTRY_VERIFY(engine.StreamGetFilePosition(BASS_FILEPOS_DOWNLOAD)
                    == QWORD(MediaFixtures::contents(MediaFixtures::Mp3).size()));
        const qint64 waited = bufferWaitMs(engine);
        QVERIFY2(waited < 1000, qPrintable(QString::number(waited)));
    }

    void theBufferWaitEndsOnCancel()
    {
        LocalHttpServer web;
        QVERIFY(web.start());
        EngineProbe engine;
        QVERIFY(openServed(engine, web, "/slow", mp3Route(1024, 200)));
        // The stream is too slow to fill the buffer in time, so only the cancel can end the wait
        // early. It is requested before the wait begins and must still count.
        engine.RequestCancel();
        QVERIFY(engine.IsCancelRequested());
        const qint64 waited = bufferWaitMs(engine);
        QVERIFY2(waited < 1000, qPrintable(QString::number(waited)));
        // The request outlasts the wait it ended and stays set until it is cleared.
        engine.ClearCancelRequest();
        QVERIFY(!engine.IsCancelRequested());
    }

    // On the GUI thread Play leaves the buffer wait to its timer: the
    // channel starts once the buffer filled, and a stop before that wins.
    void theBufferWaitOnTheGuiThreadStartsTheChannelLater_data()
    {
        QTest::addColumn<bool>("stopFirst");
        QTest::newRow("the buffer fills") << false;
        QTest::newRow("stopped while waiting") << true;
    }

    void theBufferWaitOnTheGuiThreadStartsTheChannelLater()
    {
        QFETCH(bool, stopFirst);
        LocalHttpServer web;
        QVERIFY(web.start());
        EngineProbe engine;
        // Far slower than the stream plays: the wait runs its 80 steps.
        QVERIFY(openServed(engine, web, "/slow", mp3Route(1024, 400)));
        QElapsedTimer clock;
        clock.start();
        // True means here that the start was accepted; the channel is not playing yet, as the
        // checks below show.
        QVERIFY(engine.Play(0));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(engine.IsStartPending());
        QVERIFY(!engine.IsPlaying());
        QCOMPARE(engine.plays, 0);
        if (stopFirst) {
            engine.ClearEntries();
            QVERIFY(engine.Stop(0));
            // The stop withdraws the start, so the hook must not come and the stop is the only
            // report.
            QVERIFY(!engine.IsStartPending());
            QTest::qWait(500);
            QCOMPARE(engine.plays, 0);
            QCOMPARE(engine.Entries(), QStringList {stopped()});
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(engine.plays, 1, 10000);
        // The buffer never fills at this rate, so all 80 steps of 50 ms have to pass: at least
        // 4000 ms.
        QVERIFY2(clock.elapsed() >= 80 * 50, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!engine.IsStartPending());
        // Checked as active and not as playing, because a stream this slow may already have
        // stalled.
        QVERIFY(engine.IsActive());
        engine.Stop(0);
    }

    // The connected event follows the start that the buffer wait put off.
    void aConnectOnTheGuiThreadReportsConnectedAfterTheStart()
    {
        LocalHttpServer web;
        QVERIFY(web.start());
        web.route("/slow", mp3Route(1024, 400));
        EngineProbe engine;
        QVERIFY(engine.ConnectURL(web.url("/slow").toString(), 0));
        QVERIFY(engine.IsStartPending());
        // ConnectURL has returned true, but nothing has started, so callers must go by the event
        // and not by the return value.
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECTED), 0);
        QTRY_COMPARE_WITH_TIMEOUT(engine.EventCount(BASS::WM_BASS_CONNECTED), 1, 10000);
        QCOMPARE(engine.plays, 1);
        engine.Stop(0);
    }

private:
    // Runs `work` on a thread of its own and waits for it.
    template <typename Work>
    static void runOnWorker(Work work)
    {
        // wait blocks the calling thread without running its event loop, so the work must not
        // depend on the engine's GUI timer. Since the caller does not go on meanwhile, the work
        // may capture its locals by reference.
        std::unique_ptr<QThread> worker(QThread::create(work));
        worker->start();
        QVERIFY(worker->wait(20000));
    }
};

VELMORA_TEST_MAIN(TestPlaybackControl)
#include "test_playbackcontrol.moc"
