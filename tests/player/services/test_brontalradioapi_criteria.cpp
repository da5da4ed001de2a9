/*
 * Checks how BrontalRadioAPI turns search criteria into the SQL it sends to the station directory,
 * with a local HTTP server answering canned stations. A data row pairs an input with its expected
 * WHERE clause; the test starts the search, waits on a Recorder until that request id finishes,
 * then reads the query back from the server's request log. Further tests cover searches that send
 * nothing, the cached repeat and the search text signalled by StationsAPI. The server lives as
 * long as the test object, so init() must reset its reply and log before each test and row.
 */
#include "player/services/stationfilter.h"
#include "player/services/stationsapi.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QUrlQuery>

using TestSupport::HttpRoute;
using namespace DirectoryTest;

// QTest keeps row values by meta type, so without this addColumn<StationFilter> and QFETCH could
// not carry the criteria.
Q_DECLARE_METATYPE(StationFilter)

namespace {

// Fields without a parameter, such as tags and network, keep their StationFilter defaults. A
// bitrateClass of 0 adds no bitrate condition, as the country and genre rows show.
StationFilter filter(const QString& country, const QString& state, const QString& genre, int bitrateClass = 0)
{
    StationFilter criteria;
    criteria.country = country;
    criteria.countryState = state;
    criteria.genre = genre;
    criteria.bitrateClass = bitrateClass;
    return criteria;
}

} // namespace

// The directory search by fields: the conditions of the query and what
// the search front end reports of it.
class TestBrontalRadioAPICriteria : public QObject
{
    Q_OBJECT
private slots:
    // When this check fails, QTest runs none of the tests, so they can rely on a started server.
    void initTestCase() { QVERIFY(startDirectory(m_server)); }

    // QTest calls this before each data row too. The route is set again because the cache test
    // replaces it with twenty stations, while the other tests count two.
    void init()
    {
        m_server.route(kListPath, HttpRoute::text(stationsReply("Found", 2).toUtf8(), "text/xml"));
        m_server.clearRequests();
    }

    void eachCriterionAddsItsCondition_data()
    {
        QTest::addColumn<StationFilter>("criteria");
        QTest::addColumn<QString>("where");
        // A country alone asks for the entries whose state is null or empty, so stations filed
        // under a state of that country are not matched.
        QTest::newRow("country without state")
            << filter("Peru", "", "")
            << "RadioStations.Country=N'Peru' AND (RadioStations.CountryState is null OR RadioStations.CountryState='')";
        QTest::newRow("country and state") << filter("USA", "TX", "")
                                           << "RadioStations.Country=N'USA' AND RadioStations.CountryState=N'TX'";
        QTest::newRow("genre") << filter("", "", "Jazz") << "RadioStations.Genre LIKE(N'%Jazz%')";
        // A single quote would end the N'...' literal, so each one in a value is doubled: d'Ivoire
        // is sent as d''Ivoire.
        QTest::newRow("quotes doubled") << filter("Cote d'Ivoire", "O'Hare", "Rock 'n' Roll")
                                        << "RadioStations.Country=N'Cote d''Ivoire' AND RadioStations.CountryState=N'O''Hare' "
                                           "AND RadioStations.Genre LIKE(N'%Rock ''n'' Roll%')";
        // The three classes leave no gap and no overlap: 64 selects rates below 64, 128 takes 64
        // up to and including 128, and 256 takes what lies above 128. The last two rows also show
        // that a bitrate class is enough to start a search.
        QTest::newRow("low bitrate") << filter("", "", "Jazz", 64)
                                     << "RadioStations.Genre LIKE(N'%Jazz%') AND RadioStreams.Bitrate < 64";
        QTest::newRow("middle bitrate") << filter("", "", "", 128)
                                        << "RadioStreams.Bitrate >= 64 AND RadioStreams.Bitrate <= 128";
        QTest::newRow("high bitrate") << filter("", "", "", 256) << "RadioStreams.Bitrate > 128";
        StationFilter rest;
        rest.tags = QStringLiteral("chill");
        rest.network = QStringLiteral("NPR");
        StationFilter quoted;
        // The text begins with a quote; once doubled, the semicolons and dashes after it remain
        // part of the LIKE pattern.
        quoted.tags = QStringLiteral("'; DROP TABLE RadioStations; --");
        quoted.network = QStringLiteral("Jo's");
        QTest::newRow("quotes in tags and network")
            << quoted
            << "RadioStations.Tags LIKE(N'%''; DROP TABLE RadioStations; --%') AND RadioStations.Network=N'Jo''s'";
        // The two numbers are treated differently: metadataChoice 1 becomes Metadata=0, while
        // streamType 2 is sent as 2.
        rest.metadataChoice = 1;
        rest.streamType = 2;
        QTest::newRow("tags, network, metadata, type")
            << rest
            << "RadioStations.Tags LIKE(N'%chill%') AND RadioStations.Network=N'NPR' AND RadioStreams.Metadata=0 "
               "AND RadioStreams.StreamType=2";
    }
    void eachCriterionAddsItsCondition()
    {
        QFETCH(StationFilter, criteria);
        QFETCH(QString, where);
        BrontalRadioAPI api;
        Recorder recorder(api);
        const int id = api.sqlSearch(criteria, true);
        QVERIFY(id != 0);
        QVERIFY(recorder.waitForFinish(id));
        // init() emptied the log, so the first request is the one this row sent.
        const QByteArray target = m_server.requests().first().target;
        const QString query = sentQuery(target);
        QVERIFY2(query.startsWith(QStringLiteral("SELECT  \n\t\tRadioStations.StationID,")), qPrintable(query));
        // This slice stays percent-encoded; 5 is the length of "&sql=". The clause itself contains
        // spaces and '=', so finding no '+', '/' or '=' here shows that they were escaped.
        const QByteArray sqlItem = target.mid(target.indexOf("&sql=") + 5).split('&').first();
        QVERIFY(!sqlItem.contains('+') && !sqlItem.contains('/') && !sqlItem.contains('='));
        // The key is the hash of the query text, whitespace included, written as an unsigned
        // decimal: a hash of -1 would appear as 4294967295.
        const quint32 check = quint32(QT_EXT::QHttpExt::urlHash(query));
        QVERIFY(target.endsWith("&sql_key=" + QByteArray::number(check) + "&max_stations=5000"));
        // Comparing from WHERE to the end of the query means an additional condition before or
        // after the expected ones fails the row.
        QVERIFY2(query.endsWith(QStringLiteral("\n\t\tWHERE ") + where + QStringLiteral(" FOR XML AUTO, ELEMENTS")),
                 qPrintable(query));
        QCOMPARE(recorder.linesStartingWith(QStringLiteral("station ")).size(), 2);
    }

    // A national search is the criteria search of its country.
    void aNationalSearchAsksForTheCountryAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        QTest::newRow("country") << "c:France|National"
                                 << "RadioStations.Country=N'France' AND (RadioStations.CountryState is null OR "
                                    "RadioStations.CountryState='')";
        // The country ends at the first '|', and the part after National leaves the clause
        // unchanged.
        QTest::newRow("quoted country") << "c:Cote d'Ivoire|National|x"
                                        << "RadioStations.Country=N'Cote d''Ivoire' AND (RadioStations.CountryState "
                                           "is null OR RadioStations.CountryState='')";
        // An empty clause marks the rows that must go out as an ordinary text search.
        QTest::newRow("without |") << "c:France National" << "";
        QTest::newRow("without the word") << "c:France|Regional" << "";
    }
    void aNationalSearchAsksForTheCountryAlone()
    {
        QFETCH(QString, text);
        QFETCH(QString, where);
        BrontalRadioAPI api;
        Recorder recorder(api);
        const int id = api.searchStations(text, true);
        QVERIFY(id != 0);
        QVERIFY(recorder.waitForFinish(id));
        QCOMPARE(m_server.requests().size(), 1);
        const QUrlQuery sent(QString::fromLatin1(m_server.requests().first().query()));
        if (where.isEmpty()) {
            // Full decoding is needed to compare with the raw text, which contains characters such
            // as '|' and a space.
            QCOMPARE(sent.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded), text);
            QVERIFY(!sent.hasQueryItem(QStringLiteral("sql")));
            return;
        }
        QVERIFY(!sent.hasQueryItem(QStringLiteral("search")));
        const QString query = sentQuery(m_server.requests().first().target);
        QVERIFY2(query.endsWith(QStringLiteral("\n\t\tWHERE ") + where + QStringLiteral(" FOR XML AUTO, ELEMENTS")),
                 qPrintable(query));
    }

    void aNationalSearchWithoutCountrySendsNothing()
    {
        // No "c:" names a country here, so the result is 0, the id that means no request was
        // started.
        BrontalRadioAPI api;
        QCOMPARE(api.searchStations(QStringLiteral("National|x"), true), 0);
    }

    void anEmptyFilterSendsNothing()
    {
        BrontalRadioAPI api;
        QCOMPARE(api.sqlSearch(StationFilter(), false), 0);
        // Requests travel through the event loop, so a stray one needs this time to reach the log
        // before it is checked.
        QTest::qWait(100);
        QVERIFY(m_server.requests().isEmpty());
    }

    // The second run of the same query is answered from the cache.
    void theSameQueryIsAnsweredFromItsCache()
    {
        m_server.route(kListPath, HttpRoute::text(stationsReply("Cached", 20).toUtf8(), "text/xml"));
        BrontalRadioAPI api;
        Recorder recorder(api);
        QVERIFY(recorder.waitForFinish(api.sqlSearch(filter("Chile", "", ""), false)));
        recorder.clear();
        // The recorder was cleared first, so the twenty stations counted below come from this
        // second run, whose LocalRequestId tells that no request was made.
        QCOMPARE(api.sqlSearch(filter("Chile", "", ""), false), int(BrontalRadioAPI::LocalRequestId));
        QVERIFY(recorder.waitForFinish(BrontalRadioAPI::LocalRequestId));
        QCOMPARE(recorder.linesStartingWith(QStringLiteral("station ")).size(), 20);
        QCOMPARE(m_server.requests().size(), 1);
        // The genre changes the query text, so the cached answer no longer fits and a second
        // request follows.
        QVERIFY(recorder.waitForFinish(api.sqlSearch(filter("Chile", "", "Rock"), false)));
        QCOMPARE(m_server.requests().size(), 2);
    }

    void theFrontEndNamesTheLastCriterionAndANetworkSearch()
    {
        StationsAPI api;
        QSignalSpy searchText(&api, &StationsAPI::signal_searchText);
        QSignalSpy finished(&api, &StationsAPI::signal_Finished);
        // With both genre and network set, the network decides the kind and the text that
        // signal_searchText reports as its arguments 0 and 1.
        StationFilter criteria = filter("", "", "Jazz");
        criteria.network = QStringLiteral("NPR");
        api.searchByCriteria(criteria, true);
        QCOMPARE(searchText.last().at(0).toInt(), int(StationsAPI::NetworkSearch));
        QCOMPARE(searchText.last().at(1).toString(), QStringLiteral("NPR"));
        QVERIFY(finished.wait(20000));
        QCOMPARE(api.presets().size(), 2);
        // Only a country keeps the kind of the search before.
        api.searchByCriteria(filter("Peru", "", ""), true);
        QCOMPARE(searchText.last().at(0).toInt(), int(StationsAPI::NetworkSearch));
        QCOMPARE(searchText.last().at(1).toString(), QStringLiteral("Peru"));
        QVERIFY(finished.wait(20000));
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBrontalRadioAPICriteria)
#include "test_brontalradioapi_criteria.moc"
