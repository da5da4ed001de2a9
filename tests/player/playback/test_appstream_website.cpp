/*
 * Checks how AppStream finds the current programme from a station's website. A test sets a station
 * id and website and calls downloadWebsite; the text of the website decides whether the programme
 * directory, the talk station's page or nothing is asked. The static website addresses are pointed
 * at a local server first, so the tests can inspect each request it receives. Results come back
 * later, as a metadata event, a song, a picture and a tick count, so the tests wait for them. The
 * last test also plays a local radio, to check when the next fetch falls due.
 */
#include "player/playback/appstream.h"
#include "qtextlib/json.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QImage>

using namespace StreamTesting;

using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;

namespace {

// The header is compared as a whole, so a change to the agent that AppStream sends has to be
// repeated here.
const QByteArray kBrowserAgent =
    "Mozilla/5.0 (Windows; U; Windows NT 6.0; en-US; rv:1.9.2.3) Gecko/20100401 Firefox/3.6.3";
// Holds the text that marks the talk station, so that a website address on the local server is
// still recognised as that station.
const QByteArray kTalkPath = "/lbc.co.uk/";
// The expected title joins two parts of this page: the words after "More detail about" and the
// time, giving "Morning Show 6am - 10am". "Breakfast" goes to a field of its own and does not
// enter the title.
const QByteArray kTalkPage = "<html><body><div class=\"showImg\"><img src=\"/s/b.jpg\" alt=\"\">"
                             "<span class=\"onairnow\">Breakfast</span><span class=\"time\">6am - 10am</span>"
                             "<a title=\"More detail about Morning Show\">Read more</a></div></body></html>";

// Gives path and query together, as the server records them. The same text serves as the route and
// as the expected request, for example /2.0/json/TuneJson.aspx?StationId=24939.
QByteArray directoryTarget(int stationId)
{
    return "/2.0/json/TuneJson.aspx?StationId=" + QByteArray::number(stationId);
}

// Makes a picture of 4 by 4 pixels, the size that the talk page test looks for. QBuffer writes
// straight into the array, so the bytes are complete once save returns.
QByteArray pngPicture()
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A stream whose page reading gives a fixed programme title.
class TitledStream : public AppStream
{
public:
    QString title;
    QString ParseStationPage(const QString&, const QString&) override
    {
        // Writing the title as JSON escapes its quotes and line breaks, so the raw text reaches
        // the cleaning step unaltered. The title is read at the time of the call and must be set
        // before downloadWebsite.
        return QT_EXT::serializeJson(QVariantMap {{QStringLiteral("title"), title}});
    }
};

// The id only has to be non-empty, since without one nothing is sent. It does not appear in the
// directory request, which carries the number belonging to the network, such as 24939 for radio1.
void setStation(AppStream& stream, const QString& website)
{
    stream.GetStation().SetStationID(QStringLiteral("4711"));
    stream.GetStation().SetWebsite(website);
}

int metadataEvents(const QList<uint>& events)
{
    return events.count(BASS::WM_BASS_METADATA);
}

} // namespace

class TestAppStreamWebsite : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_web.start());
        // Starts from the current addresses and replaces two of them, so the remaining ones keep
        // their values.
        AppStream::StationWebsites websites = AppStream::stationWebsites();
        websites.directoryJsonUrl = m_web.url().toString();
        websites.talkRootUrl = m_web.url().toString();
        AppStream::setStationWebsites(websites);
        m_web.route(kTalkPath, HttpRoute::text(kTalkPage, "text/html"));
        m_web.route("/s/b.jpg", HttpRoute::text(pngPicture(), "image/png"));
    }

    // Runs before each test and each data row, so the request counts start from zero although the
    // server is shared.
    void init() { m_web.clearRequests(); }

    void eachNetworkAsksTheDirectoryForItsStation_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<int>("stationId");
        QTest::newRow("fivelive") << "fivelive" << 24943;
        QTest::newRow("radio1") << "radio1" << 24939;
        QTest::newRow("radio2") << "radio2" << 24940;
        QTest::newRow("radio3") << "radio3" << 24941;
        QTest::newRow("radio4") << "radio4" << 25419;
    }

    void eachNetworkAsksTheDirectoryForItsStation()
    {
        QFETCH(QString, network);
        QFETCH(int, stationId);
        AppStream stream;
        // This address is not fetched itself: its text selects the station number, and the request
        // goes to the local server, as the Host check shows.
        setStation(stream, QStringLiteral("http://www.bbc.co.uk/") + network + QStringLiteral("/"));
        stream.downloadWebsite();
        QVERIFY(m_web.waitForRequests(1));
        const TestSupport::HttpRequest request = m_web.lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, directoryTarget(stationId));
        QCOMPARE(request.header("Host"), "127.0.0.1:" + QByteArray::number(m_web.port()));
        QCOMPARE(request.header("User-Agent"), kBrowserAgent);
    }

    void aSiteThatNoRuleKnowsSendsNothing_data()
    {
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("stationId");
        QTest::newRow("the broadcaster's unknown network") << "http://www.bbc.co.uk/radio7/" << "4711";
        // The text of a rule counts only when something stands before it, so an address that
        // begins with it matches no rule.
        QTest::newRow("a rule's text at the very start") << "bbc.co.uk/radio1" << "4711";
        QTest::newRow("another broadcaster") << "http://www.example.com/radio1/" << "4711";
        QTest::newRow("no station id") << "http://www.bbc.co.uk/radio1/" << "";
    }

    void aSiteThatNoRuleKnowsSendsNothing()
    {
        QFETCH(QString, website);
        QFETCH(QString, stationId);
        AppStream stream;
        stream.GetStation().SetStationID(stationId);
        stream.GetStation().SetWebsite(website);
        stream.downloadWebsite();
        // No signal tells that nothing was sent, so the test allows a fixed time for a request to
        // turn up before it counts.
        QTest::qWait(300);
        QCOMPARE(m_web.requestCount(), 0);
    }

    void theDirectorysProgrammeTitleBecomesTheSong()
    {
        // The title is taken from inside Schedule. The start time next to it is not used, as the
        // song must be exactly "Evening Programme".
        m_web.route(directoryTarget(24939),
                    HttpRoute::text("{\"Schedule\":{\"Start\":\"18:00\",\"Title\":\"Evening Programme\"}}", "application/json"));
        AppStream stream;
        QList<uint> events;
        connect(&stream, &BASS::BassQt::sig_bassEvent, this, [&events](BASS::BassQt*, uint code, uint) {
            events << code;
        });
        setStation(stream, QStringLiteral("http://www.bbc.co.uk/radio1/"));
        stream.downloadWebsite();
        QTRY_COMPARE(metadataEvents(events), 1);
        // The programme title is placed in the artist field, not the title field.
        QCOMPARE(stream.GetSong().GetArtist(), QStringLiteral("Evening Programme"));
        QVERIFY(stream.hasWebsiteInfo());
        QVERIFY(stream.coverArtPixmap().isNull());
    }

    void theTalkStationsPageGivesTitleAndPictureTogether()
    {
        AppStream stream;
        QList<uint> events;
        connect(&stream, &BASS::BassQt::sig_bassEvent, this, [&events, &stream](BASS::BassQt*, uint code, uint) {
            // The title waits for the picture.
            if (code == BASS::WM_BASS_METADATA)
                QVERIFY(!stream.coverArtPixmap().isNull());
            events << code;
        });
        setStation(stream, m_web.url(QString::fromLatin1(kTalkPath)).toString());
        stream.downloadWebsite();
        QTRY_COMPARE(metadataEvents(events), 1);
        QCOMPARE(stream.GetSong().GetArtist(), QStringLiteral("Morning Show 6am - 10am"));
        QCOMPARE(stream.coverArtPixmap().size(), QSize(4, 4));
        // The picture is the last request because its address is known only after the page has
        // been read. The relative src is resolved against the talk root address set in
        // initTestCase.
        QCOMPARE(m_web.lastRequest().target, QByteArray("/s/b.jpg"));
        // A page asked for with its own path and an empty query.
        QCOMPARE(m_web.requests().first().target, kTalkPath + "?");
    }

    void aPageThatGivesNothingChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("picture");
        QTest::newRow("no picture block") << QByteArray("<html><span class=\"onairnow\">News</span></html>")
                                          << QByteArray("/s/b.jpg");
        // The page is copied first because replace changes the array it is called on. No route
        // exists for gone.jpg, so the page reads well and only the picture fails.
        QTest::newRow("a picture that cannot be fetched") << QByteArray(kTalkPage).replace("/s/b.jpg", "/s/gone.jpg")
                                                          << QByteArray("/s/gone.jpg");
        QTest::newRow("an empty page") << QByteArray() << QByteArray("/s/b.jpg");
    }

    void aPageThatGivesNothingChangesNothing()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, picture);
        // A path of its own keeps the good page at kTalkPath intact for the other tests, and it
        // still contains the text that marks the talk station.
        const QByteArray path = "/other/lbc.co.uk/";
        m_web.route(path, HttpRoute::text(page, "text/html"));
        AppStream stream;
        QList<uint> events;
        connect(&stream, &BASS::BassQt::sig_bassEvent, this, [&events](BASS::BassQt*, uint code, uint) {
            events << code;
        });
        setStation(stream, m_web.url(QString::fromLatin1(path)).toString());
        stream.downloadWebsite();
        QVERIFY(m_web.waitForRequests(1));
        // Leaves time for a second request and for an event, neither of which may be there in the
        // rows without a usable page.
        QTest::qWait(500);
        QCOMPARE(metadataEvents(events), 0);
        QVERIFY(stream.GetSong().IsEmpty());
        QVERIFY(!stream.hasWebsiteInfo());
        // A failed attempt leaves the count at 0; only a success moves it, as the test with the
        // fixed clock shows.
        QCOMPARE(stream.websiteTicks(), 0u);
        // The page is the first request, so a second one means the picture was asked for. That
        // happens only in the row whose page names gone.jpg; the other two stop after the page.
        const bool pictureAsked = m_web.requestCount() > 1;
        QCOMPARE(pictureAsked, picture == "/s/gone.jpg");
    }

    void theTalkPageIsReadIntoItsFields()
    {
        AppStream stream;
        // The page is put in capitals and one phrase is then restored. The tags are thus found in
        // capitals, while the words "More detail about" are cut off only in their original
        // spelling.
        const QVariantMap result = QT_EXT::parseJson(stream.ParseStationPage(
            QStringLiteral("http://www.lbc.co.uk/"), QString::fromLatin1(kTalkPage).toUpper().replace(
                QStringLiteral("MORE DETAIL ABOUT MORNING SHOW"), QStringLiteral("More detail about Morning Show"))))
                                       .toMap();
        // Markers in any letter case; the words removed only as written.
        QCOMPARE(result.value("onairnow").toString(), QStringLiteral("BREAKFAST"));
        QCOMPARE(result.value("time").toString(), QStringLiteral("6AM - 10AM"));
        QCOMPARE(result.value("title").toString(), QStringLiteral("Morning Show 6AM - 10AM"));
        // The root address loses its last character, the slash, because the picture's path brings
        // its own.
        QCOMPARE(result.value("img").toString(), m_web.url().toString().chopped(1) + QStringLiteral("/S/B.JPG"));
    }

    void theTitleIsCleanedBeforeItIsShown_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        // The longer mark has to be replaced before the shorter one: if quote and > went first,
        // the slash would be left over and the result would be "Artist/ - Song".
        QTest::newRow("slash, quote and >") << "Artist/\">Song" << "Artist - Song";
        QTest::newRow("quote and >") << "A\">B" << "A - B";
        QTest::newRow("link opening") << "<a href=\"Show" << "Show";
        // Line breaks are removed without a blank in their place, so "Late" and "Show" join up,
        // while a run of blanks shrinks to one and those at the ends go.
        QTest::newRow("line breaks and blanks") << "  Late\r\nShow   Tonight " << "LateShow Tonight";
    }

    void theTitleIsCleanedBeforeItIsShown()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        // The text of the reply does not matter, as TitledStream ignores it; the request only has
        // to succeed so that the title is processed.
        m_web.route(directoryTarget(24940), HttpRoute::text("any page"));
        TitledStream stream;
        stream.title = raw;
        setStation(stream, QStringLiteral("http://www.bbc.co.uk/radio2/"));
        stream.downloadWebsite();
        QTRY_VERIFY(stream.hasWebsiteInfo());
        QCOMPARE(stream.GetSong().GetArtist(), shown);
    }

    // A success at 10:50:12 sets the count to 3000, which is 50 minutes of 60 seconds; the 12
    // seconds are left out. After 1000 more ticks the count is 4000 and nothing has been asked.
    // The next tick starts the fetch, and its success sets the count to 3000 again because the
    // clock stands still.
    void aSuccessAtTenToTheHourMovesTheNextFetchPastTheNextHour()
    {
        QVERIFY(openAudioLibrary());
        IcyTestServer radio;
        QVERIFY(startRadio(radio));
        m_web.route(directoryTarget(24941), HttpRoute::text("{\"Schedule\":{\"Title\":\"Concert\"}}"));
        {
            AppStream stream;
            stream.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 50, 12)); });
            QVERIFY(stream.ConnectURL(radio.url().toString(), 0));
            setStation(stream, QStringLiteral("http://www.bbc.co.uk/radio3/"));
            stream.downloadWebsite();
            QTRY_VERIFY(stream.hasWebsiteInfo());
            QCOMPARE(stream.websiteTicks(), 3000u);
            m_web.clearRequests();
            // Calling the tick by hand lets 1000 seconds pass at once. The event loop does not run
            // meanwhile, so the wait further down gives a request time to show itself.
            for (int second = 0; second < 1000; ++second)
                stream.connectionTick();
            QVERIFY(stream.IsPlaying());
            QCOMPARE(stream.websiteTicks(), 4000u);
            QTest::qWait(200);
            QCOMPARE(m_web.requestCount(), 0);
            stream.connectionTick();
            QVERIFY(m_web.waitForRequests(1));
            QCOMPARE(m_web.lastRequest().target, directoryTarget(24941));
            QTRY_COMPARE(stream.websiteTicks(), 3000u);
            stream.stopStream(false);
        }
        // The block above has ended, so the stream is already destroyed when the library it plays
        // through is freed.
        BASS::CBass::Free();
    }

private:
    LocalHttpServer m_web;
};

VELMORA_TEST_MAIN(TestAppStreamWebsite)
#include "test_appstream_website.moc"
