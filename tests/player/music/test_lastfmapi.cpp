/*
 * Runs LastFMApi against a local radio server: tuning a station, signing in again when the session
 * is gone, walking the song slots and resolving a track's stream address. A known radio session is
 * put into the global before each test, so most tests can start without a sign-in. Tuning is
 * asynchronous and is followed through the parser's tracksReady signal or isBusy, after which the
 * slots and the recorded requests are checked. openStream, in contrast, gives its result as the
 * return value.
 */
#include "player/music/lastfmapi.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

using TestSupport::HttpRoute;
using TestSupport::LastFMRadioServer;
using TestSupport::ModalBoxHelper;

namespace {

const QString kStation = QStringLiteral("lastfm://artist/Band/similarartists");

// Titles count from 1 while slots count from 0, so slot 0 receives "Song 1".
QList<LastFMRadioServer::Track> tracks(int count)
{
    QList<LastFMRadioServer::Track> list;
    for (int n = 1; n <= count; ++n)
        list << LastFMRadioServer::Track {"Band", "Song " + QByteArray::number(n), "http://127.0.0.1/audio", 0};
    return list;
}

} // namespace

class TestLastFMApi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_radio.startService());
        // Both service addresses lead to the same server, which tells the requests apart by path.
        LastFMParser::setServiceUrls(m_radio.url().toString(), m_radio.url().toString());
    }

    void init()
    {
        m_radio.serveDefaults();
        m_radio.clearRequests();
        // Tests clear or replace this global, so it is set anew each time.
        g_sRadioSession = QString::fromLatin1(LastFMRadioServer::kRadioSession);
    }

    void tuningSendsTheStationAddressWithTheSession()
    {
        LastFMApi api;
        // The spy has to exist before tune is called, or an early signal would be missed.
        QSignalSpy ready(&api.parser(), &LastFMParser::signal_tracksReady);
        api.tune(kStation);
        QVERIFY(ready.wait(5000));
        const auto adjust = m_radio.requestsTo("/radio/adjust.php");
        QCOMPARE(adjust.size(), 1);
        // The station address is sent as it is, with its colon and slashes not percent-encoded.
        QCOMPARE(adjust.first().query(),
                 "session=" + LastFMRadioServer::kRadioSession + "&url=lastfm://artist/Band/similarartists");
    }

    void withoutARadioSessionTuningSignsInWithTheLastPair()
    {
        g_sRadioSession.clear();
        LastFMApi api;
        api.Login(QStringLiteral("listener"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        QTRY_VERIFY(!api.isBusy() && api.isSignedIn());
        // Clearing the session after a finished sign-in leaves the api with only the remembered
        // name and hash, which tune must then use.
        g_sRadioSession.clear();
        // Drops the requests of the first sign-in, so that the handshake seen below can only come
        // from tune.
        m_radio.clearRequests();
        api.tune(kStation);
        QVERIFY(m_radio.waitForRequests(1));
        QCOMPARE(m_radio.lastRequest().path(), QByteArray("/radio/handshake.php"));
        QTRY_VERIFY(!api.isBusy());
        // The sign-in does not go on to tune the station by itself.
        QVERIFY(m_radio.requestsTo("/radio/adjust.php").isEmpty());
    }

    void theSlotsAreWalkedAndTheLastLoadedTrackFetchesTheNextPlaylist()
    {
        m_radio.setTracks(tracks(4));
        LastFMApi api;
        QSignalSpy ready(&api.parser(), &LastFMParser::signal_tracksReady);
        api.tune(kStation);
        QVERIFY(ready.wait(5000));
        QCOMPARE(api.loadedCount(), 4);
        QCOMPARE(api.indexOf(nullptr), -1);
        BASS::Song stranger;
        QVERIFY(!api.setCurrentSong(&stranger));
        QCOMPARE(api.nextSong(), api.slot(0));
        QCOMPARE(api.nextSong(), api.slot(1));
        BASS::Songs remaining(false);
        api.remainingSongs(remaining);
        // Two calls of nextSong made slot 1 current, which leaves slots 2 and 3 of the four
        // loaded.
        QCOMPARE(remaining.count(), 2);
        QCOMPARE(remaining.at(0), api.slot(2));
        // Slot 3 holds the last of the four loaded tracks, though not the last slot there is.
        // Making it current is enough to start the next fetch, so the api is busy at once.
        QVERIFY(api.setCurrentSong(api.slot(3)));
        QVERIFY(api.isBusy());
        QVERIFY(ready.wait(5000));
        QCOMPARE(m_radio.requestsTo("/radio/adjust.php").size(), 2);
        // The new playlist restarts the walk at the first slot.
        QCOMPARE(api.nextSong(), api.slot(0));
    }

    void afterTheLastSlotThereIsNoNextSong()
    {
        LastFMApi api;
        // Filling the slots directly lets the walk reach the end without any playlist request.
        for (int slot = 0; slot < LastFMApi::kSongSlots; ++slot)
            api.slot(slot)->SetTitle(QStringLiteral("Song"));
        for (int slot = 0; slot < LastFMApi::kSongSlots; ++slot)
            QCOMPARE(api.nextSong(), api.slot(slot));
        QVERIFY(!api.nextSong());
    }

    void theTrackAddressIsTheRedirectOfThePathAlone()
    {
        HttpRoute redirect = HttpRoute::withStatus(302);
        // The address is only compared, not fetched: openStream must return the redirect's target
        // instead of following it.
        redirect.redirectTo = "http://127.0.0.1:1/audio/song.mp3";
        m_radio.route("/track/7", redirect);
        LastFMApi api;
        const QString address = api.openStream(m_radio.url(QStringLiteral("/track/7?auth=secret")).toString());
        QCOMPARE(address, QStringLiteral("http://127.0.0.1:1/audio/song.mp3"));
        const TestSupport::HttpRequest request = m_radio.lastRequest();
        // The query "?auth=secret" is cut off before the request is sent.
        QCOMPARE(request.target, QByteArray("/track/7"));
        QCOMPARE(request.header("User-Agent"), QByteArray("Last.fm Client 1.5.2.38918 (Windows)"));
        QCOMPARE(request.header("Cookie"), "Session=" + LastFMRadioServer::kRadioSession);
        QCOMPARE(request.header("Host"), QStringLiteral("127.0.0.1:%1").arg(m_radio.port()).toLatin1());
    }

    void aTrackServerThatAnswersWithoutRedirectGivesNoAddress()
    {
        LastFMApi api;
        QVERIFY(api.openStream(m_radio.url(QStringLiteral("/track/99")).toString()).isEmpty());
    }

    void anUnreachableTrackServerIsReportedAndGivesNoAddress()
    {
        ModalBoxHelper boxes;
        LastFMApi api;
        const quint16 port = TestSupport::closedLoopbackPort();
        QVERIFY(api.openStream(QStringLiteral("http://127.0.0.1:%1/track/1").arg(port)).isEmpty());
        // Polled, because the box may be recorded after openStream has returned. The message names
        // the host without its port.
        QTRY_COMPARE(boxes.texts(), QStringList {"Failed to connect to 127.0.0.1"});
    }

private:
    LastFMRadioServer m_radio;
};

VELMORA_TEST_MAIN(TestLastFMApi)
#include "test_lastfmapi.moc"
