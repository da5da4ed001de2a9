/*
 * Drives the Live365 calls of the directory client against a local HTTP server and compares the
 * requests it sends with the stations and songs it reports. The site address, the VIP flag and the
 * session ID reach the client through the AppSettings singleton, so the tests share them, and
 * init() resets the last two before each row. Replies are built as XML text, served from a route
 * and collected by a recorder that listens to the client's signals. Routes outlive a test, so the
 * one that replaces the directory reply puts the empty one back as its last step.
 */
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetstream.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/testmain.h"

#include <QInputDialog>
#include <QWindow>

using namespace DirectoryTest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

const QByteArray kDirectoryPath = "/cgi-bin/directory.cgi";

// Flattens a station to one line, so that a row can state its whole expectation as a single
// string. The type and the bitrate need arg() calls of their own because the overload for several
// texts takes strings only.
QString stationText(const BASS::Station* station)
{
    return QStringLiteral("%1|%2|%3|%4|type %5|%6 kbps|%7|%8")
        .arg(station->GetName(), station->GetGenre(), station->GetCountryState(), station->GetCountry())
        .arg(station->GetStream().GetType())
        .arg(station->GetStream().GetBitrate())
        .arg(station->IsMembersOnly() ? "members only" : "public", station->GetLogo());
}

// Copies the values out while a signal is being delivered, so the checks don't depend on how long
// the reported station lives. It has to be created before the request is made, or early signals
// are missed.
class Live365Recorder : public QObject
{
public:
    explicit Live365Recorder(BrontalRadioAPI& api)
    {
        // The four lists grow together, so the same index means the same station in each of them.
        connect(&api, &BASS::BaseRadioAPI::signal_stationFound, this, [this](const BASS::Station* station) {
            stations << stationText(station);
            ids << station->GetStationID();
            urls << station->GetStream().GetURL();
            websites << station->GetWebsite();
        });
        connect(&api, &BrontalRadioAPI::signal_trackFound, this,
                [this](const BASS::Song& song) { songs << song.GetArtist() + " - " + song.GetTitle(); });
        // The success flag is dropped; the tests only wait for one entry here before they read the
        // other lists.
        connect(&api, &BASS::BaseRadioAPI::signal_requestFinished, this, [this](int id, bool) { finished << id; });
    }
    QStringList stations;
    QStringList ids;
    QStringList urls;
    QStringList websites;
    QStringList songs;
    QList<int> finished;
};

// The marker numbers, not their places in the text, match the arguments: %3 (location) stands
// before %2 (broadcaster). Values go in unescaped, so they must not hold & or <. Genre and
// connection are fixed, which is why the rows expect "Jazz" and "64 kbps". The broadcaster URL is
// a decoy: the expected website is built from the site address and the broadcaster.
QByteArray station(const QString& name, const QString& broadcaster, const QString& location, const QString& codec,
                   const QString& status)
{
    return QStringLiteral("<LIVE365_STATION><STATION_TITLE>%1</STATION_TITLE><STATION_GENRE>Jazz</STATION_GENRE>"
                          "<STATION_LOCATION>%3</STATION_LOCATION><STATION_BROADCASTER>%2</STATION_BROADCASTER>"
                          "<STATION_BROADCASTER_URL>http://ignored</STATION_BROADCASTER_URL>"
                          "<STATION_CODEC>%4</STATION_CODEC><STATION_CONNECTION>64</STATION_CONNECTION>"
                          "<STATION_STATUS>%5</STATION_STATUS></LIVE365_STATION>")
        .arg(name, broadcaster, location, codec, status)
        .toUtf8();
}

// An empty argument gives a well-formed directory without stations, the reply served between
// tests.
QByteArray directoryReply(const QByteArray& stations)
{
    return "<LIVE365_DIRECTORY>" + stations + "</LIVE365_DIRECTORY>";
}

} // namespace

// The Live365 lists of the directory client: searches, the member's lists,
// a station's playlist and the stations of a Live365 web page.
class TestBrontalRadioAPILive365 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        // The server has to run before its address is read, and the address has to be in the
        // settings before a client asks for a list.
        QVERIFY(m_site.start());
        AppSettings::instance().SetLive365SiteUrl(m_site.url().toString());
        m_site.route(kDirectoryPath, HttpRoute::text(directoryReply(QByteArray()), "text/xml"));
    }

    // QtTest runs this before each data row. A VIP flag left over would change the access
    // parameter, and a session ID left over would keep the session dialog from appearing.
    void init()
    {
        m_site.clearRequests();
        AppSettings::instance().SetLive365VIPMember(false);
        AppSettings::instance().SetLive365SessionID(QString());
    }

    void theSearchModesAskTheirLists_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<QString>("query");
        // A single arg() call fills both markers in one pass, so percent codes in the inserted
        // text, such as %26, stay as they are.
        const QString search = "?searchgenre=All&genre=All&site=xml&%1&first=1&access=%2&maxspeed=256&rows=100";
        // An unescaped & would end the parameter after "R", hence R%26B.
        QTest::newRow("1: station names") << 1 << "R&B" << false << search.arg("s_stn=R%26B", "PUBLIC");
        QTest::newRow("2: genres") << 2 << "Jazz" << false << search.arg("s_genre=Jazz", "PUBLIC");
        // Membership changes the access parameter from PUBLIC to ALL; the rest of the query stays
        // the same.
        QTest::newRow("3: station names, a member") << 3 << "a b" << true << search.arg("s_stn=a%20b", "ALL");
        // An empty query stands for a refused mode: the call returns false and sends nothing.
        QTest::newRow("4: nothing") << 4 << "Jazz" << false << "";
    }

    void theSearchModesAskTheirLists()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(bool, vip);
        QFETCH(QString, query);
        AppSettings::instance().SetLive365VIPMember(vip);
        BrontalRadioAPI api;
        QCOMPARE(api.searchLive365(text, mode), !query.isEmpty());
        if (query.isEmpty()) {
            // An absent request can't be waited for, so a stray one gets 200 ms to arrive before
            // the count is read.
            QTest::qWait(200);
            QCOMPARE(m_site.requestCount(), 0);
            return;
        }
        QVERIFY(m_site.waitForRequests(1));
        QCOMPARE(QString::fromUtf8(m_site.lastRequest().target), QString::fromUtf8(kDirectoryPath) + query);
    }

    // In mode 2 the texts "pre" and "rec" ask for the member's lists instead of a genre, "pre" in
    // either case. The session ID typed into the dialog is stored in the settings and used again
    // by the next list.
    void theMembersListsAskForTheSessionOnce()
    {
        TestSupport::DialogAnswers answers;
        // The answer has to be prepared first, because the dialog has come and gone by the time
        // searchLive365() returns.
        answers.acceptAfter([](QDialog* dialog) { static_cast<QInputDialog*>(dialog)->setTextValue("s 1"); });
        BrontalRadioAPI api;
        QVERIFY(api.searchLive365(QStringLiteral("PRE"), 2));
        QCOMPARE(answers.seen(), QStringList{"QInputDialog: Live365 | Session ID:"});
        // The setting holds the text as typed; only the request carries it as s%201.
        QCOMPARE(AppSettings::instance().GetLive365SessionID(), QStringLiteral("s 1"));
        QVERIFY(api.searchLive365(QStringLiteral("rec"), 2));
        QCOMPARE(answers.seen().size(), 1);
        QVERIFY(m_site.waitForRequests(2));
        // Two connections: the requests may arrive in either order.
        QSet<QByteArray> targets{m_site.requests().at(0).target, m_site.requests().at(1).target};
        QCOMPARE(targets, (QSet<QByteArray>{kDirectoryPath + "?genre=Presets&sessionid=s%201&site=xml&rows=100",
                                            kDirectoryPath + "?genre=Recommendations&sessionid=s%201&site=xml&rows=100"}));

        // Ctrl held asks again.
        QWindow window;
        window.show();
        // The key event needs a window to go to, but the modifier state it leaves is that of the
        // application. Ctrl stays down just for the one call.
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        answers.acceptAfter([](QDialog* dialog) { static_cast<QInputDialog*>(dialog)->setTextValue("s2"); });
        QVERIFY(api.searchLive365(QStringLiteral("pre"), 2));
        QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
        // The later tests of the class run with Ctrl up.
        QCOMPARE(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
        QCOMPARE(answers.seen().size(), 2);
        QCOMPARE(AppSettings::instance().GetLive365SessionID(), QStringLiteral("s2"));
        QVERIFY(m_site.waitForRequests(3));
        QCOMPARE(m_site.lastRequest().target, kDirectoryPath + "?genre=Presets&sessionid=s2&site=xml&rows=100");
    }

    // init() has emptied the session ID, so the dialog appears; rejecting it makes the call return
    // false without a request.
    void noSessionAsksNothing()
    {
        TestSupport::DialogAnswers answers;
        answers.reject();
        BrontalRadioAPI api;
        QVERIFY(!api.searchLive365(QStringLiteral("pre"), 2));
        QCOMPARE(answers.seen().size(), 1);
        QTest::qWait(200);
        QCOMPARE(m_site.requestCount(), 0);
    }

    void theDirectoryStationsAreRead_data()
    {
        QTest::addColumn<bool>("vip");
        QTest::addColumn<QByteArray>("stations");
        QTest::addColumn<QString>("expected");
        const QString logo = ":/Saffrel/Resources/live365.gif";
        // The location is split at its commas. A known state code in second place gives both the
        // state and the country: TX becomes Texas, USA.
        QTest::newRow("city and state code") << false << station("A", "a1", "Austin, TX", "mp3", "OK")
                                             << "A|Jazz|Texas|USA|type 1|64 kbps|public|" + logo;
        // Three parts read as city, region and country, the last shortened to UK. A PM_ONLY
        // station is reported here even without membership, unlike on a web page, see
        // aPageReportsItsStations().
        QTest::newRow("city, region and United Kingdom")
            << false << station("B", "b1", "Leeds, Yorkshire, United Kingdom", "MP3PRO", "PM_ONLY")
            << "B|Jazz|Yorkshire|UK|type 7|64 kbps|members only|" + logo;
        // A single word fills neither state nor country, and the codec "aac" gives type 0.
        QTest::newRow("one word") << false << station("C", "c1", "Paris", "aac", "OK")
                                  << "C|Jazz|||type 0|64 kbps|public|" + logo;
        // "France" is no state code, so it becomes the country. "Mp3" gives type 1 like "mp3":
        // case doesn't matter.
        QTest::newRow("city and an unknown code") << true << station("D", "d1", "Lyon, France", "Mp3", "OK")
                                                  << "D|Jazz||France|type 1|64 kbps|public|" + logo;
    }

    void theDirectoryStationsAreRead()
    {
        QFETCH(bool, vip);
        QFETCH(QByteArray, stations);
        QFETCH(QString, expected);
        AppSettings::instance().SetLive365VIPMember(vip);
        m_site.route(kDirectoryPath, HttpRoute::text(directoryReply(stations), "text/xml"));
        BrontalRadioAPI api;
        Live365Recorder recorder(api);
        QVERIFY(api.searchLive365(QStringLiteral("x"), 1));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.finished.size(), 1, 30000);
        QCOMPARE(recorder.stations, QStringList{expected});
        // Derived from the row's station name: "A" gives "a1". A new row has to keep its
        // broadcaster in this form.
        const QString broadcaster = expected.left(1).toLower() + QStringLiteral("1");
        const QString play = m_site.url().toString() + QStringLiteral("cgi-bin/play.pls?stationid=") + broadcaster;
        QCOMPARE(recorder.urls.first(), play);
        // The directory sends no station ID, so the expected one is made from the play address.
        QCOMPARE(recorder.ids.first(), makeStationId(play));
        QCOMPARE(recorder.websites.first(), m_site.url().toString() + QStringLiteral("stations/") + broadcaster);
        m_site.route(kDirectoryPath, HttpRoute::text(directoryReply(QByteArray()), "text/xml"));
    }

    void thePlaylistReportsSongsWithArtistAndTitle()
    {
        // Only the third entry is a song to report. The title NONE and the artist "Station ID/PSA"
        // each rule an entry out.
        const QByteArray reply =
            "<Playlist><PlaylistEntry><Title>NONE</Title><Artist>Band</Artist></PlaylistEntry>"
            "<PlaylistEntry><Title>Spot</Title><Artist>Station ID/PSA</Artist></PlaylistEntry>"
            "<PlaylistEntry><Title>Song</Title><Artist>Band</Artist><Album>LP</Album></PlaylistEntry></Playlist>";
        m_site.route("/pls/front", HttpRoute::text(reply, "text/xml"));
        AppSettings::instance().SetLive365VIPMember(true);
        BrontalRadioAPI api;
        Live365Recorder recorder(api);
        QVERIFY(api.getLive365Playlist(QStringLiteral("h 1")));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.finished.size(), 1, 30000);
        QCOMPARE(recorder.songs, QStringList{"Band - Song"});
        // The handle goes out with the prefix "afl:" and its blank as %20.
        QCOMPARE(m_site.lastRequest().target,
                 QByteArray("/pls/front?handler=playlist&cmd=view&viewType=xml&handle=afl:h%201"));
    }

    void aPageReportsItsStations_data()
    {
        QTest::addColumn<bool>("vip");
        QTest::addColumn<QStringList>("expected");
        const QString logo = ":/Saffrel/Resources/live365.gif";
        QTest::newRow("public stations only") << false << QStringList{"Jazz Cafe|Jazz|||type 1|0 kbps|public|" + logo};
        QTest::newRow("a member sees all")
            << true
            << QStringList{"Jazz Cafe|Jazz|||type 1|0 kbps|public|" + logo,
                           "Club|Dance|||type 1|0 kbps|members only|" + logo};
    }

    void aPageReportsItsStations()
    {
        QFETCH(bool, vip);
        QFETCH(QStringList, expected);
        AppSettings::instance().SetLive365VIPMember(vip);
        // The ID, name and access mark stand in the script array, the genre in the link after the
        // station's second link: Jazz for jazzcafe, Dance for club. The row with an empty ID and
        // the lone 'tail' give no station. No bitrate is reported from a page, hence 0 kbps.
        const QString page = QStringLiteral(
            "<html><script>var gStationIDs = new Array(\n"
            "'jazzcafe', 'Jazz Cafe', \"..\", 12, \"PUBLIC\", 0\n"
            "'club', 'Club', \"..\", 7, \"PM_ONLY\", 0\n"
            "'', '', \"..\", 1, \"PUBLIC\", 0\n"
            "'tail'\n"
            ");</script>"
            "<a href=\"jazzcafe\"' title='Visit station page'><img></a>"
            "<a href=\"jazzcafe\"' title='Visit station page'>Jazz Cafe</a> <a href=\"Jazz\">Jazz</a>"
            "<a href=\"club\"' title='Visit station page'><img></a>"
            "<a href=\"club\"' title='Visit station page'>Club</a> <a href=\"Dance\">Dance</a></html>");
        BrontalRadioAPI api;
        Live365Recorder recorder(api);
        api.parseLive365Page(page);
        QCOMPARE(recorder.stations, expected);
        QCOMPARE(recorder.urls.first(), m_site.url().toString() + QStringLiteral("cgi-bin/play.pls?stationid=jazzcafe"));
        // A page without the array adds nothing, so the count stays that of the first page.
        api.parseLive365Page(QStringLiteral("<html>no stations</html>"));
        QCOMPARE(recorder.stations.size(), expected.size());
    }

private:
    LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestBrontalRadioAPILive365)
#include "test_brontalradioapi_live365.moc"
