/*
 * Checks the request for two random stations: the SQL text it carries, the two stations reported
 * from the reply, and that the reply is not stored on disk. A local server started once for the
 * class answers at the list path, and init() gives it a fresh two-station reply and an empty
 * request log before each row. The tests follow one request at a time by waiting for its ID in the
 * recorder.
 */
#include "tests/player/services/directorytest.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using TestSupport::HttpRoute;
using namespace DirectoryTest;

// The directory's random stations: two rows of a genre, a country or the
// whole directory, in the order the service shuffles them.
class TestBrontalRadioAPIRandom : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startDirectory(m_server)); }

    void init()
    {
        m_server.route(kListPath, HttpRoute::text(stationsReply("Random", 2).toUtf8(), "text/xml"));
        m_server.clearRequests();
    }

    // The genre wins when both are given, as in the Rock and Peru row. A quote inside a value is
    // doubled to stay within the SQL literal: Cote d'Ivoire becomes N'Cote d''Ivoire'. Without
    // genre and country there is no WHERE at all.
    void theQueryAsksForTwoShuffledStationsOfTheGenreElseTheCountry_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("where");
        QTest::newRow("anything") << "" << "" << "ORDER BY NEWID()";
        QTest::newRow("genre") << "Jazz" << ""
                               << "WHERE Genre LIKE(N'%Jazz%') OR Tags LIKE(N'%Jazz%') ORDER BY NEWID()";
        QTest::newRow("genre before country") << "Rock" << "Peru"
                                              << "WHERE Genre LIKE(N'%Rock%') OR Tags LIKE(N'%Rock%') ORDER BY NEWID()";
        QTest::newRow("country") << "" << "Peru" << "WHERE Country=N'Peru' ORDER BY NEWID()";
        QTest::newRow("quoted genre") << "Rock 'n' Roll" << ""
                                      << "WHERE Genre LIKE(N'%Rock ''n'' Roll%') OR Tags LIKE(N'%Rock ''n'' Roll%') "
                                         "ORDER BY NEWID()";
        QTest::newRow("quoted country") << "" << "Cote d'Ivoire" << "WHERE Country=N'Cote d''Ivoire' ORDER BY NEWID()";
    }
    void theQueryAsksForTwoShuffledStationsOfTheGenreElseTheCountry()
    {
        QFETCH(QString, genre);
        QFETCH(QString, country);
        QFETCH(QString, where);
        BrontalRadioAPI api;
        Recorder recorder(api);
        const int id = api.sqlTwoStationsLike(genre, country);
        QVERIFY(id != 0);
        QVERIFY(recorder.waitForFinish(id));
        QCOMPARE(m_server.requests().size(), 1);
        const QString query = sentQuery(m_server.requests().first().target);
        // Only the start and the end of the query are compared, so the list of columns between
        // them can change without breaking the rows.
        QVERIFY2(query.startsWith(QStringLiteral("SELECT TOP 2 \n\t\tRadioStations.StationID,")), qPrintable(query));
        QVERIFY2(query.endsWith(QStringLiteral("\n\t\t") + where + QStringLiteral(" FOR XML AUTO, ELEMENTS")),
                 qPrintable(query));
        QCOMPARE(recorder.linesStartingWith(QStringLiteral("station ")).size(), 2);
    }

    // A shuffled answer is never the answer of the next request.
    void theAnswerIsNeverCached()
    {
        // Long enough for a list reply to be cached.
        m_server.route(kListPath, HttpRoute::text(stationsReply("Random", 20).toUtf8(), "text/xml"));
        BrontalRadioAPI api;
        Recorder recorder(api);
        for (int i = 0; i < 2; ++i) {
            // Empty genre and country make both requests identical, the case in which a cached
            // reply would be used.
            const int id = api.sqlTwoStationsLike(QString(), QString());
            QVERIFY(recorder.waitForFinish(id));
            recorder.clear();
        }
        // Two requests at the server show that the second was not answered locally; the empty
        // cache folder shows that no reply was written either.
        QCOMPARE(m_server.requests().size(), 2);
        QVERIFY(QDir(AppSettings::instance().cacheFolder()).entryList(QDir::Files).isEmpty());
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBrontalRadioAPIRandom)
#include "test_brontalradioapi_random.moc"
