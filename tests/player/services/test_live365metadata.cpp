#include "player/services/live365metadata.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

QByteArray playlistTarget(const QByteArray& handle)
{
    return "/pls/front?handler=playlist&cmd=view&viewType=xml&handle=" + handle;
}

QString entry(const QString& artist, const QString& title, const QString& visual, const QString& seconds)
{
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
        QTest::newRow("a song with a picture")
            << playlist(entry("Band", "Song", "x|Img= " + image + " ", "215")) << "Band - Song" << image << "Best Of"
            << 215;
        QTest::newRow("a hyphen leaves the artist")
            << playlist(entry("A-ha", "Take On Me", image, "")) << "Aha - Take On Me" << image << "Best Of" << 0;
        QTest::newRow("no image, no album")
            << playlist(entry("Band", "Song", "http://img/noImage.gif", "60")) << "Band - Song" << "" << "" << 60;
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
        QVERIFY(metaData.GetRawText().startsWith(QStringLiteral("<Artist>")));
    }

    void aPlaylistWithoutArtistOrTitleReportsNothing_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("no title") << playlist(entry("Band", "", "", "1"));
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
        m_site.clearRequests();
        Live365MetaData poller(nullptr);
        QSignalSpy updates(&poller, &Live365MetaData::signal_updateMetaData);
        poller.setStationUrl(QStringLiteral("http://stream.example/play?StationId=ab12"));
        QVERIFY(m_site.waitForRequests(3, 10000));
        QCOMPARE(m_site.requests().first().target, playlistTarget("ab12"));
        QTRY_VERIFY(updates.count() >= 2);
        poller.stop();

        // A reply without a positive refresh ends the polling.
        m_site.clearRequests();
        poller.setStationUrl(QStringLiteral("once"));
        QVERIFY(m_site.waitForRequests(1));
        QCOMPARE(m_site.lastRequest().target, playlistTarget("once"));
        QTest::qWait(2500);
        QCOMPARE(m_site.requestCount(), 1);
    }

    void aStopBeforeTheQueuedStartPollsNothing()
    {
        m_site.clearRequests();
        Live365MetaData poller(nullptr);
        poller.setStationUrl(QStringLiteral("http://stream.example/?stationid=late"));
        poller.stop();
        QTest::qWait(1500);
        QCOMPARE(m_site.requestCount(), 0);
    }

private:
    LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestLive365MetaData)
#include "test_live365metadata.moc"
