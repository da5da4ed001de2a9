/*
 * Runs the engine's connect against two local servers, a radio that streams the Mp3 fixture and a
 * web server that mostly returns pages, and checks the log lines and events left behind. A connect
 * works in rounds: each tries one or more codecs, and a failed round is followed by a pause. On a
 * thread of its own the connect blocks until the rounds are over. On the GUI thread it returns
 * after the first and the engine's timer does the rest, so those tests must run the event loop
 * until IsStartPending turns false.
 */
#include "tests/bassqt/engineprobe.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

using BASS::CBass;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

// Plain HTML, so an attempt fails because of its format and not because of the network, for which
// the connect has other rules.
const char* const kPage = "<html><body>Not a stream</body></html>";

// An engine that can act at the moment a creation attempt begins, on the
// thread that runs the connect.
class ConnectProbe : public EngineProbe
{
public:
    std::function<void(uint codecKind)> atAttempt;

    void SendBassEvent(uint code, uint param) override
    {
        // Recorded before the hook runs, so an attempt during which the test cancels or changes a
        // route is still in the entries.
        EngineProbe::SendBassEvent(code, param);
        if (code == BASS::WM_BASS_CONNECTING && atAttempt)
            atAttempt(param);
    }

    // The codec kinds of the creation attempts, in order.
    QList<uint> AttemptedKinds() const
    {
        QList<uint> kinds;
        // The entry for parameter 0 without its last character is what the attempts' entries have
        // in common; the rest of such an entry is the kind as a number.
        const QString prefix = EventEntry(BASS::WM_BASS_CONNECTING, 0).chopped(1);
        for (const QString& entry : Entries()) {
            if (entry.startsWith(prefix))
                kinds << entry.mid(prefix.size()).toUInt();
        }
        return kinds;
    }
    // Everything but the stall reports, which come whenever the network is slow.
    QStringList EntriesWithoutStalls() const
    {
        const QString stall = EventEntry(BASS::WM_BASS_STALLED, 0).chopped(1);
        QStringList entries = Entries();
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&stall](const QString& e) { return e.startsWith(stall); }),
                      entries.end());
        return entries;
    }
};

// An engine that is canceled or stopped at one step of a connect that
// found its channel: right after the last cancel check of the rounds (as
// the success is logged) or as the buffer wait before the start ends.
class StartRaceProbe : public EngineProbe
{
public:
    enum Step { AtSuccess, AtBufferWait };
    Step step = AtSuccess;
    bool stop = false;

    void AddLog(const QString& text) override
    {
        EngineProbe::AddLog(text);
        // Compared with the engine's exact wording: if that line is reworded, the interruption
        // does not happen and the test fails on finding a channel.
        if (step == AtSuccess && text == QLatin1String("Connection succeeded"))
            interrupt();
    }
    void WaitForConnection() override
    {
        // The base wait runs first. On a connect thread it returns once the wait is over, so the
        // interruption falls between the wait and the start. On the GUI thread the wait is left to
        // a timer, so the same code interrupts while it is still running.
        EngineProbe::WaitForConnection();
        if (step == AtBufferWait)
            interrupt();
    }

private:
    // Both ways must leave no channel, but they report differently: a cancel request is noticed at
    // the engine's next check and reported there, while a stop ends the connect without a cancel
    // report.
    void interrupt()
    {
        if (stop)
            Stop(0);
        else
            RequestCancel();
    }
};

// The codecs tried, in this order, when the engine takes the address for a local file. Ordinary
// network attempts follow codecChain instead.
QList<uint> fileAttempts()
{
    return {BASS::CodecPlain, BASS::CodecWMA, BASS::CodecAAC, BASS::CodecMP4, BASS::CodecFLAC};
}

QString attempting(const QString& address)
{
    return QStringLiteral("log Attempting connection ") + address;
}

// Whether the connect ends with a channel. A connect on a thread of its own
// returns when its rounds are over; on the GUI thread the rounds after a
// failed one follow from the engine's timer, and the test waits until none
// is left.
bool connectAndWaitForTheRounds(CBass& engine, const QString& address, bool onWorker)
{
    if (!onWorker) {
        // The result is not used: on this thread true may just mean that a later round is pending.
        // The wait has to let events run, or the engine's timer could not start that round.
        engine.ConnectURL(address, 0);
        return TestSupport::waitFor([&engine] { return !engine.IsStartPending(); }, 20000) && engine.GetHChannel() != 0;
    }
    bool connected = true;
    std::unique_ptr<QThread> worker(QThread::create([&] { connected = engine.ConnectURL(address, 0); }));
    worker->start();
    // If the wait times out, the short circuit keeps connected from being read while the thread
    // may still write it. After a successful wait the thread has ended and its result can be read.
    return worker->wait(30000) && connected;
}

} // namespace

Q_DECLARE_METATYPE(QList<uint>)
Q_DECLARE_METATYPE(StartRaceProbe::Step)

class TestConnectStream : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr));
        IcyTestServer::Options options;
        options.burstBytes = 64000;
        QVERIFY(m_radio.start(MediaFixtures::contents(MediaFixtures::Mp3), options));
        QVERIFY(m_web.start());
        // These three routes return the same page, so it is the ending of the address that makes
        // the engine choose other codecs. /tone holds real WMA data for the rtsp row.
        m_web.route("/page", HttpRoute::text(kPage, "text/html"));
        m_web.route("/stream.FLAC", HttpRoute::text(kPage, "text/html"));
        m_web.route("/x.wma", HttpRoute::text(kPage, "text/html"));
        m_web.route("/tone", HttpRoute::text(MediaFixtures::contents(MediaFixtures::Wma), "audio/x-ms-wma"));
    }
    void cleanupTestCase() { CBass::Free(); }

    void aGoodStationConnectsInTheFirstRound()
    {
        ConnectProbe engine;
        const QString address = m_radio.url().toString();
        QVERIFY(engine.ConnectURL(address, 0));
        const QStringList expected {attempting(address), QStringLiteral("log Connecting ") + address,
                                    EngineProbe::EventEntry(BASS::WM_BASS_CONNECTING, BASS::CodecPlain),
                                    QStringLiteral("log Connection succeeded"),
                                    EngineProbe::EventEntry(BASS::WM_BASS_CONNECTED, 0)};
        // On the GUI thread the connected event follows the buffer wait's timer.
        QTRY_COMPARE_WITH_TIMEOUT(engine.EntriesWithoutStalls(), expected, 10000);
        QVERIFY(engine.IsPlaying());
        QCOMPARE(engine.GetURL(), address);
        QVERIFY(!engine.IsLocalFile());
        QCOMPARE(engine.plays, 1);
    }

    // A row gives an address, the codec kinds one round must try in order, and whether that ends
    // with a channel. The placeholders stand for host and port, which are known once the servers
    // run.
    void addressRules_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QList<uint>>("kinds");
        QTest::addColumn<bool>("connects");
        QTest::newRow("icy becomes http") << "icy://%radio/" << QList<uint> {BASS::CodecPlain} << true;
        // The scheme test minds case: capital ICYX is not rewritten to http, so the address is
        // tried as a file, then as a network address, and fails both ways. That makes five file
        // attempts followed by the whole codec chain.
        QTest::newRow("capital ICYX stays and is tried as a file first")
            << "ICYX://%radio/" << fileAttempts() + codecChain() << false;
        QTest::newRow("flac ending: the FLAC rule only") << "http://%web/stream.FLAC" << QList<uint> {BASS::CodecFLAC}
                                                          << false;
        // A wrong format is final for the WMA attempt; compare the mms row, where the connection
        // itself fails and WMA is tried a second time.
        QTest::newRow("wma ending: WMA, not again after a wrong format")
            << "http://%web/x.wma" << QList<uint> {BASS::CodecWMA} << false;
        // The ending is looked for at the end of the whole address, so a query after it hides it
        // and the usual chain runs.
        QTest::newRow("wma before a query: the codec chain") << "http://%web/x.wma?x=1" << codecChain() << false;
        QTest::newRow("mms: WMA twice") << "mms://127.0.0.1:1/x" << QList<uint> {BASS::CodecWMA, BASS::CodecWMA}
                                        << false;
        // Five file attempts and two WMA attempts; the server speaks plain HTTP, so it is the
        // seventh attempt, the one over http, that connects.
        QTest::newRow("rtsp: a file, then WMA as given and over http")
            << "rtsp://%web/tone" << fileAttempts() + QList<uint> {BASS::CodecWMA, BASS::CodecWMA} << true;
    }
    void addressRules()
    {
        QFETCH(QString, address);
        QFETCH(QList<uint>, kinds);
        QFETCH(bool, connects);
        address.replace(QLatin1String("%radio"), m_radio.url().authority());
        address.replace(QLatin1String("%web"), m_web.url().authority());
        ConnectProbe engine;
        // With a single round the result is final even on the GUI thread, and the recorded kinds
        // are those of one pass.
        engine.SetConnectAttempts(1);
        QCOMPARE(engine.ConnectURL(address, 0), connects);
        QCOMPARE(engine.AttemptedKinds(), kinds);
        QCOMPARE(engine.GetHChannel() != 0, connects);
        QVERIFY2(!engine.IsLocalFile(), "a network stream is no local file");
    }

    // Supplies the same two rows to the tests that forward to it; Qt Test does not run a slot
    // ending in _data as a test itself.
    void onTheGuiThreadAndElsewhere_data()
    {
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("on a connect thread") << true;
        QTest::newRow("on the GUI thread") << false;
    }

    // On the GUI thread the connect returns, under way, before the pause;
    // its last round ends without a channel all the same.
    void allCodecsFailingRetriesInRounds_data() { onTheGuiThreadAndElsewhere_data(); }
    void allCodecsFailingRetriesInRounds()
    {
        QFETCH(bool, onWorker);
        ConnectProbe engine;
        engine.SetConnectAttempts(2);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!connectAndWaitForTheRounds(engine, m_web.url("/page").toString(), onWorker));
        // The pause follows the last round too, so two rounds take at least two seconds and log
        // two retry lines although there is no third round.
        QVERIFY2(clock.elapsed() >= 2000, "a pause of a second after each round");
        QCOMPARE(engine.AttemptedKinds(), codecChain() + codecChain());
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Retrying")),
                 QStringList({"log Retrying connection 1", "log Retrying connection 2"}));
        QVERIFY(engine.LinesStartingWith(QStringLiteral("log Error: ")).size() >= 2);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECTED), 0);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECT_FAILED), 0);
        QCOMPARE(engine.GetHChannel(), DWORD(0));
    }

    void roundsBelowOneRunOnce_data()
    {
        QTest::addColumn<int>("rounds");
        QTest::newRow("0") << 0;
        QTest::newRow("-2") << -2;
    }
    void roundsBelowOneRunOnce()
    {
        QFETCH(int, rounds);
        ConnectProbe engine;
        // 0 and negative counts still give one round, which a loop taking the count literally
        // would skip altogether.
        engine.SetConnectAttempts(rounds);
        QVERIFY(!engine.ConnectURL(m_web.url("/page").toString(), 0));
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Retrying")), QStringList {"log Retrying connection 1"});
    }

    void aCancelDuringTheSecondCodecEndsAfterIt()
    {
        ConnectProbe engine;
        engine.SetConnectAttempts(3);
        engine.atAttempt = [&engine](uint kind) {
            // AAC is the second codec of the chain. The attempt under way is left to finish, and
            // the check after it drops both the other codecs and the remaining rounds.
            if (kind == BASS::CodecAAC)
                engine.RequestCancel();
        };
        QVERIFY(!engine.ConnectURL(m_web.url("/page").toString(), 0));
        QCOMPARE(engine.AttemptedKinds(), QList<uint>({BASS::CodecPlain, BASS::CodecAAC}));
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Connection canceled")).size(), 1);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECT_FAILED), 1);
        QVERIFY(engine.LinesStartingWith(QStringLiteral("log Retrying")).isEmpty());
        QCOMPARE(engine.GetHChannel(), DWORD(0));
    }

    void aCancelBeforeTheConnectMakesNoAttempt()
    {
        ConnectProbe engine;
        // The connect does not clear an earlier cancel request when it starts, so the request
        // holds and even the attempt line is missing. It is still reported as a cancel during an
        // attempt is, with one log line and one failed event.
        engine.RequestCancel();
        QVERIFY(!engine.ConnectURL(m_radio.url().toString(), 0));
        QVERIFY(engine.AttemptedKinds().isEmpty());
        QVERIFY(engine.LinesStartingWith(QStringLiteral("log Attempting")).isEmpty());
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Connection canceled")).size(), 1);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECT_FAILED), 1);
        QCOMPARE(engine.GetHChannel(), DWORD(0));
    }

    // Whichever thread runs the connect, a cancel or a stop that comes after
    // the rounds' last check and before the channel starts ends the connect:
    // no channel, no started hook, no connected event.
    void anInterruptionBeforeTheStartLeavesNoChannel_data()
    {
        QTest::addColumn<StartRaceProbe::Step>("step");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("cancel as it succeeds, on a connect thread") << StartRaceProbe::AtSuccess << false << true;
        QTest::newRow("cancel as the buffer wait ends, on a connect thread")
            << StartRaceProbe::AtBufferWait << false << true;
        QTest::newRow("stop as it succeeds, on a connect thread") << StartRaceProbe::AtSuccess << true << true;
        QTest::newRow("stop as the buffer wait ends, on a connect thread")
            << StartRaceProbe::AtBufferWait << true << true;
        QTest::newRow("cancel as it succeeds, on the GUI thread") << StartRaceProbe::AtSuccess << false << false;
        QTest::newRow("cancel during the buffer wait, on the GUI thread")
            << StartRaceProbe::AtBufferWait << false << false;
    }
    void anInterruptionBeforeTheStartLeavesNoChannel()
    {
        QFETCH(StartRaceProbe::Step, step);
        QFETCH(bool, stop);
        QFETCH(bool, onWorker);
        StartRaceProbe engine;
        engine.step = step;
        engine.stop = stop;
        const QString address = m_radio.url().toString();
        if (onWorker) {
            // Starts as true, so a lambda that did not run would fail the check below.
            bool connected = true;
            std::unique_ptr<QThread> worker(QThread::create([&] { connected = engine.ConnectURL(address, 0); }));
            worker->start();
            QVERIFY(worker->wait(20000));
            QVERIFY(!connected);
        } else {
            engine.ConnectURL(address, 0);
        }
        // One number serves log line and failed event alike, since they come together for a cancel
        // and not at all for a stop.
        const int canceledLines = stop ? 0 : 1;
        QTRY_COMPARE_WITH_TIMEOUT(engine.LinesStartingWith(QStringLiteral("log Connection canceled")).size(),
                                  canceledLines, 10000);
        // For a stop the comparison above holds at once, with 0 lines; this wait is what lets the
        // connect come to its end before the checks.
        QTRY_VERIFY_WITH_TIMEOUT(!engine.IsStartPending(), 10000);
        QCOMPARE(engine.GetHChannel(), DWORD(0));
        QCOMPARE(engine.plays, 0);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECTED), 0);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECT_FAILED), canceledLines);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_STOPPED), 1);
    }

    void aCancelDuringAFlacAttemptWaitsForThePause_data() { onTheGuiThreadAndElsewhere_data(); }
    void aCancelDuringAFlacAttemptWaitsForThePause()
    {
        QFETCH(bool, onWorker);
        ConnectProbe engine;
        engine.SetConnectAttempts(3);
        engine.atAttempt = [&engine](uint) { engine.RequestCancel(); };
        QVERIFY(!connectAndWaitForTheRounds(engine, m_web.url("/stream.FLAC").toString(), onWorker));
        QCOMPARE(engine.AttemptedKinds(), QList<uint> {BASS::CodecFLAC});
        const QStringList entries = engine.Entries();
        const int retry = entries.indexOf(QStringLiteral("log Retrying connection 1"));
        const int canceled = entries.indexOf(QStringLiteral("log Connection canceled"));
        // For a FLAC address the cancel is first looked at after the pause, so the retry line
        // precedes the cancel line. indexOf gives -1 for a missing line, and the two conditions
        // together rule that out for both.
        QVERIFY(retry >= 0 && canceled > retry);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECT_FAILED), 1);
    }

    // The GUI thread does not wait out the pause: the connect returns with
    // its first round, and the next round, from the engine's timer, runs the
    // connected sequence.
    void onTheGuiThreadTheRoundAfterThePauseConnects()
    {
        m_web.route("/later", HttpRoute::text(kPage, "text/html"));
        ConnectProbe engine;
        engine.SetConnectAttempts(3);
        const QString address = m_web.url("/later").toString();
        QVERIFY(engine.ConnectURL(address, 0));
        QVERIFY(engine.IsStartPending());
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Retrying")), QStringList {"log Retrying connection 1"});
        QCOMPARE(engine.LinesStartingWith(attempting(address)).size(), 1);
        // Swapped in during the pause. The engine's timer cannot fire until the event loop runs
        // again, in the wait below, so the second round finds the audio however slowly this test
        // runs.
        m_web.route("/later", HttpRoute::text(MediaFixtures::contents(MediaFixtures::Mp3), "audio/mpeg"));
        QTRY_COMPARE_WITH_TIMEOUT(engine.EventCount(BASS::WM_BASS_CONNECTED), 1, 10000);
        QCOMPARE(engine.LinesStartingWith(attempting(address)).size(), 2);
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Connection succeeded")).size(), 1);
        QCOMPARE(engine.plays, 1);
        QVERIFY(!engine.IsStartPending());
        engine.Stop(0);
    }

    // A stop or a new connect while the GUI thread's connect waits for its
    // next round ends those rounds: no further attempt, no report.
    void aStopOrNewConnectDuringThePauseEndsTheRounds_data()
    {
        QTest::addColumn<bool>("newConnect");
        QTest::newRow("stop") << false;
        QTest::newRow("new connect") << true;
    }
    void aStopOrNewConnectDuringThePauseEndsTheRounds()
    {
        QFETCH(bool, newConnect);
        ConnectProbe engine;
        engine.SetConnectAttempts(3);
        const QString page = m_web.url("/page").toString();
        QVERIFY(engine.ConnectURL(page, 0));
        QVERIFY(engine.IsStartPending());
        const QString radio = m_radio.url().toString();
        // Stop reports false because there is no channel to stop, yet it still ends the pending
        // rounds.
        if (newConnect)
            QVERIFY(engine.ConnectURL(radio, 0));
        else
            QVERIFY(!engine.Stop(0));
        QTRY_VERIFY_WITH_TIMEOUT(!engine.IsStartPending(), 10000);
        // The next round would have come after the pause.
        QTest::qWait(1300);
        // Were the old timer still running, its round would have logged a second line for the page
        // by now: the pause lasts a second and 1300 ms have passed.
        QCOMPARE(engine.LinesStartingWith(attempting(page)).size(), 1);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECT_FAILED), 0);
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Connection canceled")).size(), 0);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECTED), newConnect ? 1 : 0);
        QCOMPARE(engine.GetHChannel() != 0, newConnect);
        if (newConnect)
            QCOMPARE(engine.GetURL(), radio);
        engine.Stop(0);
    }

    // A cancel while the GUI thread's connect waits for its next round is
    // seen when the pause ends.
    void aCancelDuringThePauseIsReportedWhenItEnds()
    {
        ConnectProbe engine;
        engine.SetConnectAttempts(3);
        const QString page = m_web.url("/page").toString();
        QVERIFY(engine.ConnectURL(page, 0));
        // The request waits for the timer: the next round looks at it before trying anything, so
        // the page is attempted just once.
        engine.RequestCancel();
        QTRY_COMPARE_WITH_TIMEOUT(engine.EventCount(BASS::WM_BASS_CONNECT_FAILED), 1, 10000);
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Connection canceled")).size(), 1);
        QCOMPARE(engine.LinesStartingWith(attempting(page)).size(), 1);
        QVERIFY(!engine.IsStartPending());
        QCOMPARE(engine.GetHChannel(), DWORD(0));
    }

    void aTimeoutOfALaterCodecEndsTheConnect()
    {
        m_web.route("/late", HttpRoute::text(kPage, "text/html"));
        CBass::SetConfig(BASS_CONFIG_NET_TIMEOUT, 1000);
        ConnectProbe engine;
        engine.SetConnectAttempts(3);
        engine.atAttempt = [this](uint kind) {
            if (kind == BASS::CodecAAC) {
                HttpRoute silent;
                silent.silentRequests = -1;
                m_web.route("/late", silent);
            }
        };
        const bool connected = engine.ConnectURL(m_web.url("/late").toString(), 0);
        // Put back before the first check, because a failing QVERIFY leaves the function at once
        // and later tests would inherit the short limit.
        CBass::SetConfig(BASS_CONFIG_NET_TIMEOUT, 5000);
        QVERIFY(!connected);
        // A timeout ends the connect outright: the codecs after AAC and the two further rounds are
        // dropped, with neither a retry line nor a failed event.
        QCOMPARE(engine.AttemptedKinds(), QList<uint>({BASS::CodecPlain, BASS::CodecAAC}));
        QVERIFY(engine.LinesStartingWith(QStringLiteral("log Retrying")).isEmpty());
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECT_FAILED), 0);
    }

    void aListSkipsAdvertInjectors()
    {
        ConnectProbe engine;
        // The radio server does answer this address, as the reverse list shows, so it is passed
        // over because of its path and not because it fails.
        const QString injector = m_radio.url("/adinjector/live").toString();
        const QString station = m_radio.url("/live").toString();
        QVERIFY(engine.ConnectURLList({injector, station}, false, 0));
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Attempting")), QStringList {attempting(station)});
    }

    void aReverseListStartsAtTheEndAndSkipsNothing()
    {
        ConnectProbe engine;
        engine.SetConnectAttempts(1);
        const QString injector = m_radio.url("/adinjector/live").toString();
        const QString page = m_web.url("/page").toString();
        // With true the list is walked backwards: the page fails its single round, then the
        // injector address is tried and connects, so the skip applies to forward lists.
        QVERIFY(engine.ConnectURLList({injector, page}, true, 0));
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Attempting")),
                 QStringList({attempting(page), attempting(injector)}));
        QCOMPARE(engine.GetURL(), injector);
    }

    void aCanceledListTriesNoFurtherAddress()
    {
        ConnectProbe engine;
        engine.atAttempt = [&engine](uint) { engine.RequestCancel(); };
        const QString page = m_web.url("/page").toString();
        // The radio would connect if it were tried. The cancel made while the page is attempted
        // ends the list as well, and is reported once, not once per address.
        QVERIFY(!engine.ConnectURLList({page, m_radio.url().toString()}, false, 0));
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Attempting")), QStringList {attempting(page)});
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECT_FAILED), 1);
        QCOMPARE(engine.GetHChannel(), DWORD(0));
    }

    void anEmptyListConnectsNothing()
    {
        ConnectProbe engine;
        QVERIFY(!engine.ConnectURLList({}, false, 0));
        QVERIFY(engine.Entries().isEmpty());
    }

    void aLocalFileConnectsThroughTheFileOpener()
    {
        ConnectProbe engine;
        const QString path = MediaFixtures::path(MediaFixtures::Mp3);
        QVERIFY(engine.ConnectURL(path, 0));
        QCOMPARE(engine.LinesStartingWith(QStringLiteral("log Connection succeeded")).size(), 1);
        // Compared without a wait: for a file the connected sequence has already run when
        // ConnectURL returns.
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECTED), 1);
        QCOMPARE(engine.plays, 1);
        QVERIFY(engine.IsLocalFile());
        QCOMPARE(engine.GetURL(), path);
        QVERIFY(engine.IsPlaying());
    }

    void theMainWindowsFileOpenerRunsTheConnectedSequence()
    {
        ConnectProbe engine;
        QVERIFY(engine.ConnectFile(MediaFixtures::path(MediaFixtures::OggVorbis), 0, true));
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECTED), 1);
        QVERIFY(engine.IsPlaying());
        // Cleared so that the checks below see just the second file's attempt. ConnectFile then
        // returns true before that file is opened, as the opening waits for the fade. With false
        // as its last argument the file is opened without being played or reported as connected.
        engine.ClearEntries();
        // The playing file fades out first; the next opens when it is silent.
        QVERIFY(engine.ConnectFile(MediaFixtures::path(MediaFixtures::Mp3), 0, false));
        QTRY_COMPARE_WITH_TIMEOUT(engine.AttemptedKinds(), QList<uint>({BASS::CodecPlain}), 5000);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECTED), 0);
        QVERIFY(!engine.IsPlaying());
    }

    void openingAFileForDecoding()
    {
        ConnectProbe engine;
        QVERIFY(!engine.OpenDecodeFile(QStringLiteral("/nonexistent/tone.mp3")));
        QCOMPARE(engine.EventCodes().last(), uint(BASS::WM_BASS_STOPPED));
        QCOMPARE(engine.EventCount(BASS::WM_BASS_CONNECTED), 0);
        engine.ClearEntries();
        QVERIFY(engine.OpenDecodeFile(MediaFixtures::path(MediaFixtures::Wav)));
        QCOMPARE(engine.EventCodes().last(), uint(BASS::WM_BASS_CONNECTED));
        float buffer[256];
        // A decoding channel is not played; its data is pulled by calls such as this one. The size
        // is given in bytes, 1024 for the 256 floats.
        QVERIFY(engine.ChannelGetData(buffer, sizeof buffer) > 0);
    }

private:
    // Shared by the tests and started once. Tests that change a page while they run use paths of
    // their own, /later and /late, so the routes set up at the start stay as they are.
    IcyTestServer m_radio;
    LocalHttpServer m_web;
};

VELMORA_TEST_MAIN(TestConnectStream)
#include "test_connectstream.moc"
