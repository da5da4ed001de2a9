/*
 * Calls connectionTick by hand instead of once a second, so that limits of 30 and 60 seconds are
 * reached without waiting for them. For the counting tests, runTicks brings the channel into the
 * wanted state before each tick and notes at which tick a signal came. Other tests follow the tag
 * queue, the alternative addresses, and what Reset keeps or clears, also while a worker thread is
 * still connecting. Two radio servers are started once and live as long as the test object.
 */
#include "player/playback/appstream.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/testmain.h"

using namespace StreamTesting;

using TestSupport::CompanionServer;
using TestSupport::IcyTestServer;

namespace {

// One tick per character: 'p' while the channel plays, 's' while it does
// not. Answers the tick numbers, from 1, at which each signal came.
struct TickLog
{
    // Stays false when the channel did not reach a wanted state. The lists then end early and say
    // nothing, so check this first.
    bool complete = false;
    QList<int> timedOut;
    QList<int> stopSchedule;
};

// Toggles at most once and just when the state differs, since a second toggle would undo the
// first. It then polls for up to 5 seconds with the event loop running, and answers whether the
// state was reached.
bool setPlaying(AppStream& stream, bool playing)
{
    if (stream.IsPlaying() != playing)
        stream.TogglePause();
    QElapsedTimer clock;
    clock.start();
    while (stream.IsPlaying() != playing && clock.elapsed() < 5000)
        QTest::qWait(10);
    return stream.IsPlaying() == playing;
}

TickLog runTicks(AppStream& stream, const QString& sequence)
{
    TickLog log;
    int tick = 0;
    // The lambdas write to log and tick by reference. The receiver is declared after both and so
    // destroyed before them, which cuts the connections; without it a later signal would write to
    // dead variables.
    QObject receiver;
    QObject::connect(&stream, &AppStream::signal_TimedOut, &receiver, [&] { log.timedOut << tick; });
    QObject::connect(&stream, &AppStream::signal_StopSchedule, &receiver, [&] { log.stopSchedule << tick; });
    for (const QChar step : sequence) {
        if (!setPlaying(stream, step == QLatin1Char('p')))
            return log;
        // Counted before the call, so that a signal sent from within the tick is noted under its
        // own number, starting at 1.
        ++tick;
        stream.connectionTick();
    }
    log.complete = true;
    return log;
}

QString repeat(char step, int count)
{
    return QString(count, QLatin1Char(step));
}

// The file path is made from the title, "Tune" giving "/music/Band - Tune.mp3". No test here
// creates that file; the path is just expected back in the tag job.
BASS::Song recordedSong(const QString& title)
{
    BASS::Song song;
    song.SetArtist(QStringLiteral("Band"));
    song.SetTitle(title);
    song.SetFile(QStringLiteral("/music/Band - %1.mp3").arg(title));
    return song;
}

} // namespace

class TestAppStreamTick : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(openAudioLibrary());
        QVERIFY(startRadio(m_radio));
        QVERIFY(startRadio(m_stalling));
    }
    void cleanupTestCase() { BASS::CBass::Free(); }

    void ticksCountStallsAndPlayingSeconds_data()
    {
        QTest::addColumn<quint32>("timedSeconds");
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QList<int>>("timedOut");
        QTest::addColumn<QList<int>>("stopSchedule");
        // Thirty seconds without playing are still allowed, and the time-out comes with the next
        // one.
        QTest::newRow("31 seconds without playing") << 0u << repeat('s', 31) << QList<int> {31} << QList<int> {};
        // Sixty silent ticks in all, but the one playing tick between them starts the count anew,
        // so neither run gets to 31.
        QTest::newRow("30 seconds, then it plays") << 0u << repeat('s', 30) + 'p' + repeat('s', 30) << QList<int> {}
                                                  << QList<int> {};
        // The count starts over after a time-out, so the second comes 31 ticks after the first.
        QTest::newRow("62 seconds without playing") << 0u << repeat('s', 62) << QList<int> {31, 62} << QList<int> {};
        // The 61st tick shows that the stop is asked for once and not again on the next playing
        // second.
        QTest::newRow("timed end on the 60th playing second") << 60u << repeat('p', 61) << QList<int> {}
                                                              << QList<int> {60};
        // Ticks 1 to 30 and 41 to 70 play, so the 60th playing second is tick 70.
        QTest::newRow("seconds without playing do not count")
            << 60u << repeat('p', 30) + repeat('s', 10) + repeat('p', 30) << QList<int> {} << QList<int> {70};
        QTest::newRow("59 playing seconds are not enough") << 60u << repeat('p', 59) << QList<int> {} << QList<int> {};
    }

    void ticksCountStallsAndPlayingSeconds()
    {
        QFETCH(quint32, timedSeconds);
        QFETCH(QString, sequence);
        QFETCH(QList<int>, timedOut);
        QFETCH(QList<int>, stopSchedule);
        AppStream stream;
        QVERIFY(stream.ConnectURL(m_radio.url().toString(), 0));
        // With 0 seconds no stop is expected, not even on the playing tick of the second row.
        stream.setTimedRecord(timedSeconds, false);
        QVERIFY(!stream.stopPlayingAtTimedEnd());
        const TickLog log = runTicks(stream, sequence);
        // The lists can be compared once the whole sequence has run.
        QVERIFY(log.complete);
        QCOMPARE(log.timedOut, timedOut);
        QCOMPARE(log.stopSchedule, stopSchedule);
    }

    void aStallingStationTimesOutOnItsThirtyFirstSecond()
    {
        AppStream stream;
        QVERIFY(stream.ConnectURL(m_stalling.url().toString(), 0));
        // Connects while the server still sends, then cuts the data off. The channel stalls when
        // its buffer has run dry, which the next line waits for.
        m_stalling.setMode(IcyTestServer::Mode::Stall);
        QTRY_VERIFY_WITH_TIMEOUT(stream.IsStalled(), 30000);
        QSignalSpy timedOut(&stream, &AppStream::signal_TimedOut);
        // These ticks follow each other without the event loop running, so no time needs to pass
        // for them to count as thirty seconds.
        for (int tick = 1; tick <= 30; ++tick)
            stream.connectionTick();
        QCOMPARE(timedOut.count(), 0);
        stream.connectionTick();
        QCOMPARE(timedOut.count(), 1);
        QCOMPARE(timedOut.first().first().value<AppStream*>(), &stream);
        // The server belongs to the test object and outlives this test, so its mode is put back.
        m_stalling.setMode(IcyTestServer::Mode::Normal);
    }

    void aQueuedTagJobReachesTheTagWriterOnTheSixthTick()
    {
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        AppStream stream;
        stream.tagQueue().queueSong(recordedSong(QStringLiteral("Tune")));
        // The stream is not connected: the queue's ticks count all the same.
        for (int tick = 1; tick <= 5; ++tick)
            stream.connectionTick();
        // Gives a job sent too early the time to arrive, as the check for no messages would
        // otherwise prove little.
        QTest::qWait(300);
        QVERIFY(tagWriter.messages().isEmpty());
        stream.connectionTick();
        // The job is the second message; a fixed one goes ahead of it.
        QVERIFY(tagWriter.waitForMessages(2));
        QCOMPARE(tagWriter.messages().first(), QStringLiteral("2|LumasetServer"));
        QVERIFY(tagWriter.messages().at(1).startsWith(QStringLiteral("4|{")));
        QCOMPARE(tagJobs(tagWriter).size(), 1);
        const QVariantMap job = tagJobs(tagWriter).first();
        QCOMPARE(job.value(QStringLiteral("Artist")).toString(), QStringLiteral("Band"));
        QCOMPARE(job.value(QStringLiteral("SongTitle")).toString(), QStringLiteral("Tune"));
        QCOMPARE(job.value(QStringLiteral("File")).toString(), QStringLiteral("/music/Band - Tune.mp3"));
    }

    void theAlternativeAddressesSkipTheFirst_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QList<quint32>>("indexes");
        // The first address counts as tried already, so a single one leaves nothing to answer and
        // the index stays 0.
        QTest::newRow("one address") << QStringList {"http://a"} << QStringList {"", ""} << QList<quint32> {0, 0};
        // After the last address comes one empty answer with index 0, and then the round begins
        // again at the second address.
        QTest::newRow("three addresses") << QStringList {"http://a", "http://b", "http://c"}
                                         << QStringList {"http://b", "http://c", "", "http://b"}
                                         << QList<quint32> {1, 2, 0, 1};
    }

    void theAlternativeAddressesSkipTheFirst()
    {
        QFETCH(QStringList, urls);
        QFETCH(QStringList, answers);
        QFETCH(QList<quint32>, indexes);
        AppStream stream;
        stream.setUrlList(urls);
        // The round is set up from the list, so this has to follow setUrlList.
        stream.resetUrlsToTry();
        for (int i = 0; i < answers.size(); ++i) {
            QCOMPARE(stream.nextAlternativeUrl(), answers.at(i));
            QCOMPARE(stream.urlIndex(), indexes.at(i));
        }
        // Drops the addresses still to try: the next answer is empty, where a mere restart of the
        // round would give the second address.
        stream.clearUrlsToTry();
        QCOMPARE(stream.urlIndex(), 0u);
        QVERIFY(stream.nextAlternativeUrl().isEmpty());
    }

    void resetKeepsTheRetryAddressesTheTagCountAndTheSchedule()
    {
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        AppStream stream;
        Preset preset = stationPreset({m_radio.url().toString()});
        preset.setVolume(40);
        preset.setTrack(true);
        stream = preset;
        stream.setUrlList({"http://a", "http://b", "http://c"});
        stream.resetUrlsToTry();
        // Moves the index to 1 before the reset, so that keeping it can be told from starting
        // again at 0.
        QCOMPARE(stream.nextAlternativeUrl(), QStringLiteral("http://b"));
        Dravik::Schedule schedule;
        schedule.id = 7;
        schedule.duration = 3600;
        stream.setSchedule(schedule);
        stream.setTimedRecord(60, false);
        // Half of the six ticks after which the queue is sent; the count has to go on from here
        // after the reset.
        for (int tick = 1; tick <= 3; ++tick)
            stream.connectionTick();
        stream.tagQueue().queueSong(recordedSong(QStringLiteral("Before reset")));

        stream.Reset();

        // The reset flushed the queue.
        QTRY_COMPARE(tagJobs(tagWriter).size(), 1);
        // The 40 from the preset is gone, and -1 again stands for no volume given.
        QCOMPARE(stream.volume(), -1);
        QVERIFY(!stream.isTrack());
        // Was set to false by setTimedRecord above, so true is the state after a reset.
        QVERIFY(stream.stopPlayingAtTimedEnd());
        QVERIFY(stream.urlList().isEmpty());
        QVERIFY(stream.GetStationConst().GetURL().isEmpty());
        QCOMPARE(stream.schedule().id, 7u);
        QCOMPARE(stream.schedule().duration, 3600);
        QCOMPARE(stream.urlIndex(), 1u);
        // The list of addresses is empty by now, but the round of those still to try is kept apart
        // from it and goes on with the third.
        QCOMPARE(stream.nextAlternativeUrl(), QStringLiteral("http://c"));
        // Three ticks before the reset, three after: the sixth flushes.
        stream.tagQueue().queueSong(recordedSong(QStringLiteral("After reset")));
        // Ticks four and five of the count, on which nothing may be sent yet.
        stream.connectionTick();
        stream.connectionTick();
        QTest::qWait(300);
        QCOMPARE(tagJobs(tagWriter).size(), 1);
        stream.connectionTick();
        QTRY_COMPARE(tagJobs(tagWriter).size(), 2);
        QCOMPARE(tagJobs(tagWriter).last().value(QStringLiteral("SongTitle")).toString(), QStringLiteral("After reset"));
    }

    // A reset does not wait for a connecting worker: it asks it to end and
    // completes when the worker reports.
    void aResetWhileConnectingCompletesWhenTheWorkerReports()
    {
        IcyTestServer silent;
        QVERIFY(startRadio(silent, IcyTestServer::Mode::Silent));
        AppStream stream;
        stream = stationPreset({silent.url().toString()});
        QSignalSpy finished(&stream, &AppStream::signal_ConnectFinished);
        stream.startWorkerThread();
        // Once the request has arrived, the worker is surely in the middle of connecting, and the
        // silent server keeps it there.
        QVERIFY(silent.waitForRequests(1));
        stream.Reset();
        // Reset has returned with the worker still at it, so the reset is noted as pending and
        // finished later.
        QVERIFY(stream.isResetPending());
        QVERIFY(stream.IsConnecting());
        // Waiting here runs the event loop, through which the worker's report reaches the stream.
        QVERIFY(finished.wait(30000));
        QVERIFY(!stream.isResetPending());
        QVERIFY(!stream.IsConnecting());
        QCOMPARE(stream.GetHChannel(), DWORD(0));
        QVERIFY(stream.GetStationConst().GetURL().isEmpty());
    }

    void destroyingAConnectingStreamWaitsForItsWorker()
    {
        IcyTestServer silent;
        QVERIFY(startRadio(silent, IcyTestServer::Mode::Silent));
        // Held by a pointer so that the test can choose the moment of destruction.
        auto stream = std::make_unique<AppStream>();
        *stream = stationPreset({silent.url().toString()});
        QPointer<QThread> worker;
        stream->startWorkerThread();
        QVERIFY(silent.waitForRequests(1));
        // The worker is a child object of the stream, which is how it can be found from outside.
        worker = stream->findChild<QThread*>();
        QVERIFY(worker && worker->isRunning());
        stream.reset();
        // The QPointer turns null when the thread object is destroyed. Qt ends the program if a
        // QThread is destroyed while it still runs, so getting here means that the worker had
        // ended first.
        QVERIFY(!worker);
    }

private:
    IcyTestServer m_radio;
    IcyTestServer m_stalling;
};

VELMORA_TEST_MAIN(TestAppStreamTick)
#include "test_appstream_tick.moc"
