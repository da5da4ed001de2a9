/*
 * Runs AppStream connects against local servers on the no-sound audio device and checks what comes
 * out: signals, status events, log lines, server requests and the channel's volume. A connect is
 * made either directly with ConnectURL on the GUI thread or through the stream's worker, which
 * runWorker waits for while it keeps the event loop turning. MainWindowEvents stands in as the
 * program's window and records the status events sent to it. The servers and the audio library are
 * set up once and shared by the cases, so request counts are taken relative to a starting value or
 * after a clear.
 */
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDialog>
#include <QThread>

using namespace StreamTesting;

using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::LogCapture;
using TestSupport::MediaFixtures;
using TestSupport::withSecrets;

namespace {

// Start of the log line that names the address of a connect. The cases filter the captured log by
// it and also build the expected lines from it.
const QString kConnectLine = QStringLiteral("AppStream::ConnectURL: ");

// The route and the later check both take the target from here. It has to match the request's path
// and query exactly, parameter order included.
QByteArray playlistTarget(const QByteArray& handle)
{
    return "/pls/front?handler=playlist&cmd=view&viewType=xml&handle=" + handle;
}

// The GUI thread waits for the worker and watches the channel meanwhile.
struct WorkerRun
{
    // Stays false when the wait runs out, so callers check it before they trust the other results.
    bool finished = false;
    bool finishedOnGuiThread = false;
    // Sampled by polling: it tells that a volume slide was seen while the connect ran, which the
    // final volume alone could not show.
    bool volumeSlid = false;
};

// Starts the stream's worker and returns when its finish signal has arrived or 30 s have passed.
// Call it on the GUI thread, whose event loop has to run for the queued signal to be delivered.
WorkerRun runWorker(AppStream& stream)
{
    WorkerRun run;
    // The stream is the context object, so a signal emitted on the worker is queued to the thread
    // the stream lives in. That is the thread the lambda notes.
    const QMetaObject::Connection watch = QObject::connect(
        &stream, &AppStream::signal_ConnectFinished, &stream, [&run, &stream](BASS::BassQt* finished) {
            run.finished = finished == &stream;
            run.finishedOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
    stream.startWorkerThread();
    QElapsedTimer clock;
    clock.start();
    while (!run.finished && clock.elapsed() < 30000) {
        // The handle is 0 until a channel is open, and there is no slide to ask about before that.
        if (stream.GetHChannel() && stream.ChannelIsSliding(BASS_ATTRIB_VOL))
            run.volumeSlid = true;
        // Handles events while waiting; a plain sleep would leave the finish signal in the queue.
        // It also sets how finely slides are sampled, about every 20 ms.
        QTest::qWait(20);
    }
    // The lambda holds a reference to the local run, so a later finish signal must not reach it
    // once this function has returned.
    QObject::disconnect(watch);
    return run;
}

} // namespace

// Connect cases that share one audio library and three servers: one that plays, one that keeps a
// connect waiting, and a web server for files and Live365 requests.
class TestAppStreamConnect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(openAudioLibrary());
        QVERIFY(startRadio(m_radio));
        QVERIFY(startRadio(m_silent, IcyTestServer::Mode::Silent));
        QVERIFY(m_web.start());
        m_web.route("/tone.mp3", HttpRoute::text(MediaFixtures::contents(MediaFixtures::Mp3), "audio/mpeg"));
        m_web.route("/missing", HttpRoute::withStatus(404));
        // Sends the Live365 requests to the local web server, where the polling case can count
        // them.
        AppSettings::instance().SetLive365SiteUrl(m_web.url().toString());
    }
    void cleanupTestCase() { BASS::CBass::Free(); }

    void aStationStartsMutedAndPostsOneEmptyStatus_data()
    {
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("on the GUI thread") << false;
        QTest::newRow("on the worker thread") << true;
    }

    void aStationStartsMutedAndPostsOneEmptyStatus()
    {
        QFETCH(bool, onWorker);
        MainWindowEvents main;
        AppStream stream;
        const QString address = m_radio.url(QStringLiteral("/station")).toString();
        stream = stationPreset({address});
        QSignalSpy started(&stream, &AppStream::signal_Started);
        LogCapture log;
        // Both ways must give the same results below. The worker takes the address from the
        // station assigned above, while the direct call is given it.
        if (onWorker) {
            const WorkerRun run = runWorker(stream);
            QVERIFY(run.finished);
            QVERIFY(run.finishedOnGuiThread);
        } else {
            QVERIFY(stream.ConnectURL(address, 0));
            // Posted, so not there before the event loop runs.
            QCOMPARE(main.count(EventStatusMess::kType), 0);
        }
        // One line in total, so the address was connected once and not retried.
        QCOMPARE(log.linesStartingWith(kConnectLine), QStringList {kConnectLine + address});
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().first().value<AppStream*>(), &stream);
        QVERIFY(stream.IsPlaying());
        // channelVolume starts from -1, so a failed read cannot pass for a muted channel.
        QCOMPARE(channelVolume(stream), 0.0f);
        QTRY_COMPARE(main.count(EventStatusMess::kType), 1);
        QCOMPARE(main.events().first().stream, &stream);
        QVERIFY(main.events().first().text.isEmpty());
        // Leaves time for a second, late status to arrive before the total is checked.
        QTest::qWait(200);
        QCOMPARE(main.events().size(), 1);
    }

    void theConnectLogLineHidesTheUserPasswordAndQuery()
    {
        MainWindowEvents main;
        AppStream stream;
        // The server gets the full address, but the expected log line is built from the plain one.
        const QUrl address = withSecrets(m_radio.url(QStringLiteral("/private")));
        LogCapture log;
        QVERIFY(stream.ConnectURL(address.toString(), 0));
        QCOMPARE(log.linesStartingWith(kConnectLine),
                 QStringList {kConnectLine + m_radio.url(QStringLiteral("/private")).toString()});
    }

    void withoutAMainWindowTheEventsAreDropped()
    {
        // The constructor publishes its window, and the next line withdraws it. The recorder stays
        // on that window, so an event that still reached it would be seen.
        MainWindowEvents unpublished;
        setMainWindow(nullptr);
        AppStream stream;
        QVERIFY(stream.ConnectURL(m_radio.url().toString(), 0));
        stream.SendStatusEvent(QStringLiteral("Buffering..."));
        QTest::qWait(200);
        QVERIFY(stream.IsPlaying());
        QVERIFY(unpublished.events().isEmpty());
    }

    void aStatusIsSentOnTheGuiThreadAndPostedFromAnother()
    {
        MainWindowEvents main;
        AppStream stream;
        stream.SendStatusEvent(QStringLiteral("Connecting..."));
        // Already there without the event loop having run: on the GUI thread the status is
        // delivered inside the call.
        QCOMPARE(main.events().size(), 1);
        QScopedPointer<QThread> other(QThread::create([&stream] { stream.SendStatusEvent(QStringLiteral("Buffering...")); }));
        other->start();
        QVERIFY(other->wait(5000));
        // The other thread has ended, yet its status is still queued, because QThread::wait
        // handles no events. The QTRY below runs the loop and brings the count to 2.
        QCOMPARE(main.events().size(), 1);
        QTRY_COMPARE(main.events().size(), 2);
        for (const MainWindowEvents::Event& event : main.events())
            QVERIFY(event.onGuiThread);
        QCOMPARE(main.events().at(1).text, QStringLiteral("Buffering..."));
    }

    void aSecondWorkerStartWhileOneRunsStartsNothing()
    {
        AppStream stream;
        stream = stationPreset({m_silent.url(QStringLiteral("/once")).toString()});
        const int before = m_silent.requestCount();
        QSignalSpy finished(&stream, &AppStream::signal_ConnectFinished);
        stream.startWorkerThread();
        // With the request received and no answer given, the first connect is certain to be still
        // running when the second start comes.
        QVERIFY(m_silent.waitForRequests(before + 1));
        QVERIFY(stream.IsConnecting());
        stream.startWorkerThread();
        QVERIFY(stream.abortConnect());
        QVERIFY(finished.wait(20000));
        // A second worker would show up in this time as another finish signal or another request.
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_silent.requestCount(), before + 1);
        QVERIFY(!stream.IsConnecting());
    }

    void anAbortedConnectToASilentServerOpensNoChannel()
    {
        AppStream stream;
        // With no connect running there is nothing to abort, and the call says so with false.
        QVERIFY(!stream.abortConnect());
        stream.Reset();
        stream = stationPreset({m_silent.url(QStringLiteral("/abort")).toString()});
        const int before = m_silent.requestCount();
        QSignalSpy finished(&stream, &AppStream::signal_ConnectFinished);
        LogCapture log;
        stream.startWorkerThread();
        // Aborting before the request is out would test a connect that had not reached the server
        // yet.
        QVERIFY(m_silent.waitForRequests(before + 1));
        QVERIFY(stream.abortConnect());
        QVERIFY(finished.wait(20000));
        // The finish signal comes for an aborted connect too, so a missing channel is what tells
        // it from a success.
        QCOMPARE(stream.GetHChannel(), DWORD(0));
        QCOMPARE(log.linesStartingWith(QStringLiteral("CBass::AddLog Connection canceled")).size(), 1);
    }

    void anAddressListIsTriedLastToFirstWhenReversed()
    {
        AppStream stream;
        const QString tone = m_web.url(QStringLiteral("/tone.mp3")).toString();
        stream.AddPlaylistURL(tone);
        stream.AddPlaylistURL(m_web.url(QStringLiteral("/missing")).toString());
        // The list holds the tone first and the missing file second, so reversed order asks for
        // /missing, gets a 404 and goes on to the tone.
        stream.setTryUrlsReversed(true);
        m_web.clearRequests();
        QVERIFY(runWorker(stream).finished);
        QStringList targets;
        for (const TestSupport::HttpRequest& request : m_web.requests())
            targets << QString::fromLatin1(request.target);
        QVERIFY(targets.size() >= 2);
        QCOMPARE(targets.first(), QStringLiteral("/missing"));
        QCOMPARE(targets.last(), QStringLiteral("/tone.mp3"));
        // indexOf finds the first match, so this proves a single request for the tone. With the
        // targets /missing, /missing, /tone.mp3 it gives 2, which is size 3 minus 1; repeated
        // tries of /missing are allowed.
        QCOMPARE(targets.indexOf(QStringLiteral("/tone.mp3")), targets.size() - 1);
        QCOMPARE(stream.GetURL(), tone);
        QVERIFY(stream.GetHChannel() != 0);
    }

    void onlyATrackStreamThatIsCurrentIsUnmuted_data()
    {
        QTest::addColumn<bool>("track");
        QTest::addColumn<bool>("current");
        QTest::addColumn<float>("volume");
        // Being a track and being current are both needed for full volume; the other two rows each
        // lack one of them.
        QTest::newRow("current track") << true << true << 1.0f;
        QTest::newRow("track in the background") << true << false << 0.0f;
        QTest::newRow("current station") << false << true << 0.0f;
    }

    void onlyATrackStreamThatIsCurrentIsUnmuted()
    {
        QFETCH(bool, track);
        QFETCH(bool, current);
        QFETCH(float, volume);
        MainWindowEvents main;
        StreamManager& manager = main.window.streamManager();
        const QString address = m_radio.url(QStringLiteral("/track")).toString();
        // The manager creates the stream for the address and then offers it as the connecting one.
        // It becomes current, if at all, before the connect starts, since that state decides about
        // the unmuting.
        manager.getStream(address, false);
        AppStream* stream = manager.connectingStream();
        QVERIFY(stream);
        if (current)
            manager.setCurrentStream(stream);
        Preset preset = stationPreset({address});
        preset.setTrack(track);
        *stream = preset;
        const WorkerRun run = runWorker(*stream);
        QVERIFY(run.finished);
        // The unmuting is a slide and not a jump, so a slide must be seen exactly when the
        // expected volume is above 0. The end volume is read right after the finish, so the slide
        // has to be over by then.
        QCOMPARE(run.volumeSlid, volume > 0.0f);
        QCOMPARE(channelVolume(*stream), volume);
    }

    void aLastFMRadioAddressGoesToTheLastFMClientAlone()
    {
        AppStream stream;
        QSignalSpy lastFM(&stream, &AppStream::signal_LastFMConnect);
        QSignalSpy started(&stream, &AppStream::signal_Started);
        // Keeps the radio server's host and port and changes the scheme alone, so a connect made
        // by mistake would raise that server's request count.
        QUrl address = m_radio.url(QStringLiteral("/artist/Band/similarartists"));
        address.setScheme(QStringLiteral("lastfm"));
        const int before = m_radio.requestCount();
        LogCapture log;
        // True here means that the address was handed over by the signal; no channel is open, as
        // the checks below show.
        QVERIFY(stream.ConnectURL(address.toString(), 0));
        QCOMPARE(lastFM.count(), 1);
        QTest::qWait(300);
        QCOMPARE(m_radio.requestCount(), before);
        QCOMPARE(started.count(), 0);
        QCOMPARE(stream.GetHChannel(), DWORD(0));
        QVERIFY(log.linesStartingWith(kConnectLine).isEmpty());
    }

    void anAddressWithTheLastFMDomainIsConnectedByTheEngine()
    {
        MainWindowEvents main;
        AppStream stream;
        // The domain stands in the path, so isLastFMUrl matches although the scheme is still http.
        // The scheme, not the domain, sends an address to the Last.fm client.
        const QString address = m_radio.url(QStringLiteral("/") + kLastFMDomain + QStringLiteral("/listen")).toString();
        QVERIFY(isLastFMUrl(address));
        stream = stationPreset({address});
        QSignalSpy lastFM(&stream, &AppStream::signal_LastFMConnect);
        QVERIFY(stream.ConnectURL(address, 0));
        QCOMPARE(lastFM.count(), 0);
        QVERIFY(stream.IsPlaying());
        QVERIFY(stream.isLastFMStation());
        // Without a Last.fm radio address it stays an ordinary station.
        QCOMPARE(stream.GetStationConst().GetName(), QStringLiteral("Test Radio"));
        QTRY_COMPARE(main.count(EventStatusMess::kType), 1);
        QTest::qWait(200);
        QCOMPARE(main.count(EventStatusMess::kType), 1);
    }

    void aLastFMTrackNamesTheStationAfterItsRadioAddress()
    {
        MainWindowEvents main;
        // No login is stored: the sign-in dialog asks, and is cancelled.
        TestSupport::ModalBoxHelper dialogs;
        dialogs.onDialog(QStringLiteral("LastFM_LoginDlgClass"), [](QDialog* dialog) { dialog->reject(); });
        AppStream stream;
        const QString radio = QStringLiteral("lastfm://user/someone/personal");
        // The station starts out as "Test Radio", so the name checked below can only come from the
        // radio address.
        stream = stationPreset({radio});
        QVERIFY(stream.ConnectURL(radio, 0));
        // A leftover artist that the track's connect has to clear.
        stream.GetSong().SetArtist(QStringLiteral("Before"));
        // Recorded from here on, so the metadata event awaited below belongs to the track's
        // connect and not to the radio address before it.
        QList<uint> events;
        connect(&stream, &BASS::BassQt::sig_bassEvent, this, [&events](BASS::BassQt*, uint code, uint) {
            events << code;
        });
        // The Last.fm client connects the track's own address.
        QVERIFY(stream.ConnectURL(m_radio.url(QStringLiteral("/track.mp3")).toString(), 0));
        QCOMPARE(stream.GetStationConst().GetName(), radio);
        QVERIFY(stream.GetSong().GetArtist().isEmpty());
        QTRY_VERIFY(events.contains(BASS::WM_BASS_METADATA));
        QTRY_COMPARE(main.count(EventStatusMess::kType), 3);
        QStringList texts;
        for (const MainWindowEvents::Event& event : main.events())
            texts << event.text;
        // The three statuses cover both ConnectURL calls; an empty text is an event of its own and
        // counts.
        QCOMPARE(texts, QStringList({"Buffering...", "", ""}));
        QCOMPARE(channelVolume(stream), 0.0f);
    }

    void aLive365StationIsPolledOnlyAfterItsConnectSucceeded_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("connected") << true;
        QTest::newRow("connect failed") << false;
    }

    void aLive365StationIsPolledOnlyAfterItsConnectSucceeded()
    {
        QFETCH(bool, reachable);
        m_web.route(playlistTarget("ab12"), HttpRoute::text("<Playlist></Playlist>", "text/xml"));
        // Both parts matter: the domain marks the address as Live365, and the stationid value ab12
        // returns in the two polling targets.
        const QString path = QStringLiteral("/") + kLive365Domain + QStringLiteral("/play?stationid=ab12");
        // A closed loopback port refuses the connect without leaving the machine.
        const QUrl server = reachable ? m_radio.url(path)
                                      : QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                                                 .arg(TestSupport::closedLoopbackPort())
                                                 .arg(path));
        AppStream stream;
        // One attempt keeps the failing row short.
        stream.SetConnectAttempts(1);
        m_web.clearRequests();
        QCOMPARE(stream.ConnectURL(server.toString(), 0), reachable);
        if (reachable) {
            // The two requests may come in either order, so the targets are looked up and not
            // compared by position.
            QVERIFY(m_web.waitForRequests(2));
            QList<QByteArray> targets;
            for (const auto& request : m_web.requests())
                targets << request.target;
            QVERIFY(targets.contains(playlistTarget("ab12")));
            QVERIFY(targets.contains("/stations/ab12"));
        } else {
            // Time for a poll to show up if a failed connect had started one.
            QTest::qWait(500);
            QCOMPARE(m_web.requestCount(), 0);
        }
    }

private:
    IcyTestServer m_radio;
    IcyTestServer m_silent;
    // Serves the tone, the 404 and the Live365 replies. Its request list lasts across cases, so
    // those that read it clear it first.
    LocalHttpServer m_web;
};

VELMORA_TEST_MAIN(TestAppStreamConnect)
#include "test_appstream_connect.moc"
