/*
 * Exercises StationsAPI, which turns a typed query into a directory search and gathers the
 * stations found. search() works out kind and term and announces them at once, while stations,
 * progress and the end of the search arrive later through the event loop. Some tests therefore
 * check right after the call and others wait for signal_Finished. Others skip the network and call
 * the slots directly, as a directory client would. The server is shared, and its normal reply is
 * set again before each test.
 */
#include "player/services/stationsapi.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

#include <algorithm>

using TestSupport::HttpRoute;
using namespace DirectoryTest;

namespace {

// The id decides whether two presets are the same station. The name only lets a test see which of
// them was kept.
Preset::PresetPtr preset(const QString& id, const QString& name)
{
    Preset::PresetPtr station(new Preset);
    station->setStationId(id);
    station->setStationName(name);
    return station;
}

QStringList names(const StationsAPI& api)
{
    QStringList found;
    for (const Preset::PresetPtr& station : api.presets())
        found << station->stationName();
    return found;
}

} // namespace

class TestStationsAPI : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startDirectory(m_server)); }

    void init()
    {
        // Some tests replace this reply with an empty list or an error, so it is set again before
        // every test and data row.
        m_server.route(kListPath, HttpRoute::text(stationsReply("Jazz", 2).toUtf8(), "text/xml"));
        m_server.clearRequests();
    }

    // URLs hold colons too, but never a prefix.
    void theQueryPrefixNamesTheSearchKind_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("term");
        QTest::newRow("plain text") << "Jazz" << 0 << "Jazz";
        QTest::newRow("country") << "country:Germany" << 1 << "Germany";
        QTest::newRow("short country") << "c:Austria" << 1 << "Austria";
        // States share kind 1 with countries; only genres have a kind of their own, 2.
        QTest::newRow("state") << "state:Texas" << 1 << "Texas";
        QTest::newRow("short state") << "s:Ohio" << 1 << "Ohio";
        QTest::newRow("genre") << "genre:Blues" << 2 << "Blues";
        QTest::newRow("short genre") << "g:Rock" << 2 << "Rock";
        // A prefix that is not known, here because of its capital, is still cut off the term, but
        // the search stays a plain one of kind 0.
        QTest::newRow("prefix case matters") << "Genre:Blues" << 0 << "Blues";
        QTest::newRow("other prefix") << "tag:chill" << 0 << "chill";
        // The colon of an address must not be read as the end of a prefix, so the term stays
        // whole.
        QTest::newRow("stream address") << "http://radio.test:8000/live" << 0 << "http://radio.test:8000/live";
        // With nothing before the colon there is no prefix, and the colon remains part of the
        // term.
        QTest::newRow("leading colon") << ":Jazz" << 0 << ":Jazz";
        QTest::newRow("prefix alone") << "country:" << 1 << "";
    }

    void theQueryPrefixNamesTheSearchKind()
    {
        QFETCH(QString, query);
        QFETCH(int, kind);
        QFETCH(QString, term);
        StationsAPI api;
        QSignalSpy searchText(&api, &StationsAPI::signal_searchText);
        QSignalSpy status(&api, &StationsAPI::signal_statusText);
        api.search(query, true);
        QCOMPARE(searchText.count(), 1);
        QCOMPARE(searchText.first().at(0).toInt(), kind);
        QCOMPARE(searchText.first().at(1).toString(), term);
        // Only the first status text is compared, as progress may add more. The status shows the
        // term without its prefix, while lastQuery() keeps the query as typed so that it can be
        // repeated.
        QCOMPARE(status.first().first().toString(), QStringLiteral("Searching for ") + term + QStringLiteral("..."));
        QCOMPARE(api.lastQuery(), query);
        // The search is still under way here, since nothing has waited for its reply. It is
        // stopped before the object goes away.
        api.stopAll();
    }

    void aSearchGathersTheStationsFoundAndReportsItsEnd()
    {
        StationsAPI api;
        QSignalSpy started(&api, &StationsAPI::signal_Started);
        QSignalSpy finished(&api, &StationsAPI::signal_Finished);
        api.search(QStringLiteral("genre:Jazz"), true);
        QVERIFY(finished.wait(20000));
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().first().toInt(), int(StationsAPI::GenreSearch));
        QCOMPARE(finished.first().first().toInt(), int(StationsAPI::GenreSearch));
        QCOMPARE(names(api), (QStringList{"Jazz 1", "Jazz 2"}));
        // Other directory requests may come after the search's own.
        const QList<TestSupport::HttpRequest> requests = m_server.requests();
        // The directory is sent the full query with its prefix, the colon escaped as %3A. The
        // split into kind and term does not shorten the request.
        QVERIFY(std::any_of(requests.begin(), requests.end(), [](const TestSupport::HttpRequest& request) {
            return request.target.contains("search=genre%3AJazz");
        }));
        QList<Preset*> raw;
        api.getPresets(raw);
        QCOMPARE(raw.size(), 2);
        // getPresets() hands out the same objects that presets() holds, not copies, so a caller
        // must not delete them.
        QCOMPARE(raw.first(), api.presets().first().data());
        // Once the search has ended, no override cursor may be left over the application.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void theFirstPresetOfAStationWins()
    {
        StationsAPI api;
        Preset::PresetPtr first = preset(QStringLiteral("7"), QStringLiteral("From the directory"));
        Preset::PresetPtr again = preset(QStringLiteral("7"), QStringLiteral("From elsewhere"));
        Preset::PresetPtr other = preset(QStringLiteral("8"), QStringLiteral("Another"));
        api.slot_presetFound(first);
        api.slot_presetFound(again);
        api.slot_presetFound(other);
        QCOMPARE(names(api), (QStringList{"From the directory", "Another"}));
        // Clearing must also forget the ids seen so far. Otherwise the preset with id 7 would
        // still be refused when it is offered again below.
        api.clearResults();
        QVERIFY(api.presets().isEmpty());
        api.slot_presetFound(again);
        QCOMPARE(names(api), QStringList{"From elsewhere"});
    }

    void aNewSearchStartsWithEmptyResults()
    {
        StationsAPI api;
        Preset::PresetPtr old = preset(QStringLiteral("1"), QStringLiteral("Old"));
        api.slot_presetFound(old);
        m_server.route(kListPath, HttpRoute::text("<stations/>", "text/xml"));
        QSignalSpy finished(&api, &StationsAPI::signal_Finished);
        api.search(QStringLiteral("Nothing"), true);
        // Checked before the event loop has run, so it is search() itself that drops the old
        // preset and not the empty reply.
        QVERIFY(api.presets().isEmpty());
        QVERIFY(finished.wait(20000));
        QVERIFY(api.presets().isEmpty());
    }

    void repeatingSearchesTheLastQueryAgain()
    {
        StationsAPI api;
        QSignalSpy searchText(&api, &StationsAPI::signal_searchText);
        // Without an earlier query there is nothing to repeat, and the call must not announce a
        // search.
        api.repeatSearch();
        QCOMPARE(searchText.count(), 0);
        QSignalSpy finished(&api, &StationsAPI::signal_Finished);
        api.search(QStringLiteral("c:Peru"), false);
        QVERIFY(finished.wait(20000));
        api.repeatSearch();
        // The repeated search goes through the same prefix split again, so "c:Peru" once more
        // gives the term "Peru".
        QCOMPARE(searchText.count(), 2);
        QCOMPARE(searchText.last().at(1).toString(), QStringLiteral("Peru"));
        // Lets the repeated search finish before the object is destroyed.
        QVERIFY(finished.wait(20000));
    }

    void progressShowsAsADownloadingPercentage_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("status");
        QTest::newRow("half") << 50 << "Downloading: 50%";
        QTest::newRow("none") << 0 << "";
        QTest::newRow("unknown") << -1 << "";
    }

    void progressShowsAsADownloadingPercentage()
    {
        QFETCH(int, percent);
        QFETCH(QString, status);
        StationsAPI api;
        QSignalSpy statusText(&api, &StationsAPI::signal_statusText);
        // The byte counts are the same in every row, so the text must depend on the percentage
        // alone: 50 shows, while 0 and -1 give no status text at all.
        api.slot_APIProgress(500, 1000, percent);
        QCOMPARE(statusText.count(), status.isEmpty() ? 0 : 1);
        if (!status.isEmpty())
            QCOMPARE(statusText.first().first().toString(), status);
    }

    void aFailedSearchSaysWhyAndStillEnds()
    {
        m_server.route(kListPath, HttpRoute::withStatus(500));
        // Has to exist before the search starts, because the failure opens a message box that
        // nobody else would answer.
        TestSupport::ModalBoxHelper boxes;
        StationsAPI api;
        QSignalSpy finished(&api, &StationsAPI::signal_Finished);
        api.search(QStringLiteral("Broken"), true);
        QVERIFY(finished.wait(20000));
        // Waited for separately, so the test does not depend on whether the box or the end of the
        // search comes first.
        QVERIFY(boxes.waitForBoxes(1));
        QVERIFY(!boxes.texts().first().isEmpty());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestStationsAPI)
#include "test_stationsapi.moc"
