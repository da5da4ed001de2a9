#include "tests/bassqt/engineprobe.h"
#include "tests/bassqt/mp3route.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

using BASS::CBass;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

const DWORD kFileFlags = BASS_UNICODE | BASS_SAMPLE_FLOAT;
const float kClose = 0.02f;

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
    return EngineProbe::EventEntry(BASS::WM_BASS_STOPPED, 0);
}

// Opens what the server answers at the path as the engine's network stream.
HSTREAM openServed(CBass& engine, LocalHttpServer& web, const QString& path, const TestSupport::HttpRoute& answer)
{
    web.route(path.toUtf8(), answer);
    return engine.StreamCreateURL(web.url(path).toString(), 0, BASS_UNICODE | BASS_STREAM_STATUS);
}

qint64 bufferWaitMs(CBass& engine)
{
    QElapsedTimer clock;
    clock.start();
    engine.WaitForConnection();
    return clock.elapsed();
}

} // namespace

class TestPlaybackControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr));
        QVERIFY(!MediaFixtures::path(MediaFixtures::Wav).isEmpty());
    }
    void cleanupTestCase() { CBass::Free(); }

    void playWithoutFadeKeepsTheVolume()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 0.6f));
        QVERIFY(engine.Play(0));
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
        QCOMPARE(engine.Volume(), 0.0f);
        QVERIFY(engine.IsPlaying());
    }

    void stopWithFadeSlidesDownWaitsAndReportsOnce()
    {
        EngineProbe engine;
        const HSTREAM handle = openWav(engine, 1.0f);
        QVERIFY(engine.Play(0));
        engine.StartDSP();
        engine.ClearEntries();
        QElapsedTimer clock;
        clock.start();
        qint64 eventAt = -1;
        QTimer::singleShot(300, [&] { eventAt = clock.elapsed(); });
        QVERIFY(engine.Stop(1000));
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
        QVERIFY2(eventAt >= 0 && eventAt < elapsed, "events are processed while the fade runs");
        QVERIFY2(engine.volumeAtStopping <= 0.05f, qPrintable(QString::number(engine.volumeAtStopping)));
        QCOMPARE(engine.Entries(), QStringList {stopped()});
        QCOMPARE(engine.stoppedHooks, 1);
        QCOMPARE(engine.GetHChannel(), DWORD(0));
        QCOMPARE(engine.GetDSPHandle(), DWORD(0));
        QCOMPARE(BASS_ChannelIsActive(handle), DWORD(BASS_ACTIVE_STOPPED));
        QVERIFY(!engine.Stop(1000));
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
        QVERIFY(clock.elapsed() >= 1000);
        QCOMPARE(engine.GetHChannel(), DWORD(0));
    }

    void stopEndsTheRecordingJobAndLeavesTheEngineFree()
    {
        QTemporaryDir folder;
        EngineProbe engine;
        QVERIFY(openWav(engine, 1.0f));
        engine.GetRecord().Write("early", 5);
        QVERIFY(engine.GetRecord().OpenFile(folder.filePath("recording.mp3")));
        QVERIFY(engine.IsRecording());
        QVERIFY(engine.Stop(0));
        QVERIFY(!engine.IsRecording());
        QVERIFY(!engine.GetRecord().HasBufferedData());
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
        const QWORD pausedAt = engine.ChannelGetPosition(BASS_POS_BYTE);
        QVERIFY(pausedAt > 0);
        QTest::qWait(200);
        QCOMPARE(engine.ChannelGetPosition(BASS_POS_BYTE), pausedAt);
        QCOMPARE(engine.TogglePause(), TRUE);
        QVERIFY(engine.IsPlaying());
        QTRY_VERIFY(engine.ChannelGetPosition(BASS_POS_BYTE) > pausedAt);
        QVERIFY(engine.Pause());
        QVERIFY(engine.IsActive());
    }

    void aNetworkStreamThatRunsDryIsStalled()
    {
        LocalHttpServer web;
        QVERIFY(web.start());
        // Far slower than the stream plays.
        EngineProbe engine;
        QVERIFY(openServed(engine, web, "/trickle", mp3Route(1024, 400)));
        QVERIFY(BASS_ChannelPlay(engine.GetHChannel(), FALSE));
        QTRY_VERIFY_WITH_TIMEOUT(engine.IsStalled(), 10000);
        QVERIFY(!engine.IsPlaying());
        QVERIFY(engine.IsActive());
        const int percent = engine.GetBufferingPercent();
        QVERIFY2(percent >= 0 && percent <= 100, qPrintable(QString::number(percent)));
    }

    void muteAndUnmuteAtOnce()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 0.7f));
        QVERIFY(engine.Play(0));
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

    void muteAndUnmuteWithFades()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 0.9f));
        QVERIFY(engine.Play(0));
        engine.SetMuteFade(300);
        engine.SetUnmuteFade(400);
        QElapsedTimer clock;
        clock.start();
        engine.MuteChannel(true, -1);
        QVERIFY(clock.elapsed() < 300);
        QVERIFY(engine.ChannelIsSliding(BASS_ATTRIB_VOL));
        QTRY_COMPARE(engine.Volume(), 0.0f);
        clock.restart();
        engine.MuteChannel(false, -1);
        QVERIFY(clock.elapsed() >= 400);
        QTRY_VERIFY(near(engine.Volume(), 0.9f));
    }

    void mutingASilentChannelKeepsTheEarlierVolume()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 0.5f));
        QVERIFY(engine.Play(0));
        engine.MuteChannel(true, 0);
        engine.MuteChannel(true, 0);
        engine.MuteChannel(false, 0);
        QVERIFY(near(engine.Volume(), 0.5f));
    }

    void delaysRoundUpToWholeSteps()
    {
        EngineProbe engine;
        QElapsedTimer clock;
        clock.start();
        engine.Delay(250, false);
        QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
        clock.restart();
        engine.Delay(0, true);
        engine.Delay(-100, true);
        QVERIFY(clock.elapsed() < 100);
    }

    void theBufferWaitOfALocalFileIsOneStep()
    {
        EngineProbe engine;
        QVERIFY(openWav(engine, 1.0f));
        const qint64 waited = bufferWaitMs(engine);
        QVERIFY2(waited < 1000, qPrintable(QString::number(waited)));
    }

    void theBufferWaitEndsWhenTheBufferIsFull()
    {
        LocalHttpServer web;
        QVERIFY(web.start());
        EngineProbe engine;
        QVERIFY(openServed(engine, web, "/full", mp3Route()));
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
        engine.RequestCancel();
        QVERIFY(engine.IsCancelRequested());
        const qint64 waited = bufferWaitMs(engine);
        QVERIFY2(waited < 1000, qPrintable(QString::number(waited)));
        engine.ClearCancelRequest();
        QVERIFY(!engine.IsCancelRequested());
    }
};

VELMORA_TEST_MAIN(TestPlaybackControl)
#include "test_playbackcontrol.moc"
