/*
 * Checks that AppStream shows songs which come from outside the stream. One local web server
 * stands in for the Live365 pages, the track search and the audio files, and initTestCase points
 * the settings and the search service at it before a test makes a stream. The Live365 tests
 * connect to an address that carries a station id, then wait for signals from live365() and look
 * at the song or station name. The track tests put a single track in the stream's list, set their
 * own search reply and call connectTrackFile directly.
 */
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>

using namespace StreamTesting;

using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

// The Live365 name stands in the path because the host is the local server's own address.
const QByteArray kLive365Tone = "/live365.com/tone.mp3";
const QByteArray kTrackFile = "/files/tune.mp3";

// Keeps the texts in the order in which the events came, so a test can check the first one or the
// whole sequence.
QStringList trackStatusTexts(const MainWindowEvents& main)
{
    QStringList texts;
    for (const MainWindowEvents::Event& event : main.events())
        texts << event.text;
    return texts;
}

// Takes JSON objects that are already written out and joined by commas. An empty argument gives
// {"response":[]}, the reply of a search that found nothing.
QByteArray searchReply(const QByteArray& files)
{
    return "{\"response\":[" + files + "]}";
}

} // namespace

// Songs that do not come from the stream itself: Live365's song on the
// air and the tracks of a list, each played from a file the search found.
class TestAppStreamTracks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt must know the type before a queued signal or call can carry it, so this comes ahead
        // of the first stream.
        qRegisterMetaType<BASS::CMetaData>();
        QVERIFY(openAudioLibrary());
        QVERIFY(m_web.start());
        m_web.route(kLive365Tone, HttpRoute::text(MediaFixtures::contents(MediaFixtures::Mp3), "audio/mpeg"));
        // The handle here is the stationid=ab12 which the tests append to the stream address, so
        // the two have to change together. The single entry is the source of "Band" and "On Air"
        // in the checks.
        m_web.route("/pls/front?handler=playlist&cmd=view&viewType=xml&handle=ab12",
                    HttpRoute::text("<Live365><Refresh>30</Refresh><Playlist><PlaylistEntry><Artist>Band</Artist>"
                                    "<Title>On Air</Title><Seconds>200</Seconds><visualURL>noimage</visualURL>"
                                    "</PlaylistEntry></Playlist></Live365>",
                                    "text/xml"));
        m_web.route("/stations/ab12", HttpRoute::text("<html><head><title>Live365 - Harbour Jazz</title></head></html>",
                                                      "text/html"));
        m_web.route(kTrackFile, HttpRoute::text(MediaFixtures::contents(MediaFixtures::Mp3), "audio/mpeg"));
        // Both settings are shared by the whole program, not held by one stream, so setting them
        // once here serves each test.
        AppSettings::instance().SetLive365SiteUrl(m_web.url().toString());
        LastFMTracks::setTrackSearchService(m_web.url().toString(), {QStringLiteral("1:2:secret")});
    }
    void cleanupTestCase() { BASS::CBass::Free(); }

    void live365sSongReachesTheWindowHalfASecondLater_data()
    {
        QTest::addColumn<bool>("stopMeanwhile");
        QTest::newRow("still playing") << false;
        QTest::newRow("stopped meanwhile") << true;
    }

    // Measures the gap between two signals: the timer starts when live365() delivers the song, and
    // the metadata event that shows it reads the timer. A value of -1 means the song was never
    // shown.
    void live365sSongReachesTheWindowHalfASecondLater()
    {
        QFETCH(bool, stopMeanwhile);
        AppStream stream;
        QElapsedTimer delivered;
        qint64 shownAfter = -1;
        connect(&stream.live365(), &Live365MetaData::signal_updateMetaData, this, [&] {
            delivered.start();
            // Stopping inside the delivery signal puts the stop between the song's arrival and the
            // moment it is due to be shown.
            if (stopMeanwhile)
                stream.stopStream(false);
        });
        // The timer is invalid until the delivery starts it, so metadata events that come earlier
        // are not counted.
        connect(&stream, &BASS::BassQt::sig_bassEvent, this, [&](BASS::BassQt*, uint code, uint) {
            if (code == BASS::WM_BASS_METADATA && delivered.isValid())
                shownAfter = delivered.elapsed();
        });
        QVERIFY(stream.ConnectURL(m_web.url(QString::fromLatin1(kLive365Tone) + "?stationid=ab12").toString(), 0));
        QTRY_VERIFY(delivered.isValid());
        if (stopMeanwhile) {
            // Past the half second after which the song would have come.
            QTest::qWait(1000);
            QCOMPARE(shownAfter, qint64(-1));
            QVERIFY(stream.GetSong().IsEmpty());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(shownAfter >= 0, 10000);
        // The bound lies 50 ms below the half second, so a timer that fires slightly early still
        // passes, while a song shown at once, near 0 ms, fails.
        QVERIFY2(shownAfter >= 450, qPrintable(QString::number(shownAfter)));
        QCOMPARE(stream.GetSong().GetArtist(), QStringLiteral("Band"));
        QCOMPARE(stream.GetSong().GetTitle(), QStringLiteral("On Air"));
        stream.stopStream(false);
    }

    // The stream's title would otherwise be read again over the song.
    void aLive365StreamWithTitlesOfItsOwnShowsThePlacedSong()
    {
        IcyTestServer radio;
        QVERIFY(startRadio(radio));
        // This title differs from Live365's in both artist and title, so the checks below can tell
        // which of the two sources is shown.
        radio.setTitle("Other - Stream Song");
        AppStream stream;
        bool delivered = false;
        connect(&stream.live365(), &Live365MetaData::signal_updateMetaData, this, [&] { delivered = true; });
        QVERIFY(stream.ConnectURL(radio.url(QString::fromLatin1(kLive365Tone) + "?stationid=ab12").toString(), 0));
        QTRY_VERIFY_WITH_TIMEOUT(delivered, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(stream.GetSong().GetTitle(), QStringLiteral("On Air"), 30000);
        QCOMPARE(stream.GetSong().GetArtist(), QStringLiteral("Band"));
        stream.stopStream(false);
    }

    // Live365's page names the station: a station known only by its
    // address takes that name, a named one keeps its own.
    void live365NamesAStationKnownOnlyByItsAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nameless") << "" << "Harbour Jazz";
        QTest::newRow("named by its address") << "ADDRESS" << "Harbour Jazz";
        QTest::newRow("named") << "My Jazz" << "My Jazz";
    }

    void live365NamesAStationKnownOnlyByItsAddress()
    {
        QFETCH(QString, name);
        const QString url = m_web.url(QString::fromLatin1(kLive365Tone) + "?stationid=ab12").toString();
        AppStream stream;
        // ADDRESS is a placeholder for the stream's address; the other names do not contain it and
        // pass through unchanged. The name is set before connecting so that it is in place when
        // the page arrives.
        stream.GetStation().SetName(name.replace(QStringLiteral("ADDRESS"), url));
        bool named = false;
        connect(&stream.live365(), &Live365MetaData::signal_updateStation, this, [&named] { named = true; });
        QVERIFY(stream.ConnectURL(url, 0));
        // The row that keeps its name waits for the signal too; without that wait the check could
        // pass before the page was handled.
        QTRY_VERIFY_WITH_TIMEOUT(named, 10000);
        QTEST(stream.GetStation().GetName(), "shown");
        stream.stopStream(false);
    }

    void aTrackOfTheListPlaysTheFileTheSearchFound()
    {
        const QByteArray file = m_web.url(QString::fromLatin1(kTrackFile)).toEncoded();
        // The result that does not match comes first, so a search that simply took the first entry
        // would connect to "x" instead of the file.
        m_web.route("/api.php", HttpRoute::text(searchReply("{\"artist\":\"Other\",\"title\":\"Thing\",\"url\":\"x\"},"
                                                            "{\"artist\":\"Band\",\"title\":\"Tune\",\"url\":\"" + file
                                                            + "\"}")));
        MainWindowEvents main;
        AppStream stream;
        fillList(stream);
        // Clears what was asked before, so that the first request in the list is the search and
        // not an older one.
        m_web.clearRequests();
        // The checks that follow do not wait, so the search must be finished and the address and
        // song set by the time this call returns.
        QVERIFY(stream.connectTrackFile(stream.trackList().trackAt(0)));
        QCOMPARE(trackStatusTexts(main).first(), QStringLiteral("Downloading..."));
        QCOMPARE(stream.GetURL(), QString::fromLatin1(file));
        QCOMPARE(stream.GetSong().GetArtist(), QStringLiteral("Band"));
        QCOMPARE(stream.GetSong().GetTitle(), QStringLiteral("Tune"));
        QVERIFY(stream.hasTrackList());
        const TestSupport::HttpRequest search = m_web.requests().first();
        QCOMPARE(search.path(), QByteArray("/api.php"));
        // Only the end of the query is compared: artist, blank and title, with the blank sent as
        // %20. The q parameter therefore has to stay last.
        QVERIFY(search.query().endsWith("&q=Band%20Tune"));
        stream.stopStream(false);
    }

    void aTrackWithoutFilesIsReportedAndNotConnected()
    {
        m_web.route("/api.php", HttpRoute::text(searchReply("")));
        MainWindowEvents main;
        AppStream stream;
        fillList(stream);
        QVERIFY(!stream.connectTrackFile(stream.trackList().trackAt(0)));
        // The whole sequence is compared, so an additional status text would fail here as well.
        // The channel of 0 then shows that nothing was opened.
        QCOMPARE(trackStatusTexts(main), QStringList({"Downloading...", "Failed to find track!"}));
        QCOMPARE(stream.GetHChannel(), DWORD(0));
        QVERIFY(!stream.connectTrackFile(nullptr));
    }

private:
    static void fillList(AppStream& stream)
    {
        BASS::TrackInfo tune;
        tune.SetArtist(QStringLiteral("Band"));
        tune.SetTitle(QStringLiteral("Tune"));
        // The track is a local variable that ends with this function, while the tests read the
        // list afterwards, so the list must not depend on this pointer later.
        stream.trackList().fillFromTracks({{1, &tune}}, 0);
    }

    LocalHttpServer m_web;
};

VELMORA_TEST_MAIN(TestAppStreamTracks)
#include "test_appstream_tracks.moc"
