/*
 * Runs CoverArt against a local HTTP server and checks the addresses it builds, the requests it
 * sends, the signals it emits and the pictures or artist text it ends up with. The service
 * addresses are static and outlive a CoverArt object, so init() points them at a fresh server and
 * cleanup() puts the old ones back. A test registers its routes, makes a ProbeCoverArt, starts a
 * download and waits for the tail of the recorded events, since the replies arrive through the
 * event loop. Events and statuses are compared as plain numbers, so their order is part of the
 * contract checked here.
 */
#include "bassqt/constants.h"
#include "bassqt/coverart.h"
#include "bassqt/lastfm.h"
#include "qtextlib/googleimages.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <memory>

using BASS::AlbumInfo;
using BASS::CoverArt;
using BASS::LastFM;
using namespace TestSupport;

namespace {

const QString kLastFmKey = QStringLiteral("0123456789abcdef0123456789abcdef");
// Appears only as the start of the link in the "Nothing found" text; the tests never send a
// request to it.
const QString kSearchSite = QStringLiteral("http://search.test");
// Width and height differ, so a swap of the two would show in the size checks.
const QSize kPictureSize(6, 4);

// Keeps every candidate the fetcher hands out, and the events and statuses.
class ProbeCoverArt : public CoverArt
{
public:
    ProbeCoverArt()
    {
        // Stored as int so that a whole sequence can be compared with one literal list.
        connect(this, &CoverArt::sig_coverArtProcess, this, [this](CoverArt::coverArtType type) { events << int(type); });
        connect(this, &CoverArt::sig_statusChanged, this, [this](CoverArt::status status) { statuses << int(status); });
    }

    // Relies on the base class making a virtual call for each candidate it needs. A null result is
    // passed on but not recorded, so handedOut.size() is the number of candidates really given
    // out.
    QSharedPointer<AlbumInfo> NextAlbumInfo() override
    {
        const QSharedPointer<AlbumInfo> album = CoverArt::NextAlbumInfo();
        if (album)
            handedOut << album;
        return album;
    }

    // Waits until the events end with `tail`.
    bool waitForEvents(const QList<int>& tail, int timeoutMs = 20000)
    {
        // The size test has to come first, as a list shorter than the tail would give mid() a
        // negative start. Pass a tail of at least two events where 1 can occur earlier: in 0, 2,
        // 1, 3, 1 a tail of just 1 would already match at the third event.
        return TestSupport::waitFor(
            [&] { return events.size() >= tail.size() && events.mid(events.size() - tail.size()) == tail; }, timeoutMs);
    }

    QList<int> events;
    QList<int> statuses;
    QList<QSharedPointer<AlbumInfo>> handedOut;
};

// The source decides whether there is an address to search. Tests that need no cover search pass
// 1, for which GetSourceUrl() returns an empty string.
CDownloadInfo song(const QString& artist, const QString& title, int source)
{
    CDownloadInfo info;
    info.SetArtist(artist);
    info.SetTitle(title);
    info.SetSource(source);
    return info;
}

QByteArray trackInfoReply(const QString& base, const QString& albumArtist)
{
    // The extralarge address contains "noimage", which must be passed over, and the title holds an
    // XML entity that must come back as a plain "&". The two-argument arg() below fills both
    // markers in one pass, so text inserted for one is not searched for the other.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><lfm status=\"ok\"><track><name>Believe</name>"
                          "<artist><name>Cher</name></artist><album position=\"1\"><artist>%2</artist>"
                          "<title>Believe &amp; More</title><mbid>61bf0388-b8a9</mbid>"
                          "<image size=\"small\">%1/s.png</image><image size=\"medium\">%1/m.png</image>"
                          "<image size=\"large\">%1/l.png</image><image size=\"extralarge\">%1/noimage/xl.png</image>"
                          "</album></track></lfm>")
        .arg(base, albumArtist)
        .toUtf8();
}

QByteArray imageSearchReply(const QString& base, int count)
{
    QStringList results;
    // Each arg() call fills the lowest marker left, so the base goes in first and the index
    // second: /img0.png, /img1.png and so on.
    for (int i = 0; i < count; ++i)
        results << QStringLiteral("{\"GsearchResultClass\":\"GimageSearch\",\"unescapedUrl\":\"%1/img%2.png\"}").arg(base).arg(i);
    return QStringLiteral("{\"responseData\":{\"results\":[%1]},\"responseStatus\":200}").arg(results.join(',')).toUtf8();
}

HttpRoute page(const QString& html)
{
    return HttpRoute::text(html.toUtf8(), "text/html");
}

} // namespace

class TestCoverArt : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test and every data row, so each of them starts with a server that has no
    // routes and no requests.
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->start());
        // The server must be running by now, because every service address below is derived from
        // this one.
        m_base = m_server->url(QString()).toString();
        // Read before setServices() replaces them; in the other order cleanup() would put the test
        // values back.
        m_defaults = CoverArt::services();
        CoverArt::setServices({kSearchSite, kLastFmKey});
        LastFM::setServiceUrls(m_base, m_base);
        m_imageSearchUrl = QT_EXT::GoogleImages::serviceUrl();
        // Only scheme, host and port are kept, since the search adds its own /ajax path.
        QT_EXT::GoogleImages::setServiceUrl(m_server->url().toString(QUrl::RemovePath));
    }

    void cleanup()
    {
        CoverArt::setServices(m_defaults);
        LastFM::setServiceUrls(BASS::kLastFmServiceUrl, BASS::kLastFmSiteUrl);
        QT_EXT::GoogleImages::setServiceUrl(m_imageSearchUrl);
        m_server.reset();
    }

    // Addresses

    void eachSourceHasItsSearchAddress_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pathAndQuery");
        // Call arg() just once on this text: the inserted names hold sequences such as %2F, which
        // a second call would take for a place marker.
        const QString images = "/ajax/services/search/images?v=1.0&q=%1&start=1&filter=0&rsz=8";
        // Artist and title are encoded separately and joined by "+-+", so the slash becomes %2F
        // while the joining plus signs stay as they are. Source 8 adds the size filter, source 9
        // leaves it out.
        QTest::newRow("small images") << 8 << "AC/DC" << "Back In Black"
                                      << images.arg("AC%2FDC+-+Back%20In%20Black") + "&imgsz=small";
        QTest::newRow("any images") << 9 << "AC/DC" << "Back In Black" << images.arg("AC%2FDC+-+Back%20In%20Black");
        // The backtick in the title is turned into an apostrophe before encoding, so both names
        // show %27.
        QTest::newRow("last.fm") << 10 << "Guns N' Roses" << "Don`t Cry"
                                 << "/2.0/?method=track.getinfo&api_key=" + kLastFmKey
                                        + "&artist=Guns%20N%27%20Roses&track=Don%27t%20Cry";
        // The cut is made at the parenthesis although a bracket comes first: "Song [Edit] (Live)"
        // becomes "Song [Edit] " and keeps its trailing blank as %20.
        QTest::newRow("bracket after parenthesis") << 10 << "A" << "Song [Edit] (Live)"
                                                   << "/2.0/?method=track.getinfo&api_key=" + kLastFmKey
                                                          + "&artist=A&track=Song%20%5BEdit%5D%20";
        // Without a parenthesis the cut is made at the bracket.
        QTest::newRow("bracket alone") << 10 << "A" << "Song [Edit]"
                                       << "/2.0/?method=track.getinfo&api_key=" + kLastFmKey + "&artist=A&track=Song%20";
        // A cut at the very first character would leave no title to search for.
        QTest::newRow("leading parenthesis kept") << 10 << "A" << "(Intro) Song"
                                                  << "/2.0/?method=track.getinfo&api_key=" + kLastFmKey
                                                         + "&artist=A&track=%28Intro%29%20Song";
        // Names go out as UTF-8 bytes, so one "ö" becomes the two codes %C3%B6.
        QTest::newRow("non-ascii") << 8 << "Björk" << "Jóga" << images.arg("Bj%C3%B6rk+-+J%C3%B3ga") + "&imgsz=small";
    }

    void eachSourceHasItsSearchAddress()
    {
        QFETCH(int, source);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, pathAndQuery);
        CoverArt coverArt;
        QCOMPARE(coverArt.GetSourceUrl(source, artist, title), m_base + pathAndQuery);
    }

    void shopSourcesHaveNoAddress_data()
    {
        QTest::addColumn<int>("source");
        for (int source : {0, 1, 6, 7, 11})
            QTest::newRow(qPrintable(QString::number(source))) << source;
    }

    void shopSourcesHaveNoAddress()
    {
        QFETCH(int, source);
        CoverArt coverArt;
        QVERIFY(coverArt.GetSourceUrl(source, "Artist", "Title").isEmpty());
    }

    // Album search

    void aLastFmSearchLoadsTheLargestUsableImage()
    {
        // The reply names "The Cher Band" while the song says "cher band"; the match must accept
        // the extra word and the different case.
        m_server->route("/2.0/", HttpRoute::text(trackInfoReply(m_base, "The Cher Band"), "text/xml"));
        m_server->route("/m.png", HttpRoute::text(MediaFixtures::png(kPictureSize), "image/png"));
        ProbeCoverArt coverArt;
        coverArt.DownloadCoverArt(song("cher band", "Believe (Radio Edit)", CoverArt::SOURCE_LASTFM));
        // Asked with source 1 although the download was started with SOURCE_LASTFM: the source
        // takes no part in recognising a pending download.
        QVERIFY(coverArt.IsDownloadPending(CoverArt::KIND_ALBUM_SEARCH, song("cher band", "Believe (Radio Edit)", 1)));
        QVERIFY(coverArt.waitForEvents({3, 1}));

        // The picture download reports its start (2) before the search reports its end (1), which
        // is why 1 occurs twice, once for each of the two downloads.
        QCOMPARE(coverArt.events, QList<int>({0, 2, 1, 3, 1}));
        QCOMPARE(coverArt.statuses, QList<int>({1, 1}));
        const QList<HttpRequest> requests = m_server->requests();
        QCOMPARE(requests.size(), 2);
        // The title goes out without "(Radio Edit)" and also without the blank before it, whereas
        // GetSourceUrl() called directly keeps that blank.
        QCOMPARE(requests.at(0).target,
                 QByteArray("/2.0/?method=track.getinfo&api_key=" + kLastFmKey.toLatin1() + "&artist=cher%20band&track=Believe"));
        // With no large address stored, the medium one is the best that is left, so it is the one
        // downloaded.
        QCOMPARE(requests.at(1).target, QByteArray("/m.png"));
        const QSharedPointer<AlbumInfo> album = coverArt.GetAlbumInfo();
        QVERIFY(album);
        QCOMPARE(album->GetArtist(), QString("The Cher Band"));
        QCOMPARE(album->GetTitle(), QString("Believe & More"));
        QCOMPARE(album->GetDetail(), QString("61bf0388-b8a9"));
        QCOMPARE(album->GetSmallImageUrl(), m_base + "/s.png");
        QCOMPARE(album->GetMediumImageUrl(), m_base + "/m.png");
        QVERIFY(album->GetLargeImageUrl().isEmpty()); // "noimage" is not stored
        QCOMPARE(album->GetCoverImage().size(), kPictureSize);
        // The server sent a PNG, so this is a picture encoded anew. JPEG is lossy, hence only its
        // size is compared.
        QCOMPARE(QImage::fromData(album->GetCoverJpeg(), "JPG").size(), kPictureSize);
        QVERIFY(!coverArt.IsDownloadPending(CoverArt::KIND_ALBUM_SEARCH, song("cher band", "Believe (Radio Edit)", 1)));
    }

    // The first title's picture answers only after the second title's
    // look-up has shown its own: it must not replace it.
    void aNewerTitlesLookUpWinsOverAnOlderOneThatAnswersLate()
    {
        HttpRoute slow = HttpRoute::text(MediaFixtures::png(QSize(600, 600), Qt::red), "image/png");
        // Holds the red picture back long enough for the second look-up to finish first.
        slow.pieceDelayMs = 300;
        m_server->route("/old.png", slow);
        m_server->route("/new.png", HttpRoute::text(MediaFixtures::png(QSize(600, 600), Qt::blue), "image/png"));
        LogCapture log;
        ProbeCoverArt coverArt;
        CDownloadInfo old = song("Old", "Song", 1);
        old.SetCoverArt(m_base + "/old.png");
        coverArt.DownloadCoverArt(old);
        // Makes sure that the old request has reached the server before the new title is started;
        // otherwise there might be no late reply to drop.
        QVERIFY(m_server->waitForRequests(1));
        CDownloadInfo next = song("New", "Song", 1);
        next.SetCoverArt(m_base + "/new.png");
        coverArt.DownloadCoverArt(next);
        QVERIFY(coverArt.waitForEvents({3, 1}));
        // Without this wait the checks below could run before the red picture has arrived, and
        // would then prove nothing about it.
        QTRY_VERIFY_WITH_TIMEOUT(log.text().contains("reply of an earlier search dropped"), 20000);
        // Two downloads start, yet there is only one 3 and one 1: the dropped reply emits no event
        // of its own.
        QCOMPARE(coverArt.events, QList<int>({2, 2, 3, 1}));
        const QSharedPointer<AlbumInfo> album = coverArt.GetAlbumInfo();
        QVERIFY(album);
        QCOMPARE(album->GetCoverImage().toImage().pixelColor(300, 300), QColor(Qt::blue));
        // The track's JPEG is the newer picture too.
        const QColor stored = QImage::fromData(album->GetCoverJpeg(), "JPG").pixelColor(300, 300);
        // JPEG does not keep colours exactly, so the blue is checked by limits and not for
        // equality.
        QVERIFY2(stored.blue() > 200 && stored.red() < 50, qPrintable(stored.name()));
    }

    void aLastFmReplyForAnotherArtistGivesNoCover()
    {
        m_server->route("/2.0/", HttpRoute::text(trackInfoReply(m_base, "Somebody Else"), "text/xml"));
        ProbeCoverArt coverArt;
        coverArt.DownloadCoverArt(song("Cher", "Believe", CoverArt::SOURCE_LASTFM));
        QVERIFY(coverArt.waitForEvents({8, 1}));
        QCOMPARE(coverArt.events, QList<int>({0, 8, 1}));
        // A candidate is taken from the pool all the same, but it stays without any address. So no
        // picture is requested, and the single request counted below is the search.
        QCOMPARE(coverArt.handedOut.size(), 1);
        QVERIFY(coverArt.handedOut.first()->GetBestImageUrl().isEmpty());
        QCOMPARE(m_server->requestCount(), 1);
    }

    // Whatever the service answers, the search must still reach 8 and 1, or a caller waiting for
    // the end would wait for ever.
    void aReplyWithoutAnAlbumGivesNoCover_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no album") << QByteArray("<lfm status=\"ok\"><track><name>x</name></track></lfm>");
        QTest::newRow("empty album") << QByteArray("<lfm status=\"ok\"><track><album></album></track></lfm>");
        QTest::newRow("not xml") << QByteArray("Service Unavailable");
    }

    void aReplyWithoutAnAlbumGivesNoCover()
    {
        QFETCH(QByteArray, reply);
        m_server->route("/2.0/", HttpRoute::text(reply, "text/xml"));
        ProbeCoverArt coverArt;
        coverArt.DownloadCoverArt(song("Cher", "Believe", CoverArt::SOURCE_LASTFM));
        QVERIFY(coverArt.waitForEvents({8, 1}));
        QCOMPARE(coverArt.events, QList<int>({0, 8, 1}));
    }

    void anImageSearchFillsOneCandidatePerResult_data()
    {
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("candidates");
        QTest::newRow("eight") << 8 << 8;
        // Twelve results meet a pool of ten candidates, so the last two are left out.
        QTest::newRow("more than the pool") << 12 << 10;
    }

    void anImageSearchFillsOneCandidatePerResult()
    {
        QFETCH(int, results);
        QFETCH(int, candidates);
        m_server->route("/ajax/services/search/images", HttpRoute::text(imageSearchReply(m_base, results), "application/json"));
        m_server->route("/img0.png", HttpRoute::text(MediaFixtures::png(kPictureSize), "image/png"));
        ProbeCoverArt coverArt;
        coverArt.DownloadCoverArt(song("Cher", "Believe", CoverArt::SOURCE_IMAGES_SMALL));
        QVERIFY(coverArt.waitForEvents({3, 1}));
        // Only one 2 although there are several candidates: just the first one has its picture
        // downloaded.
        QCOMPARE(coverArt.events, QList<int>({0, 2, 1, 3, 1}));
        QCOMPARE(coverArt.handedOut.size(), candidates);
        for (int i = 0; i < candidates; ++i) {
            const QSharedPointer<AlbumInfo> album = coverArt.handedOut.at(i);
            QCOMPARE(album->GetLargeImageUrl(), m_base + QStringLiteral("/img%1.png").arg(i));
            // A result carries a single address, which serves as both the small and the large one.
            QCOMPARE(album->GetSmallImageUrl(), album->GetLargeImageUrl());
            QCOMPARE(album->GetTitle(), QString("Cher - Believe"));
        }
        QCOMPARE(m_server->requests().last().target, QByteArray("/img0.png"));
        // Compares the pointers, so the current album has to be the very object handed out first
        // and not an equal copy.
        QCOMPARE(coverArt.GetAlbumInfo(), coverArt.handedOut.first());
        QVERIFY(!coverArt.GetAlbumInfo()->GetCoverImage().isNull());
    }

    void bytesThatAreNoPictureGiveNoCover()
    {
        m_server->route("/ajax/services/search/images", HttpRoute::text(imageSearchReply(m_base, 2), "application/json"));
        m_server->route("/img0.png", HttpRoute::text("<html>not a picture</html>", "text/html"));
        ProbeCoverArt coverArt;
        coverArt.DownloadCoverArt(song("Cher", "Believe", CoverArt::SOURCE_IMAGES_ANY));
        QVERIFY(coverArt.waitForEvents({8, 1}));
        // There is no second 2, so the next result, /img1.png, is not tried after the first one
        // fails.
        QCOMPARE(coverArt.events, QList<int>({0, 2, 1, 8, 1}));
        // The album stays set after a failed picture, unlike after StopDownloads(), which leaves
        // none. Callers therefore have to test the image as well as the pointer.
        QVERIFY(coverArt.GetAlbumInfo()->GetCoverImage().isNull());
    }

    void aSourceWithoutAddressEndsAtOnce()
    {
        ProbeCoverArt coverArt;
        coverArt.DownloadCoverArt(song("Cher", "Believe", 1));
        // Compared without waiting, as both signals are emitted before DownloadCoverArt() returns.
        QCOMPARE(coverArt.events, QList<int>({0, 1}));
        QCOMPARE(coverArt.statuses, QList<int>({1}));
        // Lets the event loop run, so that a request sent by mistake would have time to reach the
        // server and be counted.
        QTest::qWait(200);
        QCOMPARE(m_server->requestCount(), 0);
    }

    void aSongWithoutArtistAndTitleStartsNothing()
    {
        ProbeCoverArt coverArt;
        coverArt.DownloadCoverArt(song(QString(), QString(), CoverArt::SOURCE_LASTFM));
        // Not even the 0 and 1 of a search without an address appear: the call returns before its
        // first signal.
        QVERIFY(coverArt.events.isEmpty());
        QVERIFY(coverArt.statuses.isEmpty());
    }

    void aSecondSearchForTheSameSongWaitsForTheFirst()
    {
        HttpRoute slow = HttpRoute::text(trackInfoReply(m_base, "Cher"), "text/xml");
        // Small pieces with a pause between them keep the first search open while the same song is
        // asked for again.
        slow.pieceSize = 64;
        slow.pieceDelayMs = 20;
        m_server->route("/2.0/", slow);
        ProbeCoverArt coverArt;
        coverArt.DownloadCoverArt(song("Cher", "Believe", CoverArt::SOURCE_LASTFM));
        coverArt.DownloadCoverArt(song("Cher", "Believe", CoverArt::SOURCE_LASTFM));
        QCOMPARE(coverArt.events, QList<int>({0}));
        // The artist matches, but no route is set for the picture, so the run ends with 8.
        QVERIFY(coverArt.waitForEvents({8, 1}));
        QCOMPARE(m_server->requests().first().path(), QByteArray("/2.0/"));
        // Still one at the end, so the second call has not been queued to run after the first.
        QCOMPARE(coverArt.events.count(0), 1);
    }

    void aKnownCoverAddressIsDownloadedWithoutSearch()
    {
        m_server->route("/known.png", HttpRoute::text(MediaFixtures::png(kPictureSize), "image/png"));
        ProbeCoverArt coverArt;
        // This source could be searched, but a cover address in the song takes precedence: there
        // is no 0 among the events and only one request.
        CDownloadInfo info = song("Cher", "Believe", CoverArt::SOURCE_LASTFM);
        info.SetAlbum("Believe (Deluxe)");
        info.SetCoverArt(m_base + "/known.png");
        coverArt.DownloadCoverArt(info);
        QVERIFY(coverArt.waitForEvents({3, 1}));
        QCOMPARE(coverArt.events, QList<int>({2, 3, 1}));
        QVERIFY(coverArt.statuses.isEmpty());
        QCOMPARE(m_server->requestCount(), 1);
        const QSharedPointer<AlbumInfo> album = coverArt.GetAlbumInfo();
        QCOMPARE(album->GetSmallImageUrl(), m_base + "/known.png");
        // With no reply to take a title from, the album name of the song is used.
        QCOMPARE(album->GetTitle(), QString("Believe (Deluxe)"));
        QVERIFY(!album->GetCoverImage().isNull());
    }

    void aStoppedImageDownloadEndsWithoutPicture()
    {
        m_server->route("/ajax/services/search/images", HttpRoute::text(imageSearchReply(m_base, 1), "application/json"));
        // Forty copies in pieces of 32 bytes make the transfer last well beyond the call to
        // StopDownloads().
        HttpRoute slow = HttpRoute::text(MediaFixtures::png(kPictureSize).repeated(40), "image/png");
        slow.pieceSize = 32;
        slow.pieceDelayMs = 30;
        m_server->route("/img0.png", slow);
        ProbeCoverArt coverArt;
        coverArt.DownloadCoverArt(song("Cher", "Believe", CoverArt::SOURCE_IMAGES_SMALL));
        // The search is over and the picture has been started. The request count is awaited as
        // well, so that the stop hits a transfer that is really under way.
        QVERIFY(coverArt.waitForEvents({2, 1}));
        QVERIFY(m_server->waitForRequests(2));
        // Taken before the stop, because GetAlbumInfo() returns null afterwards. The shared
        // pointer keeps the object alive, so its emptied fields can still be checked.
        const QSharedPointer<AlbumInfo> album = coverArt.handedOut.first();
        coverArt.StopDownloads();
        QVERIFY(coverArt.waitForEvents({8, 1}));
        QCOMPARE(coverArt.events, QList<int>({0, 2, 1, 8, 1}));
        QVERIFY(!coverArt.GetAlbumInfo());
        QVERIFY(album->GetCoverImage().isNull());
        QVERIFY(album->GetBestImageUrl().isEmpty());
    }

    // Artist information

    void theArtistPageIsCutCleanedAndSanitised()
    {
        // The artist is put in lower case, and its slash is encoded so that it does not split the
        // path.
        m_server->route("/music/ac%2Fdc/+wiki",
                       page("<html><body><div id=\"wiki\">AC/DC are a <a href=\"/artist/Rock\">rock</a> band"
                            "<script>alert(1)</script><img src=x onerror=\"alert(2)\"></div><div>rest</div></body></html>"));
        ProbeCoverArt coverArt;
        coverArt.DownloadArtistInfo(song("AC/DC", "Thunderstruck", 1));
        QVERIFY(coverArt.IsDownloadPending(CoverArt::KIND_ARTIST_PAGE, song("AC/DC", "Thunderstruck", 1)));
        QVERIFY(coverArt.waitForEvents({7, 1}));
        QCOMPARE(coverArt.events, QList<int>({6, 7, 1}));
        QCOMPARE(coverArt.statuses, QList<int>({7, 8}));
        QCOMPARE(m_server->lastRequest().target, QByteArray("/music/ac%2Fdc/+wiki"));
        // The text runs from behind the opening div to the first closing one, so "rest" is gone.
        // The script disappears together with its content, and the img tag keeps its src, now
        // quoted, but loses the onerror handler.
        QCOMPARE(coverArt.GetArtistInfo(), QString("AC/DC are a <a Rock\">rock</a> band<img src=\"x\">"));
    }

    void anArtistPageWithoutClosingMarkerRunsToTheEnd()
    {
        // The marker is in capitals here, so it has to be found regardless of case.
        m_server->route("/music/cher/+wiki", page("<p>x</p><DIV ID=\"wiki\">Cher sings."));
        ProbeCoverArt coverArt;
        coverArt.DownloadArtistInfo(song("Cher", "Believe", 1));
        QVERIFY(coverArt.waitForEvents({7, 1}));
        QCOMPARE(coverArt.GetArtistInfo(), QString("Cher sings."));
    }

    void aRefreshPageIsFollowed()
    {
        // This page has usable text too, but the refresh goes first and "old text" must not be
        // shown. The target is given without a host and has to be resolved against the page's own
        // address.
        m_server->route("/music/cher/+wiki",
                       page("<html><head><meta http-equiv=\"refresh\" content=\"0;url=/music/Cher/+wiki?lang=en\"></head>"
                            "<div id=\"wiki\">old text</div></html>"));
        m_server->route("/music/Cher/+wiki", page("<div id=\"wiki\">new text</div>"));
        ProbeCoverArt coverArt;
        coverArt.DownloadArtistInfo(song("Cher", "Believe", 1));
        QVERIFY(coverArt.waitForEvents({7, 1}));
        // The second page starts (the second 6) before the first one reports its end.
        QCOMPARE(coverArt.events, QList<int>({6, 6, 1, 7, 1}));
        QCOMPARE(m_server->lastRequest().target, QByteArray("/music/Cher/+wiki?lang=en"));
        QCOMPARE(coverArt.GetArtistInfo(), QString("new text"));
    }

    void aChainOfRefreshesStopsAfterFiveForwards()
    {
        // The page refers to itself, so only the limit on forwards ends the chain.
        m_server->route("/music/loop/+wiki",
                       page("<meta http-equiv=\"refresh\" content=\"0;url=" + m_base + "/music/loop/+wiki\">"));
        ProbeCoverArt coverArt;
        coverArt.DownloadArtistInfo(song("Loop", "Song", 1));
        QVERIFY(coverArt.waitForEvents({7, 1}, 30000));
        // The first request is not a forward, hence the extra one.
        QCOMPARE(m_server->requestCount(), 1 + CoverArt::kMaxForwards);
        QCOMPARE(coverArt.events.count(6), 1 + CoverArt::kMaxForwards);
        QVERIFY(coverArt.GetArtistInfo().startsWith("<html><b>Nothing found about Loop</b>"));
    }

    void aMissingArtistTextShowsTheSearchLink()
    {
        // Holds characters that are special both in addresses and in HTML, so a missing or
        // mixed-up encoding would show.
        const QString artist = "Tom & \"Jerry\" <b>";
        m_server->route("/music/tom%20%26%20%22jerry%22%20%3Cb%3E/+wiki", page("<html>no wiki here</html>"));
        ProbeCoverArt coverArt;
        coverArt.DownloadArtistInfo(song(artist, "Song", 1));
        QVERIFY(coverArt.waitForEvents({7, 1}));
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(m_server->lastRequest().target, QByteArray("/music/tom%20%26%20%22jerry%22%20%3Cb%3E/+wiki"));
        // A page with text gives 7 and then 8; here the 8 is missing.
        QCOMPARE(coverArt.statuses, QList<int>({7}));
        // The same name is encoded in two ways: with entities in the visible text and with percent
        // codes in the link. Both keep the capitals, although the page request was in lower case.
        QCOMPARE(coverArt.GetArtistInfo(),
                 "<html><b>Nothing found about Tom &amp; &quot;Jerry&quot; &lt;b&gt;</b><br><a href=\"" + kSearchSite
                     + "/search?q=Tom%20%26%20%22Jerry%22%20%3Cb%3E\"> Click here to search Google in your default "
                       "browser</a></html>");
    }

    void artistInformationIsNotAskedTwice()
    {
        HttpRoute slow = page("<div id=\"wiki\">text</div>");
        // Keeps the first page download running while the second call is made.
        slow.pieceSize = 4;
        slow.pieceDelayMs = 20;
        m_server->route("/music/cher/+wiki", slow);
        ProbeCoverArt coverArt;
        coverArt.DownloadCoverArtAndArtistInfo(song("Cher", "Believe", 1), true);
        coverArt.DownloadArtistInfo(song("Cher", "Believe", 1));
        QVERIFY(coverArt.waitForEvents({7, 1}));
        QCOMPARE(coverArt.events.count(6), 1);
        // The cover half of the combined call adds no request, because source 1 has no search
        // address.
        QCOMPARE(m_server->requestCount(), 1);
    }

    void anEmptyArtistStartsNoPageDownload()
    {
        ProbeCoverArt coverArt;
        // A title alone is not enough, as the page address is built from the artist.
        coverArt.DownloadArtistInfo(song(QString(), "Title", 1));
        QVERIFY(coverArt.events.isEmpty());
    }

private:
    // Made anew for each test, so the request counts start at zero.
    std::unique_ptr<LocalHttpServer> m_server;
    QString m_base;
    // This and the next field hold what init() found, for cleanup() to put back.
    QString m_imageSearchUrl;
    CoverArt::Services m_defaults;
};

VELMORA_TEST_MAIN(TestCoverArt)
#include "test_coverart.moc"
