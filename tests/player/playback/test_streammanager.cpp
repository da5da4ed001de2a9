/*
 * Runs the stream manager against two local servers, one that plays stations and one in silent
 * mode that keeps a connection pending. Most cases sit in one table: a row lists the streams to
 * build, the current one, a single call and the expected answer and message boxes. addStream()
 * turns the entries into streams, and stationName() turns the resulting stream into comparable
 * text. The other tests follow connecting streams, the tick, the tag queue and the destructor's
 * log line. The audio library is opened once for all tests, while each test has a manager of its
 * own.
 */
#include "player/playback/streammanager.h"
#include "player/storage/serviceaddresses.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

using namespace StreamTesting;

using TestSupport::IcyTestServer;
using TestSupport::LogCapture;
using TestSupport::ModalBoxHelper;

namespace {

// Compared as a whole with the box's text, so a new wording in the manager has to be repeated
// here.
const QString kLimitText = QStringLiteral("You have reached the maximum number of open streams");

// Counts from 0: "S%1" with 3 gives S0, S1 and S2.
QStringList numbered(const QString& form, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << form.arg(i);
    return names;
}

// The leading dash is the table's mark for a stream that takes its station without playing it, so
// 32 of these fill the manager with idle streams.
QStringList spares(int count)
{
    return numbered(QStringLiteral("-Spare %1"), count);
}

QStringList playing(int count)
{
    return numbered(QStringLiteral("S%1"), count);
}

// A missing stream and an unnamed one need different answers: a refused createStream() gives
// "none", a stream just created for an address "-".
QString stationName(AppStream* stream)
{
    if (!stream)
        return QStringLiteral("none");
    const QString name = stream->GetStationName(0);
    return name.isEmpty() ? QStringLiteral("-") : name;
}

} // namespace

class TestStreamManager : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs no test function when a check fails here, so the tests can count on the library
    // and both servers.
    void initTestCase()
    {
        QVERIFY(openAudioLibrary());
        QVERIFY(startRadio(m_radio));
        QVERIFY(startRadio(m_silent, IcyTestServer::Mode::Silent));
    }
    void cleanupTestCase() { BASS::CBass::Free(); }

    // Each row builds the streams in order (a name plays a station of that
    // name, "-" before it only takes the station, "Last.fm" plays an address
    // with the Last.fm domain), makes one current, then makes the call. A
    // stream answers as its station's name: "none" for no stream, "-" for
    // one without a station.
    void theManagerAnswersItsEdgeCases_data()
    {
        QTest::addColumn<QStringList>("streams");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("boxes");
        const QStringList none;
        const QStringList limit {kLimitText};
        const QStringList three {"One", "Two", "Three"};
        // createStream() does not look for idle streams: it is refused although all 32 are idle.
        // getStream() in the next row takes the first of them instead.
        QTest::newRow("the 33rd stream is refused")
            << spares(32) << "" << "createStream" << "http://radio/33" << "none" << limit;
        QTest::newRow("at the limit an idle stream is taken")
            << spares(32) << "" << "getStream" << "http://radio/33" << "Spare 0" << none;
        // With all 32 playing there is nothing to take, so no stream is left connecting and the
        // message appears.
        QTest::newRow("at the limit with all busy an empty entry")
            << playing(32) << "" << "getStream" << "http://radio/33" << "none" << limit;
        // This refusal is silent, unlike the one at the limit. The playing stream has an http
        // address with the domain, the new one a lastfm address, and both count as the same
        // service.
        QTest::newRow("a second Last.fm stream is refused")
            << QStringList {"Last.fm"} << "" << "createStream" << "lastfm://user/a/personal" << "none" << none;
        QTest::newRow("beside Last.fm another station is created")
            << QStringList {"Last.fm"} << "" << "createStream" << "http://radio/other" << "-" << none;
        // The station alone does not block a second one; only a stream with a channel does.
        QTest::newRow("a Last.fm station without a channel does not count")
            << QStringList {"-Last.fm"} << "" << "createStream" << "lastfm://user/a/personal" << "-" << none;
        // The address asked for is playing and another stream is idle, yet the current stream
        // wins.
        QTest::newRow("without byUrl the current stream, even playing")
            << QStringList {"One", "Two", "-Spare"} << "One" << "getStream" << "Two" << "One" << none;
        // The idle stream was created first, so creation order alone would give Spare.
        QTest::newRow("byUrl the playing stream of the address before an idle one")
            << QStringList {"-Spare", "One", "Two"} << "One" << "getStreamByUrl" << "Two" << "Two" << none;
        // No stream plays this address, so the idle one is taken while the current stream keeps
        // playing.
        QTest::newRow("byUrl an idle stream for an address that does not play")
            << QStringList {"One", "-Spare"} << "One" << "getStreamByUrl" << "Else" << "Spare" << none;
        // -1 stands for no position among the playing streams. From there next goes to the last
        // stream and previous to the first, as the rows below show.
        QTest::newRow("no index without a current stream") << three << "" << "index" << "" << "-1" << none;
        // The current stream exists here but has no channel, so it has no place among the playing
        // ones.
        QTest::newRow("no index for a current stream without channel")
            << QStringList {"-Spare", "One", "Two", "Three"} << "Spare" << "index" << "" << "-1" << none;
        QTest::newRow("next without index is the last") << three << "" << "next" << "" << "Three" << none;
        QTest::newRow("previous without index is the first") << three << "" << "prev" << "" << "One" << none;
        // Stepping wraps around at both ends; with three streams, next goes from Three to One and
        // previous from One to Three.
        QTest::newRow("next after the last is the first") << three << "Three" << "next" << "" << "One" << none;
        QTest::newRow("previous before the first is the last") << three << "One" << "prev" << "" << "Three" << none;
        QTest::newRow("next of the middle") << three << "Two" << "next" << "" << "Three" << none;
        QTest::newRow("a single current stream is its own next")
            << QStringList {"One"} << "One" << "next" << "" << "One" << none;
        QTest::newRow("a single current stream is its own previous")
            << QStringList {"One"} << "One" << "prev" << "" << "One" << none;
        QTest::newRow("nothing plays, no next") << QStringList {"-Spare"} << "" << "next" << "" << "none" << none;
        // This answer is the manager's own text and does not pass through stationName(), so a
        // missing stream shows as an empty string, not as "none".
        QTest::newRow("no next station name") << QStringList {"-Spare"} << "" << "nextName" << "" << "" << none;
        QTest::newRow("the previous station's name") << three << "One" << "prevName" << "" << "Three" << none;
        // The idle stream is left out, and there is no line feed after the last name.
        QTest::newRow("three names, two line feeds")
            << QStringList {"One", "-Spare", "Two", "Three"} << "" << "names" << "" << "One\nTwo\nThree" << none;
        QTest::newRow("no names when nothing plays") << QStringList {"-Spare"} << "" << "names" << "" << "" << none;
        // Answers the current stream, then the released one: a reset empties its station.
        QTest::newRow("releasing another than the current changes nothing")
            << QStringList {"-One", "-Two"} << "One" << "release" << "Two" << "One Two" << none;
        // The released stream is emptied but not deleted: the test still reads its name through
        // the map.
        QTest::newRow("releasing the current resets it")
            << QStringList {"-One", "-Two"} << "One" << "release" << "One" << "none -" << none;
    }

    void theManagerAnswersItsEdgeCases()
    {
        QFETCH(QStringList, streams);
        QFETCH(QString, current);
        QFETCH(QString, call);
        QFETCH(QString, argument);
        QFETCH(QString, result);
        QFETCH(QStringList, boxes);
        StreamManager manager(nullptr);
        // Keyed by the name without its dash, so the names within a row have to be unique or a
        // later stream would replace an earlier one.
        QMap<QString, AppStream*> byName;
        for (const QString& entry : streams) {
            const bool plays = !entry.startsWith(QLatin1Char('-'));
            const QString name = plays ? entry : entry.mid(1);
            byName.insert(name, addStream(manager, name, plays));
        }
        // Without this call the manager has no current stream, which the rows with an empty name
        // rely on.
        if (!current.isEmpty())
            manager.setCurrentStream(byName.value(current));
        // Built before the call, so that it sees the boxes the call opens.
        ModalBoxHelper boxHelper;

        // An argument with a colon is already an address. A bare name becomes the same server
        // address that addStream() used, which lets byUrl find the stream that plays it.
        const QString address = argument.contains(QLatin1Char(':')) ? argument : stationUrl(argument);
        QString answer;
        if (call == "createStream") {
            answer = stationName(manager.createStream(address));
        } else if (call == "getStream" || call == "getStreamByUrl") {
            // The chosen stream is read back as the connecting one; null there means that none
            // could be had.
            manager.getStream(address, call == "getStreamByUrl");
            answer = stationName(manager.connectingStream());
        } else if (call == "index") {
            answer = QString::number(manager.currentPlayingIndex());
        } else if (call == "next") {
            answer = stationName(manager.nextStream());
        } else if (call == "prev") {
            answer = stationName(manager.prevStream());
        } else if (call == "nextName") {
            answer = manager.nextStationName();
        } else if (call == "prevName") {
            answer = manager.prevStationName();
        } else if (call == "names") {
            answer = manager.activeStationNames();
        } else if (call == "release") {
            manager.releaseCurrentStream(byName.value(argument));
            answer = stationName(manager.currentStream()) + ' ' + stationName(byName.value(argument));
        }

        QCOMPARE(answer, result);
        QCOMPARE(boxHelper.texts(), boxes);
        // Only the two rows at the limit expect a box, so the manager is full here and a further
        // createStream() must be refused too.
        if (!boxes.isEmpty()) {
            // Once per call: the next refusal shows the message again.
            manager.createStream(QStringLiteral("http://radio/again"));
            QCOMPARE(boxHelper.texts(), boxes + boxes);
            // Neither refusal may leave an entry behind.
            QCOMPARE(manager.streams().size(), StreamManager::kMaxStreams);
        }
        // The getStream rows leave their stream in the connecting list, which has to be empty
        // afterwards whichever call was made.
        manager.stopConnecting(false);
        QVERIFY(!manager.connectingStream());
        manager.stopAll(false);
    }

    void aConnectingStreamIsNotTakenAsIdle()
    {
        StreamManager manager(nullptr);
        // The manager has no streams yet, so this creates one and makes it the connecting stream.
        manager.getStream(QString(), false);
        AppStream* connecting = manager.connectingStream();
        *connecting = stationPreset({m_silent.url().toString()}, QStringLiteral("Slow"));
        // The silent server's count is read before the worker starts, so one more request can only
        // come from this stream.
        const int before = m_silent.requestCount();
        connecting->startWorkerThread();
        // Without this wait the next getStream() could run before the connection is under way.
        QVERIFY(m_silent.waitForRequests(before + 1));
        // The connecting stream has no channel yet and could be mistaken for idle; a second stream
        // has to be created instead.
        manager.getStream(QStringLiteral("http://radio/else"), true);
        AppStream* created = manager.connectingStream();
        QVERIFY(created && created != connecting);
        QCOMPARE(manager.streams().size(), 2);
        // Without a channel it counts through the connecting list alone.
        QCOMPARE(manager.activeCount(false), 0);
        // Both streams are in the connecting list, but only the one whose worker was started
        // counts.
        QCOMPARE(manager.activeCount(true), 1);
        // With the newer entry gone, the older one is the connecting stream again.
        manager.removeConnecting(created, false);
        QCOMPARE(manager.connectingStream(), connecting);
        manager.stopConnecting(false);
        QVERIFY(!manager.connectingStream());
        // The list is empty at once, but the worker ends in its own time, so this waits up to 20
        // seconds. The broken-off attempt must not leave a channel behind.
        QTRY_VERIFY_WITH_TIMEOUT(!connecting->IsConnecting(), 20000);
        QCOMPARE(connecting->GetHChannel(), DWORD(0));
    }

    void theTickReachesOnlyStreamsWithAChannel()
    {
        StreamManager manager(nullptr);
        AppStream* paused = addStream(manager, QStringLiteral("Paused"), true);
        AppStream* idle = manager.createStream(QString());
        // A paused stream keeps its channel but does not move on, so its time-out can run out
        // while the ticks still reach it.
        paused->Pause();
        QSignalSpy pausedTimedOut(paused, &AppStream::signal_TimedOut);
        QSignalSpy idleTimedOut(idle, &AppStream::signal_TimedOut);
        // Over 31 ticks the paused stream times out exactly once, and the stream without a channel
        // not at all.
        for (int tick = 0; tick < 31; ++tick)
            manager.tick();
        QCOMPARE(pausedTimedOut.count(), 1);
        QCOMPARE(idleTimedOut.count(), 0);
        manager.stopAll(false);
    }

    // A stream stopped with its last song's tag job still queued once kept
    // it until the stream played again, minutes later.
    void aStoppedStreamsQueuedTagJobReachesTheTagWriter()
    {
        MainWindowEvents main;
        // Takes the place of the tag writer and has to be there before the ticks send anything.
        TestSupport::CompanionServer tagWriter(QStringLiteral("Lumaset"));
        StreamManager manager(nullptr);
        // Never connected, so it has no channel, as a stopped stream has none. The time-out passes
        // over such a stream, but its tag queue must still be worked off.
        AppStream* stopped = manager.createStream(QString());
        BASS::Song song;
        song.SetArtist(QStringLiteral("Band"));
        song.SetTitle(QStringLiteral("Last Song"));
        song.SetFile(QStringLiteral("/music/Band - Last Song.mp3"));
        stopped->tagQueue().queueSong(song);
        for (int tick = 0; tick < 6; ++tick)
            manager.tick();
        // Two messages are expected, of which only one is a tag job.
        QVERIFY(tagWriter.waitForMessages(2));
        QCOMPARE(tagJobs(tagWriter).size(), 1);
        QCOMPARE(tagJobs(tagWriter).first().value(QStringLiteral("SongTitle")).toString(), QStringLiteral("Last Song"));
    }

    void theManagerLogsItsStreamCountWhenItGoes()
    {
        LogCapture log;
        {
            // The inner block ends the manager's life while the log is still capturing; the line
            // is written by the destructor.
            StreamManager manager(nullptr);
            manager.createStream(QString());
            manager.createStream(QString());
        }
        QCOMPARE(log.linesStartingWith(QStringLiteral("~StreamManager()")),
                 QStringList {QStringLiteral("~StreamManager() stream count 2")});
    }

private:
    QString stationUrl(const QString& name) const
    {
        // The domain is only part of the path: the stream is taken for a Last.fm one, while the
        // request still goes to the local server.
        if (name == QStringLiteral("Last.fm"))
            return m_radio.url(QStringLiteral("/") + kLastFMDomain + QStringLiteral("/radio")).toString();
        return m_radio.url(QStringLiteral("/") + name).toString();
    }

    // A new stream of the manager with a station of that name, playing it when told.
    AppStream* addStream(StreamManager& manager, const QString& name, bool plays)
    {
        const QString url = stationUrl(name);
        AppStream* stream = manager.createStream(url);
        // The manager refuses at its limit and for a second Last.fm stream; the caller then gets
        // null.
        if (!stream)
            return nullptr;
        *stream = stationPreset({url}, name);
        // The callers need the channel as soon as this returns, for example to pause the stream at
        // once.
        if (plays)
            stream->ConnectURL(url, 0);
        return stream;
    }

    IcyTestServer m_radio;
    // Shared by the tests, so its request count goes on from one to the next and has to be
    // compared with an earlier reading.
    IcyTestServer m_silent;
};

VELMORA_TEST_MAIN(TestStreamManager)
#include "test_streammanager.moc"
