#include "player/playback/streammanager.h"
#include "player/storage/serviceaddresses.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

using TestSupport::IcyTestServer;
using TestSupport::LogCapture;
using TestSupport::ModalBoxHelper;

namespace {

const QString kLimitText = QStringLiteral("You have reached the maximum number of open streams");

} // namespace

class TestStreamManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(openAudioLibrary());
        QVERIFY(startRadio(m_radio));
        QVERIFY(startRadio(m_silent, IcyTestServer::Mode::Silent));
    }
    void cleanupTestCase() { BASS::CBass::Free(); }

    void theThirtyThirdStreamIsRefusedOncePerCall()
    {
        ModalBoxHelper boxes;
        StreamManager manager(nullptr);
        for (int i = 0; i < StreamManager::kMaxStreams; ++i)
            QVERIFY(manager.createStream(QStringLiteral("http://radio/%1").arg(i)));
        QVERIFY(!manager.createStream(QStringLiteral("http://radio/33")));
        QCOMPARE(boxes.texts(), QStringList {kLimitText});
        QVERIFY(!manager.createStream(QStringLiteral("http://radio/34")));
        QCOMPARE(boxes.texts(), QStringList({kLimitText, kLimitText}));
        QCOMPARE(manager.streams().size(), StreamManager::kMaxStreams);
        // An idle stream is taken before any is created.
        manager.getStream(QStringLiteral("http://radio/35"), false);
        QCOMPARE(manager.connectingStream(), manager.streams().first().data());
        QCOMPARE(boxes.texts().size(), 2);
    }

    void aRefusedStreamLeavesAnEmptyConnectingEntry()
    {
        ModalBoxHelper boxes;
        StreamManager manager(nullptr);
        for (int i = 0; i < StreamManager::kMaxStreams; ++i)
            connectStream(manager, QStringLiteral("S%1").arg(i));
        manager.getStream(QStringLiteral("http://radio/new"), false);
        QCOMPARE(boxes.texts(), QStringList {kLimitText});
        QVERIFY(!manager.connectingStream());
        QCOMPARE(manager.activeCount(true), StreamManager::kMaxStreams);
        manager.stopConnecting(false);
        QVERIFY(!manager.connectingStream());
        manager.stopAll(false);
    }

    void onlyOneLastFMStreamAtATime()
    {
        StreamManager manager(nullptr);
        const QString lastFMDomainStation = m_radio.url(QStringLiteral("/") + kLastFMDomain + "/radio").toString();
        AppStream* lastFM = connectStream(manager, QStringLiteral("Last.fm"), lastFMDomainStation);
        QVERIFY(lastFM->isLastFMStation());
        QCOMPARE(manager.findLastFMStream(), lastFM);
        QVERIFY(!manager.createStream(QStringLiteral("lastfm://user/someone/personal")));
        QVERIFY(manager.createStream(QStringLiteral("http://radio/other")));
        lastFM->stopStream(false);
        QVERIFY(manager.createStream(QStringLiteral("lastfm://user/someone/personal")));
    }

    void getStreamChoosesTheStreamForAConnect()
    {
        StreamManager manager(nullptr);
        AppStream* playing = connectStream(manager, QStringLiteral("Playing"));
        const QString playingUrl = playing->GetStationConst().GetURL();
        AppStream* idle = manager.createStream(QString());

        // Without byUrl the current stream, even while it plays.
        manager.setCurrentStream(playing);
        manager.getStream(QStringLiteral("http://radio/else"), false);
        QCOMPARE(manager.connectingStream(), playing);
        manager.removeConnecting(playing, false);
        QVERIFY(!manager.connectingStream());
        QVERIFY(playing->IsPlaying());

        // With byUrl the playing stream of that address before an idle one.
        manager.getStream(playingUrl, true);
        QCOMPARE(manager.connectingStream(), playing);
        manager.getStream(QStringLiteral("http://radio/else"), true);
        QCOMPARE(manager.connectingStream(), idle);

        // Without an idle stream a new one.
        const int before = m_silent.requestCount();
        idle->GetStation().EditStream().SetURL(m_silent.url().toString());
        idle->startWorkerThread();
        QVERIFY(m_silent.waitForRequests(before + 1));
        manager.getStream(QStringLiteral("http://radio/else"), true);
        AppStream* created = manager.connectingStream();
        QVERIFY(created && created != idle && created != playing);
        QCOMPARE(manager.streams().size(), 3);
        QCOMPARE(manager.activeCount(true), 2);
        manager.stopConnecting(false);
        QVERIFY(!manager.connectingStream());
        QTRY_VERIFY_WITH_TIMEOUT(!idle->IsConnecting(), 20000);
        QCOMPARE(idle->GetHChannel(), DWORD(0));
    }

    void steppingGoesRoundThePlayingStreams_data()
    {
        QTest::addColumn<int>("playing");
        QTest::addColumn<int>("current"); // -2 none, -1 a stream without channel
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("next"); // -1 none
        QTest::addColumn<int>("previous");
        QTest::newRow("no current stream") << 3 << -2 << -1 << 2 << 0;
        QTest::newRow("current without channel") << 3 << -1 << -1 << 2 << 0;
        QTest::newRow("current is the first") << 3 << 0 << 0 << 1 << 2;
        QTest::newRow("current is the last") << 3 << 2 << 2 << 0 << 1;
        QTest::newRow("a single playing stream") << 1 << 0 << 0 << 0 << 0;
        QTest::newRow("nothing plays") << 0 << -2 << -1 << -1 << -1;
    }

    void steppingGoesRoundThePlayingStreams()
    {
        QFETCH(int, playing);
        QFETCH(int, current);
        QFETCH(int, index);
        QFETCH(int, next);
        QFETCH(int, previous);
        StreamManager manager(nullptr);
        AppStream* idle = manager.createStream(QString());
        QList<AppStream*> streams;
        for (int i = 0; i < playing; ++i)
            streams << connectStream(manager, QStringLiteral("Station %1").arg(i));
        if (current >= 0)
            manager.setCurrentStream(streams.at(current));
        else if (current == -1)
            manager.setCurrentStream(idle);
        const auto at = [&streams](int i) { return i < 0 ? nullptr : streams.at(i); };
        const auto nameAt = [&streams](int i) { return i < 0 ? QString() : QStringLiteral("Station %1").arg(i); };
        QCOMPARE(manager.currentPlayingIndex(), index);
        QCOMPARE(manager.nextStream(), at(next));
        QCOMPARE(manager.prevStream(), at(previous));
        QCOMPARE(manager.nextStationName(), nameAt(next));
        QCOMPARE(manager.prevStationName(), nameAt(previous));
        manager.stopAll(false);
    }

    void theActiveNamesStandOneALine()
    {
        StreamManager manager(nullptr);
        QVERIFY(manager.activeStationNames().isEmpty());
        QVERIFY(!manager.isAnyPlaying());
        manager.createStream(QString());
        for (const char* name : {"One", "Two", "Three"})
            connectStream(manager, QLatin1String(name));
        QCOMPARE(manager.activeStationNames(), QStringLiteral("One\nTwo\nThree"));
        QVERIFY(manager.isAnyPlaying());
        QCOMPARE(manager.activeCount(false), 3);
        manager.stopAll(false);
        QVERIFY(!manager.isAnyPlaying());
    }

    void releasingAStreamThatIsNotCurrentChangesNothing()
    {
        StreamManager manager(nullptr);
        AppStream* current = manager.createStream(QString());
        AppStream* other = manager.createStream(QString());
        Preset preset = stationPreset({QStringLiteral("http://radio/kept")});
        preset.setVolume(30);
        *current = preset;
        manager.setCurrentStream(current);
        manager.releaseCurrentStream(other);
        QCOMPARE(manager.currentStream(), current);
        QCOMPARE(current->volume(), 30);
        manager.releaseCurrentStream(current);
        QVERIFY(!manager.currentStream());
        QCOMPARE(current->volume(), -1);
    }

    void theTickReachesOnlyStreamsWithAChannel()
    {
        StreamManager manager(nullptr);
        AppStream* paused = connectStream(manager, QStringLiteral("Paused"));
        AppStream* idle = manager.createStream(QString());
        paused->Pause();
        QSignalSpy pausedTimedOut(paused, &AppStream::signal_TimedOut);
        QSignalSpy idleTimedOut(idle, &AppStream::signal_TimedOut);
        for (int tick = 0; tick < 31; ++tick)
            manager.tick();
        QCOMPARE(pausedTimedOut.count(), 1);
        QCOMPARE(idleTimedOut.count(), 0);
        manager.stopAll(false);
    }

    void theManagerLogsItsStreamCountWhenItGoes()
    {
        LogCapture log;
        {
            StreamManager manager(nullptr);
            manager.createStream(QString());
            manager.createStream(QString());
        }
        QCOMPARE(log.linesStartingWith(QStringLiteral("~StreamManager()")),
                 QStringList {QStringLiteral("~StreamManager() stream count 2")});
    }

private:
    // A new stream of the manager, playing a station of that name.
    AppStream* connectStream(StreamManager& manager, const QString& name, QString url = QString())
    {
        if (url.isEmpty())
            url = m_radio.url(QStringLiteral("/") + name).toString();
        AppStream* stream = manager.createStream(url);
        if (!stream)
            return nullptr;
        *stream = stationPreset({url}, name);
        stream->ConnectURL(url, 0);
        return stream;
    }

    IcyTestServer m_radio;
    IcyTestServer m_silent;
};

VELMORA_TEST_MAIN(TestStreamManager)
#include "test_streammanager.moc"
