/*
 * Checks which requests BrontalRadioAPI sends for the Last.fm lists and how it turns the XML
 * replies into signals and playlist records. A local HTTP server plays the web service:
 * initTestCase() writes its address to the ini file before the settings are first read, so the
 * requests arrive there. A test registers a reply, starts a list, waits, and compares the logged
 * targets and the lines LastFMRecorder made from the signals. Routes and the settings object
 * outlive a test; init() clears the request log and the login but leaves the routes, so tests
 * overwrite or remove them.
 */
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetstream.h"
#include "tests/player/services/directorytest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

using namespace DirectoryTest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

const QByteArray kServicePath = "/2.0/";

// Empty fields stay visible as adjacent bars: an artist without title and album reads "song
// Air|||s1.jpg".
QString songLine(const BASS::Song& song)
{
    return QStringLiteral("song %1|%2|%3|%4").arg(song.GetArtist(), song.GetTitle(), song.GetAlbum(), song.GetCoverArt());
}

QString playlistLine(const LastFMPlaylist& playlist)
{
    return QStringLiteral("playlist %1|%2|%3|%4|%5|%6")
        .arg(playlist.title, playlist.description, playlist.id)
        .arg(playlist.size)
        .arg(playlist.duration)
        .arg(playlist.streamable ? "streamable" : "not streamable");
}

QString stationStreamsLine(const BASS::Station* station)
{
    QStringList streams;
    for (const StationStream* stream : station->GetStreams())
        streams << QStringLiteral("%1 %2 %3").arg(stream->GetURL()).arg(stream->GetType()).arg(stream->GetBitrate());
    return QStringLiteral("%1|%2|%3|%4").arg(station->GetName(), station->GetGenre(), station->GetStationID(),
                                             streams.join(QStringLiteral(", ")));
}

// The signals of the Last.fm lists, as lines in their order.
class LastFMRecorder : public QObject
{
public:
    // The tests declare the recorder after the api, so it is destroyed first, and with it as
    // context object the connections end at that moment.
    explicit LastFMRecorder(BrontalRadioAPI& api)
    {
        connect(&api, &BrontalRadioAPI::signal_trackFound, this, [this](const BASS::Song& s) { lines << songLine(s); });
        connect(&api, &BrontalRadioAPI::signal_lastFMTagFound, this, [this](const BrontalRadioAPI::LastFMTag& tag) {
            lines << QStringLiteral("tag %1|%2|%3").arg(tag.name).arg(tag.count).arg(tag.url);
        });
        // The station is turned into text inside the slot, so the recorder keeps no pointer and
        // does not depend on how long the station lives.
        connect(&api, &BASS::BaseRadioAPI::signal_stationFound, this, [this](const BASS::Station* station) {
            lines << QStringLiteral("station ") + stationStreamsLine(station);
            // The item data carries no type, so this cast holds only while it is null or points to
            // a LastFMPlaylist, as for the stations listed here.
            const auto* playlist = reinterpret_cast<const LastFMPlaylist*>(station->GetItemData());
            attached << (playlist ? playlist->id : QString());
        });
        // The success flag is dropped: an entry in finished says that a request ended, not that it
        // succeeded.
        connect(&api, &BASS::BaseRadioAPI::signal_requestFinished, this, [this](int id, bool) { finished << id; });
    }
    QStringList lines;
    // The id of the playlist record each station carries, empty for none.
    QStringList attached;
    QList<int> finished;
};

// Expected targets take the key from the settings, so they match whatever key the client is
// configured with.
QString lastFMKey()
{
    return AppSettings::instance().lastFMApiKey();
}

} // namespace

// The Last.fm lists of the directory client: the user's stations and
// playlists, and the tracks, artists and tags the Last.fm web service lists.
class TestBrontalRadioAPILastFM : public QObject
{
    Q_OBJECT
private slots:
    // The order matters: the program folder decides where the settings live, the server must run
    // before its address is known, and the ini file must be written before AppSettings is first
    // used.
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        QVERIFY(m_service.start());
        StorageTest::writeIniBeforeStart(StorageTest::sharedFile(), QStringLiteral("Services/LastFM"),
                                         m_service.url().toString(QUrl::StripTrailingSlash));
    }

    void init()
    {
        m_service.clearRequests();
        // AppSettings is one shared instance, so the user set by an earlier test would otherwise
        // still be logged in and the test without a user would ask for more lists.
        AppSettings::instance().SetLastFMLogin(QString(), QString());
    }

    void withoutAUserOnlyTheTopTagsAreAsked()
    {
        m_service.route(kServicePath, HttpRoute::text("<lfm status=\"ok\"><toptags/></lfm>", "text/xml"));
        BrontalRadioAPI api;
        LastFMRecorder recorder(api);
        QVERIFY(api.getLastFMLists());
        QVERIFY(recorder.lines.isEmpty());
        QVERIFY(api.lastFMPlaylistRecords().isEmpty());
        QVERIFY(m_service.waitForRequests(1));
        // The count is checked after the request has finished, which gives a wrongly sent second
        // one time to show up.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.finished.size(), 1, 30000);
        QCOMPARE(m_service.requestCount(), 1);
        QCOMPARE(m_service.lastRequest().target, kServicePath + "?method=tag.gettoptags&api_key=" + lastFMKey().toUtf8());
        // Lists of a user ask nothing without one.
        QVERIFY(!api.getLastFMTopTracks());
        QVERIFY(!api.getLastFMTopArtists());
        QVERIFY(!api.getLastFMPlaylists());
    }

    void aUsersPlaylistsBecomeStations()
    {
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        const QByteArray playlists = "<lfm status=\"ok\"><playlists user=\"U\">"
                                     "<playlist><id>7</id><title>Title</title><size>12</size></playlist>"
                                     "<playlist><id>8</id><title>Empty</title><size>0</size></playlist>"
                                     "</playlists></lfm>";
        // Both requests go to the same path, so the playlists reply is registered under its full
        // target, and the plain path route answers the tag request.
        const QByteArray playlistsTarget = kServicePath + "?method=user.getplaylists&user=U&api_key=" + lastFMKey().toUtf8();
        m_service.route(playlistsTarget, HttpRoute::text(playlists, "text/xml"));
        m_service.route(kServicePath, HttpRoute::text("<lfm status=\"ok\"><toptags/></lfm>", "text/xml"));
        BrontalRadioAPI api;
        LastFMRecorder recorder(api);
        QVERIFY(api.getLastFMLists());
        // These two records are there as soon as the call returns, before a reply is waited for;
        // the playlists of the user follow them.
        QCOMPARE(api.lastFMPlaylistRecords().size(), 2);
        QCOMPARE(api.lastFMPlaylistRecords().at(0)->title, QStringLiteral("Top Artists"));
        QCOMPARE(api.lastFMPlaylistRecords().at(1)->id, QStringLiteral("TopTracks"));
        // Nothing is waited for after this, so the stations of the playlists reply must have been
        // signalled by the time the tag request reaches the server.
        QVERIFY(m_service.waitForRequests(2, 30000));
        QCOMPARE(m_service.requests().at(0).target, playlistsTarget);
        QCOMPARE(m_service.requests().at(1).target,
                 kServicePath + "?method=tag.gettoptags&api_key=" + lastFMKey().toUtf8());

        QStringList names;
        for (const QString& line : recorder.lines)
            names << line.section('|', 0, 0).mid(8);
        // Order counts: four fixed stations, the two built-in playlists, then those from the
        // reply. A size of 12 adds " (12 tracks)" to the name, a size of 0 adds nothing.
        const QStringList expected = {
            "lastfm://user/U/personal", "lastfm://user/U/neighbours", "lastfm://user/U/recommended",
            "lastfm://user/U/library/loved", "lastfm://user/U/playlist/Top Artists",
            "lastfm://user/U/playlist/Top Tracks", "lastfm://user/U/playlist/Title (12 tracks)",
            "lastfm://user/U/playlist/Empty"};
        QCOMPARE(names, expected);
        const QString url = QStringLiteral("lastfm://user/U/playlist/Title (12 tracks)");
        // The same address serves as name, as stream address and as the source of the station id,
        // so a change in the name format changes the id as well.
        QCOMPARE(recorder.lines.at(6), QStringLiteral("station %1|Playlist|%2|%1 1 128").arg(url, makeStationId(url)));
        QVERIFY(recorder.lines.at(0).contains(QStringLiteral("|lastfm://user/U/personal 1 128")));
        // A playlist's station carries the playlist's record.
        QCOMPARE(recorder.attached, (QStringList {"", "", "", "", "TopArtist", "TopTracks", "7", "8"}));
        // The "user playlists" row below logs in as the same user and asks for the same target, so
        // this more specific route would answer it in place of the row's own reply.
        m_service.removeRoute(playlistsTarget);
    }

    void theListsAreReadWholeOrInPieces_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("expected");
        // A count that is not a number is read as 0, and the address is percent-decoded: a%20b
        // arrives as "a b".
        QTest::newRow("top tags")
            << int(BrontalRadioAPI::LastFMTopTagsList)
            << QByteArray("<lfm><toptags><tag><name>rock</name><count>120</count><url>www.last.fm/tag/rock</url></tag>"
                          "<tag><name>a b</name><count>x</count><url>www.last.fm/tag/a%20b</url></tag></toptags></lfm>")
            << QStringList{"tag rock|120|www.last.fm/tag/rock", "tag a b|0|www.last.fm/tag/a b"};
        // Beck has only a large image, which is ignored, so the small image of Air, s1.jpg, is
        // reported again.
        QTest::newRow("top artists, the small image only, a missing one kept")
            << int(BrontalRadioAPI::LastFMTopArtistsList)
            << QByteArray("<lfm><topartists><artist><name>Air</name><image size=\"small\">s1.jpg</image>"
                          "<image size=\"large\">l1.jpg</image></artist>"
                          "<artist><name>Beck</name><image size=\"large\">l2.jpg</image></artist></topartists></lfm>")
            << QStringList{"song Air|||s1.jpg", "song Beck|||s1.jpg"};
        QTest::newRow("top tracks")
            << int(BrontalRadioAPI::LastFMTopTracksList)
            << QByteArray("<lfm><toptracks><track><name>One</name><artist><name>Daft Punk</name></artist>"
                          "<image size=\"small\">t.jpg</image></track></toptracks></lfm>")
            << QStringList{"song Daft Punk|One||t.jpg"};
        // Elements missing from a track keep the value of the track before: Two gives only a title
        // and takes over artist, album and cover from One.
        QTest::newRow("a playlist's tracks")
            << int(BrontalRadioAPI::LastFMPlaylistList)
            << QByteArray("<lfm><playlist><title>Mine</title><trackList><track><title>One</title>"
                          "<creator>Daft Punk</creator><album>Discovery</album><image>c.jpg</image></track>"
                          "<track><title>Two</title></track></trackList></playlist></lfm>")
            << QStringList{"song Daft Punk|One|Discovery|c.jpg", "song Daft Punk|Two|Discovery|c.jpg"};
        // Playlists carry values forward in the same way: B and C repeat description, size and
        // duration of A. For streamable, 0 means no and "yes" means yes, and C without the element
        // keeps the value of B.
        QTest::newRow("user playlists")
            << int(BrontalRadioAPI::LastFMPlaylistsList)
            << QByteArray("<lfm><playlists><playlist><id>1</id><title>A</title><description>d</description>"
                          "<size>3</size><duration>600</duration><streamable>0</streamable></playlist>"
                          "<playlist><id>2</id><title>B</title><streamable>yes</streamable></playlist>"
                          "<playlist><id>3</id><title>C</title></playlist></playlists></lfm>")
            << QStringList{"playlist A|d|1|3|600|not streamable", "playlist B|d|2|3|600|streamable",
                           "playlist C|d|3|3|600|streamable"};
    }

    void theListsAreReadWholeOrInPieces()
    {
        QFETCH(int, list);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, expected);
        // Without a user the top artists, top tracks and playlists calls return false and send
        // nothing.
        AppSettings::instance().SetLastFMLogin(QStringLiteral("U"), QStringLiteral("pw"));
        // Each reply is read whole and then in parts, and both must give the same lines. Rounding
        // up keeps it to three parts: 100 bytes are cut into 34, 34 and 32. A cut can fall inside
        // a tag or a text, and the delay makes the parts arrive separately, so parsing has to
        // resume where it stopped.
        for (const int pieces : {1, 3}) {
            HttpRoute route = HttpRoute::text(reply, "text/xml");
            if (pieces > 1) {
                route.pieceSize = reply.size() / pieces + 1;
                route.pieceDelayMs = 100;
            }
            m_service.route(kServicePath, route);
            BrontalRadioAPI api;
            LastFMRecorder recorder(api);
            QVERIFY(startList(api, list));
            QTRY_VERIFY_WITH_TIMEOUT(!recorder.finished.isEmpty(), 30000);
            QStringList lines;
            for (const QString& line : recorder.lines) {
                // Stations announced along the way are skipped here, since the rows describe
                // playlists by their records.
                if (!line.startsWith(QLatin1String("station ")))
                    lines << line;
            }
            // For the tag and song rows this list has to be empty, as they expect no playlist
            // line. The playlists row expects just its three, so the built-in Top Artists and Top
            // Tracks records must not appear for this call.
            for (const BrontalRadioAPI::LastFMPlaylistPtr& playlist : api.lastFMPlaylistRecords())
                lines << playlistLine(*playlist);
            QCOMPARE(lines, expected);
        }
    }

    void aPlaylistIdIsSentEncoded()
    {
        m_service.route(kServicePath, HttpRoute::text("<lfm/>", "text/xml"));
        BrontalRadioAPI api;
        QVERIFY(api.getLastFMPlaylistTracks(QStringLiteral("R&B 1")));
        QVERIFY(m_service.waitForRequests(1));
        QCOMPARE(m_service.lastRequest().target,
                 kServicePath + "?method=playlist.fetch&playlistURL=lastfm://playlist/R%26B%201&api_key="
                     + lastFMKey().toUtf8());
    }

private:
    // The rows hold the list as an int, which needs no meta type declaration for the enum. The
    // default branch stands for LastFMPlaylistsList, so a newly added list needs its own case or
    // it would start the playlists instead.
    static bool startList(BrontalRadioAPI& api, int list)
    {
        switch (list) {
        case BrontalRadioAPI::LastFMTopTagsList: return api.getLastFMTopTags();
        case BrontalRadioAPI::LastFMTopArtistsList: return api.getLastFMTopArtists();
        case BrontalRadioAPI::LastFMTopTracksList: return api.getLastFMTopTracks();
        case BrontalRadioAPI::LastFMPlaylistList: return api.getLastFMPlaylist(QStringLiteral("5"));
        default: return api.getLastFMPlaylists();
        }
    }

    // Started once in initTestCase() and shared by the tests, along with the routes they register.
    LocalHttpServer m_service;
};

VELMORA_TEST_MAIN(TestBrontalRadioAPILastFM)
#include "test_brontalradioapi_lastfm.moc"
