/*
 * Checks how a Live365 station is polled for its current song, partly by feeding text straight to
 * the parsers and partly over HTTP against a local server. The parser tests call parsePlaylist()
 * or parseStationPage() and read the outcome from signal spies. The network tests start with
 * setStationUrl(), which leads to a playlist request and a station page request; the Refresh value
 * of a playlist reply then decides whether another playlist request follows. initTestCase() must
 * come first, because it points the site address in AppSettings at the server the tests share.
 */
#include "player/services/live365metadata.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// The polling test compares this with the recorded request as a string, so the order and spelling
// of the parameters count.
QByteArray playlistTarget(const QByteArray& handle)
{
    return "/pls/front?handler=playlist&cmd=view&viewType=xml&handle=" + handle;
}

QByteArray pageTarget(const QByteArray& handle)
{
    return "/stations/" + handle;
}

// Counts the playlist requests instead of sending them.
class CountingPoller : public Live365MetaData
{
public:
    CountingPoller()
        : Live365MetaData(nullptr)
    {
    }
    // slot_metaDataTimerUpdate() gets here through the virtual call, so a test can count ticks up
    // to the next request without a server.
    void requestPlaylist() override { ++requests; }
    int requests = 0;
};

QString entry(const QString& artist, const QString& title, const QString& visual, const QString& seconds)
{
    // The placeholders follow the XML, not the parameters: seconds fills %3 and visual fills %4,
    // hence the changed order in arg(). Passing the values in one call also keeps a % inside a
    // value from being taken for a placeholder.
    return QStringLiteral("<PlaylistEntry><Artist>%1</Artist><Title>%2</Title><Album>Best Of</Album>"
                          "<Seconds>%3</Seconds><visualURL>%4</visualURL></PlaylistEntry>")
        .arg(artist, title, seconds, visual);
}

QString playlist(const QString& entries, const QString& refresh = QStringLiteral("30"))
{
    return QStringLiteral("<Live365><Refresh>%1</Refresh><Playlist>%2</Playlist></Live365>").arg(refresh, entries);
}

} // namespace

class TestLive365MetaData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariant, so the type has to be registered before
        // the first spy on signal_updateMetaData is made.
        qRegisterMetaType<BASS::CMetaData>();
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        QVERIFY(m_site.start());
        AppSettings::instance().SetLive365SiteUrl(m_site.url().toString());
    }

    void thePlaylistNamesTheSongOnTheAir_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("album");
        QTest::addColumn<int>("duration");
        const QString image = QStringLiteral("http://img.example/c.jpg");
        // The picture address can sit inside a longer text: the part after "Img=" is taken,
        // without the blanks around it. In the next row the field holds the bare address, which is
        // taken as it is.
        QTest::newRow("a song with a picture")
            << playlist(entry("Band", "Song", "x|Img= " + image + " ", "215")) << "Band - Song" << image << "Best Of"
            << 215;
        // " - " joins artist and title, and the artist's own hyphen is dropped: "A-ha" gives "Aha
        // - Take On Me". Empty Seconds count as 0.
        QTest::newRow("a hyphen leaves the artist")
            << playlist(entry("A-ha", "Take On Me", image, "")) << "Aha - Take On Me" << image << "Best Of" << 0;
        // entry() writes the album "Best Of" here too, but a picture address with noImage.gif
        // costs the song both its image and its album. Title and duration stay.
        QTest::newRow("no image, no album")
            << playlist(entry("Band", "Song", "http://img/noImage.gif", "60")) << "Band - Song" << "" << "" << 60;
        // The ampersand is escaped twice, so one round of decoding would still leave an entity in
        // the artist.
        QTest::newRow("entities decoded")
            << playlist(entry("Simon &amp;amp; Garfunkel", "Mrs. Robinson", image, "1"))
            << "Simon & Garfunkel - Mrs. Robinson" << image << "Best Of" << 1;
        QTest::newRow("only the first entry")
            << playlist(entry("First", "One", image, "1") + entry("Second", "Two", image, "2")) << "First - One"
            << image << "Best Of" << 1;
    }

    void thePlaylistNamesTheSongOnTheAir()
    {
        QFETCH(QString, reply);
        QFETCH(QString, title);
        QFETCH(QString, image);
        QFETCH(QString, album);
        QFETCH(int, duration);
        Live365MetaData poller(nullptr);
        QSignalSpy updates(&poller, &Live365MetaData::signal_updateMetaData);
        poller.parsePlaylist(reply);
        QCOMPARE(updates.count(), 1);
        const auto metaData = updates.first().first().value<BASS::CMetaData>();
        QCOMPARE(metaData.GetTitle(), title);
        QCOMPARE(metaData.GetCoverArtUrl(), image);
        QCOMPARE(metaData.GetAlbum(), album);
        QCOMPARE(metaData.GetDuration(), duration);
        // The raw text is the inside of the entry, without the PlaylistEntry tag itself.
        QVERIFY(metaData.GetRawText().startsWith(QStringLiteral("<Artist>")));
    }

    void aPlaylistWithoutArtistOrTitleReportsNothing_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("no title") << playlist(entry("Band", "", "", "1"));
        // Artist and title are both there, but an entry outside a Playlist element does not count.
        QTest::newRow("no playlist") << QStringLiteral("<Refresh>30</Refresh><PlaylistEntry><Artist>A</Artist>"
                                                       "<Title>T</Title></PlaylistEntry>");
        QTest::newRow("empty reply") << QString();
    }

    void aPlaylistWithoutArtistOrTitleReportsNothing()
    {
        QFETCH(QString, reply);
        Live365MetaData poller(nullptr);
        QSignalSpy updates(&poller, &Live365MetaData::signal_updateMetaData);
        poller.parsePlaylist(reply);
        QCOMPARE(updates.count(), 0);
    }

    void theStationIsPolledAsOftenAsTheReplySays()
    {
        m_site.route(playlistTarget("ab12"), HttpRoute::text(playlist(entry("Band", "Song", "", "1"), "1").toUtf8()));
        m_site.route(playlistTarget("once"), HttpRoute::text(playlist(entry("Band", "Song", "", "1"), "0").toUtf8()));
        m_site.route(pageTarget("once"), HttpRoute::text("<html><head><TITLE>Live365 - Jazz Cafe</TITLE></head></html>"));
        m_site.clearRequests();
        Live365MetaData poller(nullptr);
        QSignalSpy updates(&poller, &Live365MetaData::signal_updateMetaData);
        QSignalSpy stations(&poller, &Live365MetaData::signal_updateStation);
        poller.setStationUrl(QStringLiteral("http://stream.example/play?StationId=ab12"));
        // One of the three requests is for the station page, so the third arrives only if the
        // Refresh of 1 has led to a second playlist request.
        QVERIFY(m_site.waitForRequests(3, 10000));
        QTRY_VERIFY(updates.count() >= 2);
        // The first station must be stopped before the requests are cleared, or a late poll for it
        // would be counted among those of the second.
        poller.stop();
        stations.clear();

        // A reply without a positive refresh ends the polling; the station
        // page went out with the playlist request.
        m_site.clearRequests();
        // A bare handle works as well as a stream address with a StationId parameter.
        poller.setStationUrl(QStringLiteral("once"));
        QVERIFY(m_site.waitForRequests(2));
        QStringList targets;
        for (const auto& request : m_site.requests())
            targets << QString::fromUtf8(request.target);
        // The two requests may arrive in either order. Sorting puts "/pls" before "/stations", as
        // in the expected list.
        targets.sort();
        QCOMPARE(targets, (QStringList{QString::fromUtf8(playlistTarget("once")), QString::fromUtf8(pageTarget("once"))}));
        QTRY_COMPARE_WITH_TIMEOUT(stations.count(), 1, 10000);
        QCOMPARE(stations.first().first().toString(), QStringLiteral("Jazz Cafe"));
        // Leaves time for a further poll to show up. With a Refresh of 0 the count has to stay at
        // the first two requests.
        QTest::qWait(2500);
        QCOMPARE(m_site.requestCount(), 2);
    }

    void theNextRequestFollowsTheRefreshTicks()
    {
        CountingPoller poller;
        poller.parsePlaylist(playlist(entry("Band", "Song", "", "215"), "30"));
        // This loop makes 29 calls, one short of the Refresh of 30, so the single call after it is
        // the one that must send the request. Nothing here runs the event loop, so the slot is
        // driven by these calls alone.
        for (int tick = 1; tick < 30; ++tick)
            poller.slot_metaDataTimerUpdate();
        QCOMPARE(poller.requests, 0);
        poller.slot_metaDataTimerUpdate();
        QCOMPARE(poller.requests, 1);
        // A reply without Refresh ends the polling.
        poller.parsePlaylist(playlist(entry("Band", "Song", "", "215"), ""));
        for (int tick = 0; tick < 40; ++tick)
            poller.slot_metaDataTimerUpdate();
        QCOMPARE(poller.requests, 1);
    }

    void thePageTitleNamesTheStation_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("name");
        // The name is what follows the dash, trimmed. The rows also vary the case of the title
        // tag, which must not matter.
        QTest::newRow("after the dash") << "<title>Live365 - Jazz Cafe </title>" << "Jazz Cafe";
        QTest::newRow("no dash") << "<Title>Jazz Cafe</Title>" << "Jazz Cafe";
        QTest::newRow("no title: nothing to rename") << "<html></html>" << "";
    }

    void thePageTitleNamesTheStation()
    {
        QFETCH(QString, page);
        QFETCH(QString, name);
        Live365MetaData poller(nullptr);
        QSignalSpy stations(&poller, &Live365MetaData::signal_updateStation);
        poller.parseStationPage(page);
        // An empty name in the table means that no signal may come at all, not a signal with an
        // empty name.
        QCOMPARE(stations.count(), name.isEmpty() ? 0 : 1);
        if (!name.isEmpty())
            QCOMPARE(stations.first().first().toString(), name);
    }

    void aStopBeforeTheQueuedStartPollsNothing()
    {
        m_site.clearRequests();
        Live365MetaData poller(nullptr);
        poller.setStationUrl(QStringLiteral("http://stream.example/?stationid=late"));
        // No event loop runs between setStationUrl() and stop(), so the queued start is still
        // waiting here. It could only be delivered during the wait below, and by then it must do
        // nothing.
        poller.stop();
        QTest::qWait(1500);
        QCOMPARE(m_site.requestCount(), 0);
    }

private:
    // Started once and shared, so a test that counts requests has to clear the earlier ones first.
    LocalHttpServer m_site;
};

// A class with Q_OBJECT in a .cpp file needs its meta-object code included after the class, as
// done below.
VELMORA_TEST_MAIN(TestLive365MetaData)
#include "test_live365metadata.moc"
