/*
 * Drives the schedule service against one local server that plays the information service, the
 * search page and the station page. A station with an id is asked for directly; one without is
 * first searched by name, and the id found there leads to the information request. The result is
 * written into the Preset, and signal_Ready tells that it is there, so the tests wait for the
 * signal and then read the station's HTML, mode and id. The order and number of logged requests
 * show which path was taken, so the log is cleared before each test.
 */
#include "player/services/httpscheduleinfo.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/storage/databasetest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <memory>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// Serves both as the route's key and as the expected request target, so the query has to match to
// the letter.
QByteArray infoTarget(const QString& id)
{
    return "/2.0/json/TuneJson.aspx?StationId=" + id.toUtf8();
}

const QString kNothingFound = QStringLiteral("Nothing found");

} // namespace

// The on-air fragment of a station's page: RadioTime's information on the
// station, TuneIn's search page and the station's TuneIn page.
class TestHttpScheduleInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set up before the settings are written, because the path of the shared ini file is
        // derived from this folder's database folder.
        m_program = std::make_unique<DatabaseTest::ProgramFolder>();
        QVERIFY(m_site.start());
        const QString site = m_site.url().toString(QUrl::StripTrailingSlash);
        const QString shared = QFileInfo(m_program->databaseFolder()).path() + QStringLiteral("/Ondrel/Velmora.ini");
        // Both services get the same address, so requestCount adds up information, search and
        // station page requests.
        StorageTest::writeIni(shared, QStringLiteral("Services/TuneIn"), site);
        StorageTest::writeIni(shared, QStringLiteral("Services/RadioTime"), site);
    }

    void init() { m_site.clearRequests(); }

    void theStationInformationGivesTheFragment_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("html");
        const QString now = "<tr><td><b>Now</b>: <td></tr><tr><td><i>%1</i></td></tr>";
        // In the keywords both "+" and "%20" stand for a blank: "Daft+Punk%20-%20One" becomes
        // "Daft Punk - One".
        QTest::newRow("the song on the air") << "{\"SongPurchaseUrl\":\"http://s/?keywords=Daft+Punk%20-%20One\"}"
                                             << now.arg("Daft Punk - One");
        // The parameter's name is matched without regard to case. The value is first decoded to
        // "<b> &" and then escaped for HTML, so a song title cannot bring its own tags into the
        // page.
        QTest::newRow("the song escaped") << "{\"SongPurchaseUrl\":\"http://s/?Keywords=%3Cb%3E+%26\"}"
                                          << now.arg("&lt;b&gt; &amp;");
        QTest::newRow("no song: the link")
            << "{\"SongPurchaseUrl\":\"\", \"Url\":\"http://tunein.test/s1\"}"
            << "<br><a href=\"http://tunein.test/s1\">More Information</a>"
                   "<br><a href=\"http://tunein.test/s1\"><i>More Information</i></a>";
        // Only the scheme differs from the row above: an address that is not a web address is
        // dropped, which leaves nothing to show.
        QTest::newRow("no song, a command address is no link")
            << "{\"SongPurchaseUrl\":\"\", \"Url\":\"dravik://play\"}" << kNothingFound;
        // Only the first two entries are shown. 3661 seconds are one hour, one minute and one
        // second, hence 01:01:01; 90000 seconds are 25 hours and show as 01:00:00, since whole
        // days drop out of the time. Titles are escaped like songs.
        QTest::newRow("the schedule: now and next")
            << "{\"Schedule\":[{\"Title\":\"Morning <Show>\",\"SecondsRemaining\":3661},"
               "{\"Title\":\"Noon\",\"SecondsRemaining\":90000},{\"Title\":\"Late\",\"SecondsRemaining\":5}]}"
            << "<table class=\"tblDefault\"><tr><td><b>Now</b>: </td></tr><tr><td><i>Morning &lt;Show&gt;</i></td></tr>"
               "<tr><td><i>01:01:01 remaining</i></td></tr><tr><td><b>Next</b>: </td></tr>"
               "<tr><td><i>Noon 01:00:00</i></td></tr></table>";
        QTest::newRow("nothing usable") << "{\"Name\":\"x\"}" << kNothingFound;
        QTest::newRow("no JSON") << "not json" << kNothingFound;
    }

    void theStationInformationGivesTheFragment()
    {
        QFETCH(QString, json);
        QFETCH(QString, html);
        // The id is taken from the row's text and lies between 1 and 100000, so rows very likely
        // ask for different stations and do not meet a route left by another row.
        const QString id = QString::number(qHash(json) % 100000 + 1);
        m_site.route(infoTarget(id), HttpRoute::text(json.toUtf8(), "application/json"));
        const Preset::PresetPtr preset = station(id);
        HttpScheduleInfo info;
        QSignalSpy ready(&info, &HttpScheduleInfo::signal_Ready);
        QVERIFY(info.requestMini(preset) != 0);
        QVERIFY(ready.wait(30000));
        // The fragment is already in the station when the signal comes; the signal is just the
        // notice.
        QCOMPARE(preset->infoHtml(), html);
        QCOMPARE(preset->infoMode(), QStringLiteral("Mini"));
        QCOMPARE(m_site.requestCount(), 1);
    }

    void fullReadsTheStationPageFirst_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("html");
        // The title's entity ends up escaped once, not twice. A title made up of a script only
        // leaves an empty cell, but its row with the time stays.
        QTest::newRow("programme table")
            << "<div class=\"topics_list\"><span class=\"start_time\">06:00</span><a class=\"show_name\" href=\"x\">"
               "Early &amp; Bright</a></div><div class=\"topics_list\"><span class=\"start_time\">09:00</span>"
               "<a class=\"show_name\" href=\"y\"><script>x</script></a></div>"
            << "<table><tr><td>06:00</td><td>Early &amp; Bright</td></tr><tr><td>09:00</td><td></td></tr></table>";
        // The second card has an artist but no song column, so the list ends there and "Lonely" is
        // not shown. The entity in the first artist's name is decoded to a plain apostrophe.
        QTest::newRow("recent songs, ending at the first missing row")
            << "<div class=\"card\"><span class=\"artistCol\"><a href=\"a\">Guns N&#39; Roses</a></span>"
               "<span class=\"songCol\">Patience</span></div><div class=\"card\"><span class=\"artistCol\">"
               "<a href=\"b\">Lonely</a></span></div><p>The rest of the page</p>"
            << "<table><tr><td>Guns N' Roses</td><td>Patience</td></tr></table>";
        QTest::newRow("neither") << "<html><body>nothing</body></html>" << kNothingFound;
    }

    void fullReadsTheStationPageFirst()
    {
        QFETCH(QString, page);
        QFETCH(QString, html);
        const QString id = QString::number(qHash(page) % 100000 + 1);
        const QString pageUrl = m_site.url(QStringLiteral("/station/") + id).toString();
        // The information answer names the station page, so it has to be fetched before the page
        // even when the full view is wanted.
        m_site.route(infoTarget(id), HttpRoute::text(QStringLiteral("{\"Url\":\"%1\"}").arg(pageUrl).toUtf8()));
        m_site.route("/station/" + id.toUtf8(), HttpRoute::text(page.toUtf8(), "text/html"));
        const Preset::PresetPtr preset = station(id);
        HttpScheduleInfo info;
        QSignalSpy ready(&info, &HttpScheduleInfo::signal_Ready);
        QVERIFY(info.requestFull(preset) != 0);
        QVERIFY(ready.wait(30000));
        // Two transfers, but one signal: the step from the information to the page is not
        // reported.
        QCOMPARE(ready.count(), 1);
        QCOMPARE(m_site.requestCount(), 2);
        QCOMPARE(m_site.lastRequest().target, "/station/" + id.toUtf8());
        QCOMPARE(preset->infoHtml(), html);
    }

    // Covers the longest way: search page, id, information. The id found is kept in the station
    // and, for a favourite, in the database as well.
    void aSearchPageGivesTheIdOfAFavourite()
    {
        // The id is the first argument of the play link, here 42.
        const QByteArray search = "<html><div class=\"actions\"><a href=\"javascript:play(42, 'x')\">Play</a></div></html>";
        // The route has no query, yet it answers the search request that carries one.
        m_site.route("/search/", HttpRoute::text(search, "text/html"));
        m_site.route(infoTarget("42"), HttpRoute::text("{\"SongPurchaseUrl\":\"http://s/?keywords=A+-+B\"}"));
        const Preset::PresetPtr preset = station(QString());
        preset->setFavorite(true);
        // The station has to be in the database before the request, so that there is a stored
        // record to receive the id.
        StationFavoritesDatabase::instance().saveStation(preset.data(), 0);
        HttpScheduleInfo info;
        QSignalSpy ready(&info, &HttpScheduleInfo::signal_Ready);
        QVERIFY(info.requestFull(preset) != 0);
        QVERIFY(ready.wait(30000));
        QCOMPARE(preset->radioTimeId(), QStringLiteral("42"));
        // The information answer has a song but no page address, so the station ends in mode Mini
        // although the full view was asked for.
        QCOMPARE(preset->infoMode(), QStringLiteral("Mini"));
        QVERIFY(preset->infoHtml().contains(QStringLiteral("<i>A - B</i>")));
        QCOMPARE(m_site.requests().at(0).target, QByteArray("/search/?query=Jazz%20Cafe"));
        QCOMPARE(m_site.requests().at(1).target, infoTarget("42"));

        QList<Preset*> stored;
        StationFavoritesDatabase::instance().allStations(stored);
        // The list holds plain pointers that the caller has to delete. On an empty list value(0)
        // gives null, and the size check below then ends the test before the record is read.
        const std::unique_ptr<Preset> saved(stored.value(0));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(saved->radioTimeId(), QStringLiteral("42"));
    }

    void aSearchPageWithoutIdFollowsTheSuggestion()
    {
        // An id of 0 in the play link counts as none, so the service goes on to the suggested
        // page.
        const QByteArray search = "<html><div class=\"actions\"><a href=\"javascript:play(0, 'x')\">Play</a></div>"
                                  "You might have been looking for <a href=\"/suggested/1\">Jazz Cafe</a></html>";
        m_site.route("/search/", HttpRoute::text(search, "text/html"));
        m_site.route("/suggested/1", HttpRoute::text("<html>no play link here</html>", "text/html"));
        const Preset::PresetPtr preset = station(QString());
        HttpScheduleInfo info;
        QSignalSpy ready(&info, &HttpScheduleInfo::signal_Ready);
        QVERIFY(info.requestMini(preset) != 0);
        QVERIFY(ready.wait(30000));
        QCOMPARE(preset->infoHtml(), kNothingFound);
        QVERIFY(preset->radioTimeId().isEmpty());
        QCOMPARE(m_site.lastRequest().target, QByteArray("/suggested/1"));
        // The search and the suggestion are the only requests: without an id no station
        // information is asked for.
        QCOMPARE(m_site.requestCount(), 2);
    }

    void failuresAreShown()
    {
        m_site.route(infoTarget("404"), HttpRoute::withStatus(404));
        const Preset::PresetPtr preset = station(QStringLiteral("404"));
        HttpScheduleInfo info;
        QSignalSpy ready(&info, &HttpScheduleInfo::signal_Ready);
        QVERIFY(info.requestMini(preset) != 0);
        QVERIFY(ready.wait(30000));
        QCOMPARE(preset->infoHtml(), QStringLiteral("Failed to download station information."));

        // A station page that fails shows the transfer's error.
        m_site.route(infoTarget("405"), HttpRoute::text("{\"Url\":\"http://127.0.0.1:9/none\"}"));
        // The information arrives, but the page address in it leads to port 9, not to the test
        // server. The error's wording depends on the system, so the test checks only that there is
        // a text other than the usual one.
        const Preset::PresetPtr other = station(QStringLiteral("405"));
        QVERIFY(info.requestFull(other) != 0);
        QVERIFY(ready.wait(30000));
        QVERIFY(!other->infoHtml().isEmpty());
        QVERIFY(other->infoHtml() != kNothingFound);

        // The search for a station without id runs in the background: its
        // failure shows in the page, never in a box.
        m_site.route("/search/?query=Jazz%20Cafe", HttpRoute::withStatus(404));
        // This station has the same name as the others but no id, which sends the request to the
        // search.
        const Preset::PresetPtr unknown = station(QString());
        TestSupport::ModalBoxHelper boxes;
        QVERIFY(info.requestMini(unknown) != 0);
        QVERIFY(ready.wait(30000));
        QCOMPARE(unknown->infoHtml(), QStringLiteral("Failed to download station information."));
        QVERIFY(boxes.texts().isEmpty());
    }

    // Two stations asked at once, and the list drops the first before its
    // (slower) answer comes: the service holds the station till then, the
    // answer lands in it, and the other station gets its own.
    void aStationDroppedBeforeItsAnswerStillTakesIt()
    {
        HttpRoute slow = HttpRoute::text("{\"SongPurchaseUrl\":\"http://s/?keywords=A+-+B\"}");
        // The answer of 46 bytes goes out in six pieces of up to 8 bytes with 20 ms between them,
        // which leaves time to drop the station first.
        slow.pieceSize = 8;
        slow.pieceDelayMs = 20;
        m_site.route(infoTarget("71"), slow);
        m_site.route(infoTarget("72"), HttpRoute::text("{\"SongPurchaseUrl\":\"http://s/?keywords=C+-+D\"}"));
        Preset::PresetPtr dropped = station(QStringLiteral("71"));
        const Preset::PresetPtr kept = station(QStringLiteral("72"));
        // Watches the station without keeping it alive, so it turns null as soon as the last
        // holder lets go.
        const QWeakPointer<Preset> droppedRecord = dropped;
        HttpScheduleInfo info;
        // The texts are copied inside the handler, because the dropped station may be gone once
        // the signal has been delivered.
        QMap<QString, QString> answers;
        connect(&info, &HttpScheduleInfo::signal_Ready, this,
                [&answers](Preset* answered) { answers.insert(answered->radioTimeId(), answered->infoHtml()); });
        QVERIFY(info.requestMini(dropped) != 0);
        QVERIFY(info.requestMini(kept) != 0);
        dropped.reset();
        // The test's own pointer is gone, so whatever still holds the station belongs to the
        // service.
        QVERIFY(!droppedRecord.isNull());

        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 30000);
        QVERIFY2(answers.value("71").contains("<i>A - B</i>"), qPrintable(answers.value("71")));
        QVERIFY(kept->infoHtml().contains("<i>C - D</i>"));
        QCOMPARE(answers.value("72"), kept->infoHtml());
        // After the answer the service has to let go as well; a reference kept here would hold on
        // to dropped stations.
        QVERIFY(droppedRecord.isNull());
    }

private:
    // Builds a station with one stream. An empty id is what makes the service search by the name
    // "Jazz Cafe"; any other id is asked for directly.
    static Preset::PresetPtr station(const QString& radioTimeId)
    {
        auto preset = Preset::PresetPtr::create();
        preset->setStationId(QStringLiteral("s1"));
        preset->setStationName(QStringLiteral("Jazz Cafe"));
        auto stream = Preset::StreamPtr::create();
        stream->setUrl(QStringLiteral("http://stream.test/jazz"));
        stream->ensureStreamId();
        preset->addStream(stream, true);
        preset->setRadioTimeId(radioTimeId);
        return preset;
    }

    // Kept as a member so that the folder with the settings and the database outlasts the single
    // tests.
    std::unique_ptr<DatabaseTest::ProgramFolder> m_program;
    LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestHttpScheduleInfo)
#include "test_httpscheduleinfo.moc"
