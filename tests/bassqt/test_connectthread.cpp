/*
 * Runs connects on a QtBassConnectThread against two local servers: a radio that sends MP3 and a
 * web server whose page no codec can open. Each test gives a probe stream an address or a
 * playlist, builds the recorder and the signal spy before the start so that no early event is
 * missed, and waits for signal_Finished. It then compares the events, the log lines, the cancel
 * state and the channel with what that run should leave. Where a cancel must land at an exact
 * point, the worker is held inside its own event call while the handler acts.
 */
#include "bassqt/threads.h"
#include "tests/bassqt/streamprobe.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <QSemaphore>

using BASS::BassQt;
using BASS::QtBassConnectThread;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

// A stream whose connect waits, at the start of one codec's attempt, until
// the GUI thread has done what the test wants done meanwhile.
class PausingStream : public StreamProbe
{
public:
    // Set this before the thread starts: the connecting thread reads it without a lock.
    uint pauseAtCodec = 0;
    QSemaphore resume;

    // The event goes out before the wait, because the handler of that same event releases the
    // semaphore. Waiting first would only end at the timeout. A release that comes before the wait
    // is not lost, since the semaphore counts it. After 10 seconds the connect goes on regardless,
    // so a handler that never releases makes a test fail instead of hang.
    void SendBassEvent(uint code, uint param) override
    {
        StreamProbe::SendBassEvent(code, param);
        if (code == BASS::WM_BASS_CONNECTING && param == pauseAtCodec)
            resume.tryAcquire(1, 10000);
    }
};

QString attemptingLine(const QString& address)
{
    return QStringLiteral("Attempting connection ") + address;
}

} // namespace

class TestConnectThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr));
        IcyTestServer::Options options;
        options.burstBytes = 64000;
        QVERIFY(m_radio.start(MediaFixtures::contents(MediaFixtures::Mp3), options));
        QVERIFY(m_web.start());
        // The server does answer here, but with HTML, so a connect fails only after the codecs
        // have been tried.
        m_web.route("/page", HttpRoute::text("<html><body>No stream</body></html>", "text/html"));
    }
    void cleanupTestCase() { BASS::CBass::Free(); }

    void aGoodStationConnectsAndReportsOnTheGuiThread()
    {
        StreamProbe stream;
        const QString address = m_radio.url().toString();
        stream.GetStation().EditStream().SetURL(address);
        EventRecorder events(stream);
        // Declared after the stream it points to, so it is destroyed before that stream. Keep this
        // order in each test.
        QtBassConnectThread thread(&stream, nullptr);
        QSignalSpy finished(&thread, &QtBassConnectThread::signal_Finished);
        thread.start();
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().value<BassQt*>(), &stream);
        // A single CONNECTING event shows that the plain codec opened the stream at once and no
        // other codec was tried.
        QCOMPARE(events.Codes(), QList<uint>({BASS::WM_BASS_CONNECTING, BASS::WM_BASS_CONNECTED}));
        QCOMPARE(events.Params(BASS::WM_BASS_CONNECTING), QList<uint> {BASS::CodecPlain});
        QVERIFY(events.AllOnGuiThread());
        QCOMPARE(stream.LogLines(), QStringList({attemptingLine(address), QStringLiteral("Connecting ") + address,
                                                 QStringLiteral("Connection succeeded")}));
        QVERIFY(stream.IsPlaying());
    }

    void aStationNoCodecOpensIsTriedInRounds()
    {
        StreamProbe stream;
        stream.SetConnectAttempts(2);
        stream.GetStation().EditStream().SetURL(m_web.url("/page").toString());
        EventRecorder events(stream);
        QtBassConnectThread thread(&stream, nullptr);
        QSignalSpy finished(&thread, &QtBassConnectThread::signal_Finished);
        thread.start();
        QVERIFY(finished.wait(30000));
        // Two attempts mean two passes through the whole codec chain, not two codecs. Both passes
        // are counted in the log, so the lines are numbered 1 and 2 rather than one line standing
        // between the passes.
        QCOMPARE(events.Params(BASS::WM_BASS_CONNECTING), codecChain() + codecChain());
        QVERIFY(!events.Codes().contains(BASS::WM_BASS_CONNECTED));
        QCOMPARE(stream.LogLinesStartingWith(QStringLiteral("Retrying")),
                 QStringList({"Retrying connection 1", "Retrying connection 2"}));
        QCOMPARE(finished.count(), 1);
    }

    void aCancelDuringTheSecondCodecStopsTheConnect()
    {
        PausingStream stream;
        stream.pauseAtCodec = BASS::CodecAAC;
        stream.SetConnectAttempts(3);
        stream.GetStation().EditStream().SetURL(m_web.url("/page").toString());
        EventRecorder events(stream);
        QtBassConnectThread thread(&stream, nullptr);
        // The cancel is placed before the release, so it is already set when the worker leaves the
        // pause. In the other order the AAC attempt could fail and the next codec begin before the
        // cancel arrived.
        events.onEvent = [&](uint code, uint param) {
            if (code == BASS::WM_BASS_CONNECTING && param == BASS::CodecAAC) {
                thread.Cancel(2000);
                stream.resume.release();
            }
        };
        QSignalSpy finished(&thread, &QtBassConnectThread::signal_Finished);
        thread.start();
        QVERIFY(finished.wait(20000));
        QVERIFY(thread.IsCanceled());
        // Three attempts were allowed, yet the list ends at the second codec: the cancel stops the
        // rest of the chain and the later rounds as well. It still reports one failure and one
        // finish.
        QCOMPARE(events.Params(BASS::WM_BASS_CONNECTING), QList<uint>({BASS::CodecPlain, BASS::CodecAAC}));
        QCOMPARE(events.Codes().count(BASS::WM_BASS_CONNECT_FAILED), 1);
        QCOMPARE(stream.LogLinesStartingWith(QStringLiteral("Connection canceled")).size(), 1);
        QCOMPARE(stream.GetHChannel(), DWORD(0));
        QCOMPARE(finished.count(), 1);
    }

    // The thread has usually not reached its first line when the Cancel
    // lands; either way the connect ends canceled without a channel.
    void aCancelRightAfterStartIsNotLost_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("silent server") << true;
        QTest::newRow("good station") << false;
    }
    // The good station would connect if the cancel were dropped, so a missing CONNECTED event
    // proves that it was kept. With the silent server the finish has to come from the cancel
    // within the 20 seconds, and no retry may follow it.
    void aCancelRightAfterStartIsNotLost()
    {
        QFETCH(bool, silent);
        HttpRoute quiet;
        quiet.silentRequests = -1;
        m_web.route("/quiet", quiet);
        StreamProbe stream;
        stream.SetConnectAttempts(1);
        stream.GetStation().EditStream().SetURL(silent ? m_web.url("/quiet").toString() : m_radio.url().toString());
        EventRecorder events(stream);
        QtBassConnectThread thread(&stream, nullptr);
        QSignalSpy finished(&thread, &QtBassConnectThread::signal_Finished);
        thread.start();
        thread.Cancel(2000);
        QVERIFY(finished.wait(20000));
        QVERIFY(thread.IsCanceled());
        QCOMPARE(events.Codes().count(BASS::WM_BASS_CONNECT_FAILED), 1);
        QVERIFY(!events.Codes().contains(BASS::WM_BASS_CONNECTED));
        QCOMPARE(stream.LogLinesStartingWith(QStringLiteral("Connection canceled")).size(), 1);
        QVERIFY(stream.LogLinesStartingWith(QStringLiteral("Retrying")).isEmpty());
        QCOMPARE(stream.GetHChannel(), DWORD(0));
        QVERIFY(!stream.IsPlaying());
    }

    void aStartWhileRunningKeepsTheCancel()
    {
        PausingStream stream;
        stream.pauseAtCodec = BASS::CodecPlain;
        stream.SetConnectAttempts(1);
        stream.GetStation().EditStream().SetURL(m_web.url("/page").toString());
        EventRecorder events(stream);
        QtBassConnectThread thread(&stream, nullptr);
        // The worker is held in its first codec event here, so the second start surely meets a
        // running thread. It must leave the cancel alone, although a start on an idle thread
        // clears an old one, as aNewRunForgetsTheLastCancel checks.
        events.onEvent = [&](uint code, uint) {
            if (code != BASS::WM_BASS_CONNECTING)
                return;
            thread.Cancel(2000);
            thread.start();
            stream.resume.release();
        };
        QSignalSpy finished(&thread, &QtBassConnectThread::signal_Finished);
        thread.start();
        QVERIFY(finished.wait(20000));
        QVERIFY(thread.IsCanceled());
        QCOMPARE(stream.LogLinesStartingWith(QStringLiteral("Connection canceled")).size(), 1);
        // Gives a second run, had the extra start queued one, time to finish and be counted.
        // Without the wait the count would be 1 either way.
        QTest::qWait(200);
        QCOMPARE(finished.count(), 1);
    }

    void aCancelOnAnIdleThreadDoesNothing()
    {
        StreamProbe stream;
        QtBassConnectThread thread(&stream, nullptr);
        // The thread was never started, so there is no run to cancel, and neither the thread nor
        // the stream may keep a mark.
        thread.Cancel(2000);
        QVERIFY(!thread.IsCanceled());
        QVERIFY(!stream.IsCancelRequested());
    }

    void aNewRunForgetsTheLastCancel()
    {
        StreamProbe stream;
        stream.GetStation().EditStream().SetURL(m_radio.url().toString());
        // Leaves a stale request on the stream before the run. The connect can only succeed if
        // starting clears it.
        stream.RequestCancel();
        QtBassConnectThread thread(&stream, nullptr);
        QSignalSpy finished(&thread, &QtBassConnectThread::signal_Finished);
        thread.start();
        QVERIFY(finished.wait(20000));
        QVERIFY(!thread.IsCanceled());
        QVERIFY(stream.GetHChannel() != 0);
    }

    void thePlaylistAddressesComeBeforeTheStationsOwn()
    {
        StreamProbe stream;
        stream.GetStation().EditStream().SetURL(m_web.url("/page").toString());
        const QString first = m_radio.url("/first").toString();
        // The station's own address leads to the HTML page, so trying it first would add an
        // Attempting line and fail. The first playlist entry connects, which is why neither the
        // second entry nor the page shows up in the log.
        stream.ParsePLS(QStringLiteral("[playlist]\nFile1=%1\nFile2=%2\n").arg(first, m_radio.url("/second").toString()));
        QtBassConnectThread thread(&stream, nullptr);
        QSignalSpy finished(&thread, &QtBassConnectThread::signal_Finished);
        thread.start();
        QVERIFY(finished.wait(20000));
        QCOMPARE(stream.LogLinesStartingWith(QStringLiteral("Attempting")), QStringList {attemptingLine(first)});
        QCOMPARE(stream.GetURL(), first);
        QVERIFY(stream.IsPlaying());
    }

    void theReverseOrderHoldsForOneRunOnly()
    {
        StreamProbe stream;
        stream.SetConnectAttempts(1);
        const QString page = m_web.url("/page").toString();
        const QString station = m_radio.url().toString();
        stream.AddPlaylistURL(page);
        stream.AddPlaylistURL(station);
        QtBassConnectThread thread(&stream, nullptr);
        QSignalSpy finished(&thread, &QtBassConnectThread::signal_Finished);
        thread.SetReverse(true);
        thread.start();
        QVERIFY(finished.wait(20000));
        // Reversed, the list starts with its last entry, the radio, which connects at once, so the
        // page is not tried.
        QCOMPARE(stream.LogLinesStartingWith(QStringLiteral("Attempting")), QStringList {attemptingLine(station)});

        thread.start();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.count(), 2);
        // The log is kept across runs: one line from the reversed run, then two from the second.
        // That run is back in list order, so it fails on the page and goes on to the radio.
        QCOMPARE(stream.LogLinesStartingWith(QStringLiteral("Attempting")),
                 QStringList({attemptingLine(station), attemptingLine(page), attemptingLine(station)}));
    }

private:
    // Both servers are started once in initTestCase and shared by the tests, so a route added by
    // one test stays for the later ones.
    IcyTestServer m_radio;
    LocalHttpServer m_web;
};

VELMORA_TEST_MAIN(TestConnectThread)
#include "test_connectthread.moc"
