/*
 * Plays the Last.fm radio path of AppStream end to end against two local servers: m_service
 * answers the handshake, the playlist and the track locations, and m_audio streams the songs those
 * locations redirect to. Both servers live for the whole run, so init sets the tracks and clears
 * the request log before each test. A test usually tunes in through play(), asks for the next
 * track, and judges the outcome by the stream's state, the main window's events and the requests
 * the service logged. Tests that act in the middle of a track change put their own handler on one
 * track's route, which holds the answer back or measures when it was asked for.
 */
#include "bassqt/digesthelpers.h"
#include "player/music/lastfmparser.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "tests/bassqt/playedsound.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/companionserver.h"
#include "tests/support/icytestserver.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSharedPointer>
#include <QTemporaryDir>

#include <atomic>

using namespace StreamTesting;

using TestSupport::CompanionServer;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LastFMRadioServer;
using TestSupport::ModalBoxHelper;

namespace {

// Serves as the address to connect to and also as the name the station is expected to carry after
// tuning, although the preset is created as "Band Radio".
const QString kStation = QStringLiteral("lastfm://artist/Band/similarartists");

// Keeps the order of arrival, repeats and empty texts included, so that a test can compare the
// whole sequence and not just look for a text in it.
QStringList statusTexts(const MainWindowEvents& main)
{
    QStringList texts;
    for (const MainWindowEvents::Event& event : main.events()) {
        if (event.type == EventStatusMess::kType)
            texts << event.text;
    }
    return texts;
}

} // namespace

class TestAppStreamLastFM : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(openAudioLibrary());
        QVERIFY(startRadio(m_audio));
        QVERIFY(m_service.startService());
        // Both addresses the parser takes are the same server, so the handshake, the playlist and
        // the track requests end up in one request log.
        LastFMParser::setServiceUrls(m_service.url().toString(), m_service.url().toString());
        // parserErrorsAreHandled checks the handshake against this login: the name goes out as it
        // is, the password as its MD5 hex digest.
        AppSettings::instance().SetLastFMLogin(QStringLiteral("listener"), QStringLiteral("secret password"));
        QVERIFY(m_folder.isValid());
        AppSettings::instance().SetMusicRecordingsFolder(m_folder.path());
    }
    void cleanupTestCase() { BASS::CBass::Free(); }

    // The tests replace tracks and routes on the shared service, so each one starts by setting
    // them again. The log is cleared last, which lets a test count its own requests from zero.
    void init()
    {
        m_service.serveDefaults();
        m_service.setTracks({track(1), track(2), track(3)});
        m_service.clearRequests();
    }

    void aRadioStationSignsInTunesAndPlaysItsFirstTrack()
    {
        MainWindowEvents main;
        AppStream stream;
        QList<uint> events;
        connect(&stream, &BASS::BassQt::sig_bassEvent, this, [&events](BASS::BassQt*, uint code, uint) {
            events << code;
        });
        play(stream);
        // The texts arrive while the event loop runs, so the count is waited for first; the list
        // is then compared as a whole, which shows the actual texts on a mismatch.
        QTRY_COMPARE(statusTexts(main).size(), 10);
        QCOMPARE(statusTexts(main), QStringList({"Logging in...", "Verifying...", "Refreshing playlist...",
                                                 "Refreshing playlist...", "Band Radio", "Connecting...",
                                                 "Connecting...", "Buffering...", "", ""}));
        QCOMPARE(m_service.requestsTo("/radio/handshake.php").first().query().contains("version=1.5.2.38918"), true);
        // The track plays from where the service's redirect pointed.
        QCOMPARE(stream.GetURL(), audioUrl(1));
        QCOMPARE(stream.GetSong().GetArtist(), QStringLiteral("Band"));
        QCOMPARE(stream.GetSong().GetTitle(), QStringLiteral("Song 1"));
        QCOMPARE(stream.lastFMTrack().GetURL(), audioUrl(1));
        QVERIFY(events.contains(BASS::WM_BASS_METADATA));
        QCOMPARE(stream.GetStationConst().GetName(), kStation);
        QVERIFY(stream.lastFMTimer().isActive());
        QCOMPARE(stream.lastFMTimer().interval(), 30000);
        // Called directly instead of waiting out the 30 seconds of the timer. The slot drops the
        // stored track and stops the timer, so the same track is not handled a second time.
        stream.slot_LastFMScrobble();
        QVERIFY(stream.lastFMTrack().IsEmpty());
        QVERIFY(!stream.lastFMTimer().isActive());
        stream.stopStream(false);
    }

    void anEmptyPlaylistIsReportedAndStopsTheStream()
    {
        m_service.setTracks({});
        MainWindowEvents main;
        // Has to exist before the connect, so that it is there to catch the box when it opens.
        ModalBoxHelper boxes;
        AppStream stream;
        stream = stationPreset({kStation}, QStringLiteral("Band Radio"));
        QVERIFY(stream.ConnectURL(kStation, 0));
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts(), QStringList {"No songs found in the current playlist."}, 10000);
        QCOMPARE(stream.GetHChannel(), DWORD(0));
        QVERIFY(!stream.lastFM().isBusy());
        // With no track in the playlist there is no location to ask for, not even the first.
        QVERIFY(m_service.requestsTo("/track/1").isEmpty());
    }

    // A track without an audio address cannot be played. Tuning tries the first and the second
    // track and then gives up, but the place in the playlist is kept: the later
    // playNextLastFMTrack() goes on with /track/3. The locations are numbered by the place in the
    // list, which is why three copies of track 1 are asked for under three different numbers.
    void twoFailingTracksEndTheTryWithoutAThird()
    {
        LastFMRadioServer::Track broken = track(1);
        broken.audioUrl.clear();
        m_service.setTracks({broken, broken, broken});
        MainWindowEvents main;
        AppStream stream;
        stream = stationPreset({kStation}, QStringLiteral("Band Radio"));
        QVERIFY(stream.ConnectURL(kStation, 0));
        QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsTo("/track/2").size(), 1, 10000);
        // A request that must not come cannot be waited for, so it gets 300 ms in which to show
        // up.
        QTest::qWait(300);
        QVERIFY(m_service.requestsTo("/track/3").isEmpty());
        QCOMPARE(stream.GetHChannel(), DWORD(0));
        // The same from the main window's call, the connect on the worker.
        QVERIFY(stream.playNextLastFMTrack());
        QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsTo("/track/3").size(), 1, 10000);
        // The request is logged before the worker has dealt with its answer, so the end of the
        // connect is waited for separately.
        QTRY_VERIFY_WITH_TIMEOUT(!stream.IsConnecting(), 10000);
        QCOMPARE(stream.GetHChannel(), DWORD(0));
    }

    // The location's redirect and the connect run on the worker: the call
    // returns while the service has not answered yet.
    void aTrackConnectsWithoutHoldingTheCaller()
    {
        MainWindowEvents main;
        AppStream stream;
        play(stream);
        const QSharedPointer<QSemaphore> answer = holdTrack(2);
        QVERIFY(stream.playNextLastFMTrack());
        // Once the request is logged the worker is known to be waiting for the held answer, so the
        // two checks that follow do not race with it.
        QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsTo("/track/2").size(), 1, 10000);
        QVERIFY(stream.IsConnecting());
        // The stream keeps the address of the old track until the redirect has told it the new
        // one.
        QCOMPARE(stream.GetURL(), audioUrl(1));
        answer->release();
        QTRY_VERIFY_WITH_TIMEOUT(stream.GetURL() == audioUrl(2) && stream.IsPlaying(), 10000);
        QCOMPARE(stream.lastFMTrack().GetURL(), audioUrl(2));
        // The timer may start later than the playing does, so it gets a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(stream.lastFMTimer().isActive(), 30000);
        stream.stopStream(false);
    }

    // A stop while the track connects ends the connect: nothing plays and
    // no other track is tried.
    void aStopWhileATrackConnectsEndsIt()
    {
        MainWindowEvents main;
        AppStream stream;
        play(stream);
        const QSharedPointer<QSemaphore> answer = holdTrack(2);
        QVERIFY(stream.playNextLastFMTrack());
        QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsTo("/track/2").size(), 1, 10000);
        stream.stopStream(false);
        // Released only after the stop, so the worker receives a perfectly good redirect for a
        // stream that has been stopped meanwhile and must not act on it.
        answer->release();
        QTRY_VERIFY_WITH_TIMEOUT(!stream.IsConnecting(), 10000);
        QCOMPARE(stream.GetHChannel(), DWORD(0));
        QVERIFY(m_service.requestsTo("/track/3").isEmpty());
    }

    void theNextTrackFadesThePlayingOneOutBeforeItIsAskedFor()
    {
        MainWindowEvents main;
        AppStream stream;
        play(stream);
        QElapsedTimer clock;
        // Handlers run on a thread other than the test's, as holdTrack() relies on too, hence the
        // atomics. -1 means not asked yet, since 0 is a time the clock can give.
        std::atomic<qint64> askedAfter {-1};
        std::atomic<bool> silentWhenAsked {false};
        HttpRoute next;
        next.handler = [&](const TestSupport::HttpRequest&) {
            askedAfter = clock.elapsed();
            // Read at the moment the request arrives: a volume of exactly 0 shows that the fade
            // had reached its end and was not merely under way.
            silentWhenAsked = channelVolume(stream) == 0.0f;
            HttpRoute redirect = HttpRoute::withStatus(302);
            redirect.redirectTo = audioUrl(2).toLatin1();
            return redirect;
        };
        m_service.route("/track/2", next);
        // Starting from full volume gives the fade its whole way to go; the clock starts right
        // before the call, so askedAfter includes the fade.
        stream.ChannelSetAttribute(BASS_ATTRIB_VOL, 1.0f);
        clock.start();
        QVERIFY(stream.playNextLastFMTrack());
        // The fade runs without holding the GUI thread.
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(askedAfter < 0);
        QTRY_VERIFY_WITH_TIMEOUT(askedAfter >= 0, 10000);
        // The fade takes at least a second, and the location is asked for only after it.
        QVERIFY2(askedAfter >= 1000, qPrintable(QString::number(askedAfter)));
        QVERIFY(silentWhenAsked);
        QTRY_COMPARE_WITH_TIMEOUT(stream.GetURL(), audioUrl(2), 10000);
        stream.stopStream(false);
    }

    // A stop during the fade-out ends the change: no next track is asked for.
    void aStopDuringTheFadeOutAsksForNoTrack()
    {
        MainWindowEvents main;
        AppStream stream;
        play(stream);
        // Taken as the baseline, so that the later check is about requests made after the stop.
        const int asked = m_service.requestsTo("/track/2").size();
        QVERIFY(stream.playNextLastFMTrack());
        stream.stopStream(false);
        QCOMPARE(stream.GetHChannel(), DWORD(0));
        // Longer than the second that the fade is known to take at least, so a change that
        // outlived the stop would have sent its request by now.
        QTest::qWait(1500);
        QCOMPARE(m_service.requestsTo("/track/2").size(), asked);
        QCOMPARE(stream.GetHChannel(), DWORD(0));
    }

    void parserErrorsAreHandled_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("boxes");
        // This column and the next hold expected counts: how often signal_LastFMCanceled is
        // emitted and how many handshakes the service sees.
        QTest::addColumn<int>("canceled");
        QTest::addColumn<int>("handshakes");
        QTest::newRow("tuning failed") << int(LastFMParser::ErrorConnectFailed) << QStringList {"Connect Failed"} << 0
                                       << 0;
        QTest::newRow("sign-in cancelled") << int(LastFMParser::ErrorLoginCancelled) << QStringList() << 1 << 0;
        QTest::newRow("session gone: signs in again") << int(LastFMParser::ErrorBadSession) << QStringList() << 0
                                                      << 1;
        // A code without handling of its own, here 9, is passed over: no box, no signal and no new
        // sign-in.
        QTest::newRow("unknown") << 9 << QStringList() << 0 << 0;
    }

    void parserErrorsAreHandled()
    {
        QFETCH(int, error);
        QFETCH(QStringList, boxes);
        QFETCH(int, canceled);
        QFETCH(int, handshakes);
        ModalBoxHelper shown;
        AppStream stream;
        QSignalSpy cancel(&stream, &AppStream::signal_LastFMCanceled);
        // This stream has not connected and init has cleared the log, so a handshake counted below
        // comes from the handling of the error itself.
        stream.slot_LastFMParserError(LastFMParser::Errors(error));
        QTRY_COMPARE(shown.texts(), boxes);
        QCOMPARE(cancel.count(), canceled);
        if (canceled)
            QCOMPARE(cancel.first().first().value<AppStream*>(), &stream);
        // Rows that expect no handshake cannot wait for one, so each row gets the same 200 ms
        // before the count is read.
        QTest::qWait(200);
        const auto sent = m_service.requestsTo("/radio/handshake.php");
        QCOMPARE(sent.size(), handshakes);
        if (handshakes)
            QVERIFY(sent.first().query().contains("&username=listener&passwordmd5=" + md5HexUtf8("secret password").toLatin1()));
    }

    void aRecordedStationRecordsTheNextTrackUnlessStoppingAfterTheSong_data()
    {
        QTest::addColumn<bool>("stopAfterSong");
        QTest::newRow("the chain goes on") << false;
        QTest::newRow("stop after this song") << true;
    }

    void aRecordedStationRecordsTheNextTrackUnlessStoppingAfterTheSong()
    {
        QFETCH(bool, stopAfterSong);
        MainWindowEvents main;
        AppStream stream;
        play(stream);
        QVERIFY(stream.StartRecording(QStringLiteral("/ignored"), 1));
        stream.setStopRecordingAfterSong(stopAfterSong);
        // Clears the events that came up to here, so that only a request made by the change of
        // track is counted.
        main.clear();
        QVERIFY(stream.playNextLastFMTrack());
        QTRY_VERIFY_WITH_TIMEOUT(stream.GetURL() == audioUrl(2) && stream.IsPlaying(), 10000);
        QTest::qWait(300);
        // The next track plays in both rows; stopping after the song only withholds the request to
        // record again.
        QCOMPARE(main.count(EventStartRecording::kType), stopAfterSong ? 0 : 1);
        stream.stopStream(false);
    }

    // Each track's file is finished when the next connects, the last at the
    // stop. The tracks recorded whole are tagged as the track they hold; the
    // cut-off first and last pieces, small for an MP3 stream, are dropped.
    void eachFinishedTrackOfARecordedChainGetsItsTagJob()
    {
        AppSettings::instance().SetCleanUpSmallRecordingsSecs(20);
        AppSettings::instance().SetSaveAudioTags(true);
        m_service.setTracks({track(1), track(2), track(3), track(4)});
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        AppStream stream;
        play(stream);
        QStringList files;
        // Traced through: in round 2 no request has come yet and track 1 is recorded; round 3
        // waits for one request and records track 2; round 4 waits for two and records track 3.
        // After the loop the third request leads to the recording of track 4, so files ends up
        // with four paths.
        for (int next = 2; next <= 4; ++next) {
            // The window's answer to the chain's request, after the first.
            QTRY_COMPARE_WITH_TIMEOUT(main.count(EventStartRecording::kType), next - 2, 30000);
            QVERIFY(stream.StartRecording(QStringLiteral("/ignored"), 1));
            files << QDir::toNativeSeparators(stream.GetOutputFilePath());
            QVERIFY(stream.playNextLastFMTrack());
            QTRY_VERIFY_WITH_TIMEOUT(stream.IsPlaying(), 15000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(main.count(EventStartRecording::kType), 3, 30000);
        QVERIFY(stream.StartRecording(QStringLiteral("/ignored"), 1));
        files << QDir::toNativeSeparators(stream.GetOutputFilePath());
        QVERIFY(waitForPlayed(stream, 0.5));
        stream.StopRecording();
        // The slot is called on every poll because a job leaves only when it runs. The comma
        // expression yields the count's result.
        QTRY_VERIFY_WITH_TIMEOUT((stream.slot_SaveTags(), tagJobs(tagWriter).size() == 2), 8000);
        QTest::qWait(300);
        const QList<QVariantMap> jobs = tagJobs(tagWriter);
        QCOMPARE(jobs.size(), 2);
        // The jobs come in the order the files were finished: job 0 belongs to files[1] and "Song
        // 2", job 1 to files[2] and "Song 3".
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(jobs.at(i).value("File").toString(), files.at(i + 1));
            QCOMPARE(jobs.at(i).value("SongTitle").toString(), QStringLiteral("Song %1").arg(i + 2));
            QVERIFY(QFile::exists(files.at(i + 1)));
        }
        QVERIFY(!QFile::exists(files.first()));
        QVERIFY(!QFile::exists(files.last()));
        stream.stopStream(false);
    }

private:
    // Track n's location answers once the test releases the semaphore.
    QSharedPointer<QSemaphore> holdTrack(int n)
    {
        const auto answer = QSharedPointer<QSemaphore>::create();
        HttpRoute held;
        // Captures by value, since the route stays on the service after the calling test has
        // returned. The shared pointer keeps the semaphore alive for a request that comes late.
        held.handler = [answer, to = audioUrl(n).toLatin1()](const TestSupport::HttpRequest&) {
            // Gives up after ten seconds and answers anyway, so a test that fails before its
            // release does not block the server for good. Each request takes one permit, so a
            // second request for the same track would wait again.
            answer->tryAcquire(1, 10000);
            HttpRoute redirect = HttpRoute::withStatus(302);
            redirect.redirectTo = to;
            return redirect;
        };
        m_service.route("/track/" + QByteArray::number(n), held);
        return answer;
    }

    // Used both for what the service redirects to and for what the tests expect from GetURL(), so
    // the two cannot drift apart.
    QString audioUrl(int n) const { return m_audio.url(QStringLiteral("/song%1.mp3").arg(n)).toString(); }

    LastFMRadioServer::Track track(int n) const
    {
        return {"Band", "Song " + QByteArray::number(n), audioUrl(n).toLatin1(), 180000};
    }

    void play(AppStream& stream)
    {
        stream = stationPreset({kStation}, QStringLiteral("Band Radio"));
        QVERIFY(stream.ConnectURL(kStation, 0));
        // Waits for the timer as well as for the sound, so that a test starts from a track that is
        // fully set up.
        QTRY_VERIFY_WITH_TIMEOUT(stream.IsPlaying() && stream.lastFMTimer().isActive(), 15000);
    }

    IcyTestServer m_audio;
    LastFMRadioServer m_service;
    QTemporaryDir m_folder;
};

VELMORA_TEST_MAIN(TestAppStreamLastFM)
#include "test_appstream_lastfm.moc"
