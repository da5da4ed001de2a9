/*
 * Sends the discovery requests of LastFMTracks to a local server and checks the address each one
 * asks, how the XML replies become tracks, albums and artist names, and which signals and message
 * boxes follow. A request whose last argument is false returns after its signal_Ready, so the
 * results can be read at once; with true the test has to wait for the signal. Service addresses
 * and the silence timeout are static: init restores the default routes, and cleanup restores the
 * addresses and the timeout for the next test.
 */
#include "bassqt/lastfm.h"
#include "player/music/lastfmtracks.h"
#include "player/storage/appsettings.h"
#include "qtextlib/qhttp.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QNetworkReply>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// Fixed keys make the full request address predictable, so it can be compared as a whole.
const QString kDiscoveryTestKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kEchoNestTestKey = QStringLiteral("ECHOTESTKEY");

// Top tracks of "Air": the artist itself in capitals, another artist whose
// name holds it, and a track without artist.
const QByteArray kAirTopTracks = R"(<?xml version="1.0" encoding="utf-8"?>
<lfm status="ok"><toptracks artist="Air">
<track rank="1"><name>Sexy Boy</name><playcount>900</playcount><listeners>300</listeners><mbid>t-1</mbid>
<url>http://tracks/sexy-boy</url><artist><name>AIR</name><mbid>a-1</mbid><url>http://artists/air</url></artist>
<image size="small">s.png</image><image size="medium">m.png</image><image size="large">l.png</image></track>
<track rank="2"><name>All Out of Love</name><url>http://tracks/love</url><artist><name>Air Supply</name></artist></track>
<track rank="3"><name>Untitled</name><url>http://tracks/untitled</url></track>
</toptracks></lfm>)";

// The first album has an mbid and a url of its own, and its artist has another mbid. The second
// has no mbid, and its only url is inside the artist element.
const QByteArray kTopAlbums = R"(<?xml version="1.0" encoding="utf-8"?>
<lfm status="ok"><topalbums artist="Daft Punk">
<album rank="1"><name>Discovery</name><playcount>5</playcount><mbid>album-1</mbid><url>http://albums/discovery</url>
<artist><name>Daft Punk</name><mbid>artist-1</mbid></artist>
<image size="small">s.png</image><image size="medium">m.png</image><image size="large">l.png</image></album>
<album rank="2"><name>Homework</name><id>42</id><artist><name>Daft Punk</name><url>http://artists/dp</url></artist></album>
</topalbums></lfm>)";

// An album's tracks, one by another artist.
const QByteArray kAlbumInfo = R"(<lfm status="ok"><album><name>Discovery</name>
<artist>Daft Punk</artist><id>77</id><mbid>album-1</mbid><tracks>
<track rank="2"><name>Aerodynamic</name><artist><name>Daft Punk</name></artist></track>
<track rank="1"><name>One More Time</name><artist><name>Someone Else</name></artist></track>
</tracks></album></lfm>)";

// Echo Nest songs in reply order, the song id standing for the address.
QByteArray echoNestSongs(int count)
{
    // The songs carry no rank, so only their order in the reply can decide their place in the
    // list.
    QByteArray reply = "<response><status><code>0</code><message>Success</message></status><songs>";
    for (int i = 0; i < count; ++i)
        reply += QStringLiteral("<song><artist_id>AR%1</artist_id><id>SO%1</id><artist_name>Artist %1</artist_name>"
                                "<title>Song %1</title></song>")
                     .arg(i)
                     .toUtf8();
    return reply + "</songs></response>";
}

QByteArray lastFMTarget(const QString& query)
{
    return "/2.0/?" + query.toUtf8();
}

QByteArray echoNestTarget(const QString& query)
{
    return "/api/v4/playlist/static?api_key=" + kEchoNestTestKey.toUtf8() + query.toUtf8();
}

// Gives the names in list order, so one comparison covers content, order and count.
QStringList trackNames(LastFMTracks& list)
{
    QList<LastFMTracks::Track*> tracks;
    list.tracks(tracks);
    QStringList names;
    for (const LastFMTracks::Track* track : tracks)
        names << track->name;
    return names;
}

// The request operations by name, with up to two arguments.
void requestByName(LastFMTracks& list, const QString& operation, const QString& first, const QString& second)
{
    // Every operation is called with false and has therefore finished when this returns. An
    // operation that takes one argument ignores the second. An unknown name fails the test through
    // QFAIL.
    if (operation == "getTagTopArtists")
        list.getTagTopArtists(first, false);
    else if (operation == "getTagTopTracks")
        list.getTagTopTracks(first, false);
    else if (operation == "getArtistTopTracks")
        list.getArtistTopTracks(first, false);
    else if (operation == "getArtistTopAlbums")
        list.getArtistTopAlbums(first, false);
    else if (operation == "getAlbumInfoByMbid")
        list.getAlbumInfoByMbid(first, false);
    else if (operation == "getAlbumInfo")
        list.getAlbumInfo(first, second, false);
    else if (operation == "getStylePlaylist")
        list.getStylePlaylist(first, false);
    else if (operation == "getArtistRadio")
        list.getArtistRadio(first, false);
    else
        QFAIL(qPrintable("no operation " + operation));
}

} // namespace

class TestLastFMTracksDiscovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Its first use sets the built-in addresses.
        AppSettings::instance();
        // The server's address without a path; the requests add /2.0/ or /api/v4/playlist/static
        // themselves.
        m_base = m_server.url(QString()).toString();
        // Has to follow the first use of AppSettings, or the built-in addresses would replace the
        // local ones.
        BASS::LastFM::setServiceUrls(m_base, m_base);
        LastFMTracks::setDiscoveryServices({kDiscoveryTestKey, m_base, kEchoNestTestKey});
        // Kept so that cleanup can undo the short timeout of the silent server row.
        m_silenceTimeout = QT_EXT::QHttp::silenceTimeout();
    }

    void init()
    {
        m_server.clearRequests();
        // The default replies are well formed but hold no items, so a request that needs no
        // content ends normally. This also replaces the route an earlier test put on the same
        // path.
        m_server.route("/2.0/", HttpRoute::text("<lfm status=\"ok\"/>", "text/xml"));
        m_server.route("/api/v4/playlist/static", HttpRoute::text("<response/>", "text/xml"));
    }

    void cleanup()
    {
        // One test points the service at a closed port; without this, the tests after it would ask
        // there too.
        BASS::LastFM::setServiceUrls(m_base, m_base);
        QT_EXT::QHttp::setSilenceTimeout(m_silenceTimeout);
    }

    void eachRequestAsksItsServiceAndAnnouncesItsKind_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QByteArray>("target");
        // The kinds are given as plain numbers, and both signals must carry the same one. Requests
        // with the same sort of result share a kind: 1 for tag and artist top tracks, 3 for both
        // playlists.
        QTest::addColumn<int>("kind");
        const QString key = kDiscoveryTestKey;
        QTest::newRow("tag top artists")
            << "getTagTopArtists" << "hip hop" << ""
            << lastFMTarget("method=tag.gettopartists&tag=hip%20hop&limit=50&api_key=" + key) << 7;
        QTest::newRow("tag top tracks")
            << "getTagTopTracks" << "rock" << ""
            << lastFMTarget("method=tag.gettoptracks&tag=rock&limit=100&api_key=" + key) << 1;
        // The slash is encoded as %2F, so the name stays a single value in the query.
        QTest::newRow("artist top tracks")
            << "getArtistTopTracks" << "AC/DC" << ""
            << lastFMTarget("method=artist.gettoptracks&artist=AC%2FDC&limit=100&api_key=" + key) << 1;
        QTest::newRow("artist top albums")
            << "getArtistTopAlbums" << "Daft Punk" << ""
            << lastFMTarget("method=artist.gettopalbums&artist=Daft%20Punk&api_key=" + key + "&limit=15") << 5;
        QTest::newRow("album by mbid, encoded")
            << "getAlbumInfoByMbid" << "a1&b" << ""
            << lastFMTarget("method=album.getinfo&api_key=" + key + "&mbid=a1%26b") << 6;
        // An album is asked for even without an artist, whose parameter is then sent empty. The
        // opposite case, an artist without an album, sends nothing.
        QTest::newRow("album without artist")
            << "getAlbumInfo" << "" << "X" << lastFMTarget("method=album.getinfo&api_key=" + key + "&artist=&album=X")
            << 6;
        // The one style text is sent twice, as description and as style.
        QTest::newRow("style playlist")
            << "getStylePlaylist" << "dark ambient" << ""
            << echoNestTarget("&description=dark%20ambient&style=dark%20ambient&format=xml&results=100"
                              "&type=artist-description")
            << 3;
        // The ö is sent as its two UTF-8 bytes, C3 and B6.
        QTest::newRow("artist radio") << "getArtistRadio" << "Björk" << ""
                                      << echoNestTarget("&artist=Bj%C3%B6rk&format=xml&results=100&type=artist-radio")
                                      << 3;
        // An empty target marks the rows whose missing argument stops the request before anything
        // is sent or announced.
        QTest::newRow("album without album") << "getAlbumInfo" << "A" << "" << QByteArray() << 0;
        QTest::newRow("empty tag") << "getTagTopTracks" << "" << "" << QByteArray() << 0;
        QTest::newRow("empty artist") << "getArtistRadio" << "" << "" << QByteArray() << 0;
        QTest::newRow("empty mbid") << "getAlbumInfoByMbid" << "" << "" << QByteArray() << 0;
    }

    void eachRequestAsksItsServiceAndAnnouncesItsKind()
    {
        QFETCH(QString, operation);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QByteArray, target);
        QFETCH(int, kind);
        LastFMTracks list(nullptr);
        QSignalSpy started(&list, &LastFMTracks::signal_Started);
        QSignalSpy ready(&list, &LastFMTracks::signal_Ready);
        requestByName(list, operation, first, second);
        // Neither signal may come here: a Started without a Ready would leave a listener waiting
        // for an end.
        if (target.isEmpty()) {
            QCOMPARE(started.count(), 0);
            QCOMPARE(ready.count(), 0);
            QCOMPARE(m_server.requestCount(), 0);
            return;
        }
        QCOMPARE(m_server.requestCount(), 1);
        // Compared byte for byte, so the order of the parameters counts as well as their encoding.
        QCOMPARE(m_server.lastRequest().target, target);
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().first().toInt(), kind);
        // The waiting call returns after its reply was handled.
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.first().first().toInt(), kind);
    }

    void artistTopTracksKeepOnlyTheArtistATagChartKeepsAll()
    {
        m_server.route("/2.0/", HttpRoute::text(kAirTopTracks, "text/xml"));
        LastFMTracks list(nullptr);
        list.getArtistTopTracks("Air", false);
        // "AIR" equals "Air" when case is ignored and stays. "Air Supply" only contains the name
        // and is dropped. The track without an artist stays, since nothing in it contradicts the
        // request.
        QCOMPARE(trackNames(list), QStringList({"Sexy Boy", "Untitled"}));
        const LastFMTracks::Track* first = list.trackAt(0);
        QCOMPARE(first->rank, 1);
        QCOMPARE(first->artist.name, QString("AIR"));
        // The track's own mbid is not kept; the artist's url comes last.
        QCOMPARE(first->artist.mbid, QString("a-1"));
        QCOMPARE(first->url, QString("http://artists/air"));
        QCOMPARE(first->playCount, 900);
        QCOMPARE(first->listeners, 300);
        QCOMPARE(QStringList({first->smallImage, first->mediumImage, first->largeImage}),
                 QStringList({"s.png", "m.png", "l.png"}));
        QVERIFY(list.trackAt(1)->artist.name.isEmpty());

        // The same list and the same reply as before: the artist filter must not outlast the
        // request it was set for, so all three tracks are back.
        list.getTagTopTracks("trip hop", false);
        QCOMPARE(trackNames(list), QStringList({"Sexy Boy", "All Out of Love", "Untitled"}));
    }

    void echoNestSongsKeepReplyOrderAndAreNeverFiltered()
    {
        m_server.route("/api/v4/playlist/static", HttpRoute::text(echoNestSongs(100), "text/xml"));
        LastFMTracks list(nullptr);
        // None of the songs is by this artist, so a filter like that of the artist top tracks
        // would leave the list empty.
        list.getArtistRadio("Nobody of these", false);
        QCOMPARE(list.trackCount(), 100);
        for (int i = 0; i < 100; ++i) {
            const LastFMTracks::Track* track = list.trackAt(i);
            QCOMPARE(track->name, QString("Song %1").arg(i));
            // Echo Nest gives no address for a song, so its id is kept in the url field.
            QCOMPARE(track->url, QString("SO%1").arg(i));
            QCOMPARE(track->artist.name, QString("Artist %1").arg(i));
            // A track without a rank gets -1. A hundred songs share that value here, and none
            // replaces another or changes place.
            QCOMPARE(track->rank, -1);
        }
    }

    void theLaterOfTwoTracksOfOneRankStays()
    {
        LastFMTracks list(nullptr);
        // Parsed directly, without a request. Two tracks share rank 4 and one has no rank.
        list.parseTracks("<toptracks><track rank=\"4\"><name>Early</name></track>"
                         "<track rank=\"4\"><name>Late</name></track><track><name>No rank</name></track></toptracks>",
                         LastFMTracks::KindTopTracks);
        // "Late" takes the place of "Early" because the ranks are equal. The track without a rank
        // sorts ahead of rank 4.
        QCOMPARE(trackNames(list), QStringList({"No rank", "Late"}));
    }

    void anAlbumGivesItsTracksByRankAndItsTitleAndArtistFromOutsideThem()
    {
        // Both requests below get this album reply. It lists rank 2 before rank 1, and one of its
        // tracks is by another artist.
        m_server.route("/2.0/", HttpRoute::text(kAlbumInfo, "text/xml"));
        LastFMTracks list(nullptr);
        // The filter of an earlier artist request leaves album tracks alone.
        list.getArtistTopTracks("Air", false);
        list.getAlbumInfo("Daft Punk", "Discovery", false);
        // The order follows the ranks and not the reply. The track by "Someone Else" stays, which
        // a filter on either artist would have dropped.
        QCOMPARE(trackNames(list), QStringList({"One More Time", "Aerodynamic"}));
        // The tracks have name and artist elements too; only those outside the track list may set
        // the album's title and artist.
        QCOMPARE(list.albumTitle(), QString("Discovery"));
        QCOMPARE(list.albumArtist(), QString("Daft Punk"));
        QVERIFY(list.trackAt(0)->url.isEmpty());
    }

    void aReplyThatBreaksOffIsReportedAndWhatWasReadStays()
    {
        // The reply ends inside the name of the second track, so just the first track is complete.
        m_server.route("/2.0/", HttpRoute::text("<lfm><toptracks><track rank=\"1\"><name>Kept</name></track>"
                                                "<track rank=\"2\"><name>Lo",
                                                "text/xml"));
        // Has to exist before the request, because the error box already opens inside the waiting
        // call.
        ModalBoxHelper boxes;
        LastFMTracks list(nullptr);
        QSignalSpy ready(&list, &LastFMTracks::signal_Ready);
        list.getTagTopTracks("rock", false);
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(!boxes.texts().first().isEmpty());
        // The half-read "Lo" does not become a track.
        QCOMPARE(trackNames(list), QStringList({"Kept"}));
        // The broken reply still ends with one signal_Ready, so a listener is released as after a
        // good one.
        QCOMPARE(ready.count(), 1);

        m_server.route("/2.0/", HttpRoute::text("<lfm><topartists><artist><name>Kept</name></artist>"
                                                "<artist><name>Lo",
                                                "text/xml"));
        list.getTagTopArtists("rock", false);
        // The helper goes on counting: one box for the tracks, one for the artists.
        QCOMPARE(boxes.boxes().size(), 2);
        QCOMPARE(list.artistNames(), QStringList({"Kept"}));
    }

    void albumsTakeTheirOwnMbidAndTheArtistsName()
    {
        m_server.route("/2.0/", HttpRoute::text(kTopAlbums, "text/xml"));
        LastFMTracks list(nullptr);
        list.getArtistTopAlbums("Daft Punk", false);
        QCOMPARE(list.albums().size(), 2);
        const LastFMTracks::Album& discovery = *list.albums().at(0);
        QCOMPARE(discovery.name, QString("Discovery"));
        QCOMPARE(discovery.artist, QString("Daft Punk"));
        // The artist's "artist-1" comes later in the reply but does not replace the album's own
        // id. Tracks do the opposite and keep the artist's mbid.
        QCOMPARE(discovery.mbid, QString("album-1"));
        QCOMPARE(discovery.url, QString("http://albums/discovery"));
        QCOMPARE(QStringList({discovery.smallImage, discovery.mediumImage, discovery.largeImage}),
                 QStringList({"s.png", "m.png", "l.png"}));
        const LastFMTracks::Album& homework = *list.albums().at(1);
        QCOMPARE(homework.name, QString("Homework"));
        QCOMPARE(homework.id, QString("42"));
        // This album has no url of its own, so the one inside its artist element is taken.
        QCOMPARE(homework.url, QString("http://artists/dp"));
        QVERIFY(homework.mbid.isEmpty());
        // A new request starts from an empty list.
        list.getArtistTopAlbums("Daft Punk", false);
        QCOMPARE(list.albums().size(), 2);
    }

    void topArtistsAreTheNamesInDocumentOrder()
    {
        // The third artist has a title element where the others have a name; both are read as the
        // artist's name.
        m_server.route("/2.0/", HttpRoute::text(R"(<lfm status="ok"><topartists tag="hip hop">
            <artist rank="1"><name>Kanye West</name><url>u</url></artist>
            <artist rank="2"><name>Eminem</name></artist><artist rank="3"><title>Nas</title></artist>
            </topartists></lfm>)",
                                                "text/xml"));
        LastFMTracks list(nullptr);
        // artistNames gives access to the list itself, so this entry is really in it and must be
        // gone after the request.
        list.artistNames() << "Old";
        list.getTagTopArtists("hip hop", false);
        QCOMPARE(list.artistNames(), QStringList({"Kanye West", "Eminem", "Nas"}));
    }

    void theListMovesOnlyToPositionsItHolds()
    {
        LastFMTracks list(nullptr);
        list.parseTracks("<toptracks><track rank=\"3\"><name>Three</name><artist><name>C</name></artist></track>"
                         "<track rank=\"1\"><name>One</name><artist><name>A</name></artist></track></toptracks>",
                         LastFMTracks::KindTopTracks);
        // Rank 3 lands at position 1 behind rank 1. The call also makes position 1 the current
        // one.
        QCOMPARE(list.trackAt(1)->name, QString("Three"));
        QVERIFY(!list.trackAt(-1));
        QVERIFY(!list.trackAt(list.trackCount()));
        // The two failed lookups left the position at 1, the last track, so nothing comes next.
        // Had they moved it, a track could be returned here.
        QVERIFY(!list.nextTrack());
        QCOMPARE(list.trackAt(0)->name, QString("One"));
        // From position 0 the list steps to 1 and gives "Three"; the step after that finds the
        // end.
        QCOMPARE(list.nextTrack()->name, QString("Three"));
        QVERIFY(!list.nextTrack());
    }

    void tracksBecomeTrackRecordsOfArtistAndTitle()
    {
        LastFMTracks list(nullptr);
        list.parseTracks("<toptracks><track rank=\"2\"><name>Two</name><artist><name>B</name></artist></track>"
                         "<track rank=\"1\"><name>One</name><artist><name>A</name></artist></track></toptracks>",
                         LastFMTracks::KindTopTracks);
        QList<QSharedPointer<BASS::TrackInfo>> infos;
        // The records follow the order of the list, so rank 1 comes first although the reply names
        // rank 2 first.
        list.toTrackInfoList(infos);
        QCOMPARE(infos.size(), 2);
        QCOMPARE(infos.at(0)->GetArtist(), QString("A"));
        QCOMPARE(infos.at(0)->GetTitle(), QString("One"));
        QCOMPARE(infos.at(1)->GetArtistTitle(false), QString("B - Two"));
        QMap<QString, QSharedPointer<BASS::TrackInfo>> byId;
        list.toTrackInfoMap(byId);
        // The map is keyed by the id of each record. Two entries show that the two songs have
        // different ids; equal ones would have merged them.
        QCOMPARE(byId.size(), 2);
        QCOMPARE(byId.value(infos.at(1)->GetID())->GetTitle(), QString("Two"));
    }

    void aWaitingRequestReturnsAfterItsOwnReplyNotAnEarlierOne()
    {
        // The earlier request's tracks come soon, the albums slowly.
        HttpRoute soon = HttpRoute::text(kAirTopTracks, "text/xml");
        // A piece as large as the whole reply sends it in one go after the delay.
        soon.pieceSize = kAirTopTracks.size();
        soon.pieceDelayMs = 100;
        // This route names the full address with its query, so the tag request gets it, while the
        // album request falls to the plain /2.0/ path below.
        m_server.route(lastFMTarget("method=tag.gettoptracks&tag=soon&limit=100&api_key=" + kDiscoveryTestKey), soon);
        HttpRoute slow = HttpRoute::text(kTopAlbums, "text/xml");
        // A third of the size plus one byte splits the reply into three pieces, for example 301,
        // 301 and 298 bytes out of 900. The albums are thus still under way when the earlier reply
        // is due.
        slow.pieceSize = kTopAlbums.size() / 3 + 1;
        slow.pieceDelayMs = 400;
        m_server.route("/2.0/", slow);

        LastFMTracks list(nullptr);
        QSignalSpy ready(&list, &LastFMTracks::signal_Ready);
        list.getTagTopTracks("soon", true);
        // This call waits while the tag reply is still open. It must return for the albums and not
        // for the first reply that arrives.
        list.getArtistTopAlbums("Daft Punk", false);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.first().first().toInt(), int(LastFMTracks::KindTopAlbums));
        QCOMPARE(list.albums().size(), 2);
        // The abandoned reply was neither read nor announced.
        QCOMPARE(list.trackCount(), 0);
        // Waits until the abandoned reply object is gone as well, so that a signal sent late would
        // show in the count below.
        QTRY_VERIFY(list.findChildren<QNetworkReply*>().isEmpty());
        QCOMPARE(ready.count(), 1);
    }

    void aLateReplyOfAnAbandonedRequestIsNotReadAsTheNewerKind()
    {
        HttpRoute late = HttpRoute::text(kAirTopTracks, "text/xml");
        late.pieceSize = kAirTopTracks.size();
        // Long enough for the album reply, which has no delay, to be handled first.
        late.pieceDelayMs = 300;
        m_server.route(lastFMTarget("method=tag.gettoptracks&tag=late&limit=100&api_key=" + kDiscoveryTestKey), late);
        m_server.route("/2.0/", HttpRoute::text(kAlbumInfo, "text/xml"));
        LastFMTracks list(nullptr);
        QSignalSpy ready(&list, &LastFMTracks::signal_Ready);
        list.getTagTopTracks("late", true);
        // The second request starts while the first is open and makes it outdated. Neither call
        // waits, so both replies are handled from the event loop.
        list.getAlbumInfoByMbid("album-1", true);
        QVERIFY(ready.wait(5000));
        QTRY_VERIFY(list.findChildren<QNetworkReply*>().isEmpty());
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.first().first().toInt(), int(LastFMTracks::KindAlbumTracks));
        // Read as album tracks, the late reply would have brought in "Sexy Boy" and the others of
        // that chart.
        QCOMPARE(trackNames(list), QStringList({"One More Time", "Aerodynamic"}));
    }

    void aFailedRequestShowsItsNetworkErrorAndStillEnds_data()
    {
        QTest::addColumn<bool>("silent");
        // Only a part of the message is compared, and without regard to case.
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << false << "refused";
        QTest::newRow("silent server") << true << "did not answer in time";
    }

    void aFailedRequestShowsItsNetworkErrorAndStillEnds()
    {
        QFETCH(bool, silent);
        QFETCH(QString, error);
        if (silent) {
            HttpRoute quiet;
            quiet.silentRequests = -1;
            m_server.route("/2.0/", quiet);
            // The route gives no answer, so only the silence timeout can end the request. It is
            // cut to 300 ms to keep the test short.
            QT_EXT::QHttp::setSilenceTimeout(300);
        } else {
            // Nothing listens on this port, so the connection is refused at once instead of timing
            // out.
            BASS::LastFM::setServiceUrls(QString("http://127.0.0.1:%1").arg(TestSupport::closedLoopbackPort()), m_base);
        }
        ModalBoxHelper boxes;
        LastFMTracks list(nullptr);
        list.artistNames() << "Old";
        QSignalSpy ready(&list, &LastFMTracks::signal_Ready);
        list.getTagTopArtists("hip hop", false);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.first().first().toInt(), int(LastFMTracks::KindTopArtists));
        // The old names are gone although no reply came: a failed request leaves an empty list and
        // not the previous result.
        QVERIFY(list.artistNames().isEmpty());
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY2(boxes.texts().first().contains(error, Qt::CaseInsensitive), qPrintable(boxes.texts().first()));
    }

private:
    LocalHttpServer m_server;
    // Serves as the address of every service in these tests, and cleanup needs it to restore them.
    QString m_base;
    int m_silenceTimeout = 0;
};

VELMORA_TEST_MAIN(TestLastFMTracksDiscovery)
#include "test_lastfmtracks_discovery.moc"
