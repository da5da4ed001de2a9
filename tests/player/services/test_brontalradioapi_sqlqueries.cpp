/*
 * Checks what the station queries of BrontalRadioAPI send, using a local HTTP server in the place
 * of the directory. Each test puts a Recorder on a new client, starts a query, waits until its
 * request id has finished and then reads the request that the server stored. The server is shared
 * by the whole class, so init() empties its request log and the cache folder before each test; the
 * counts of requests and files rest on that. A reply may still be on its way to disk when its
 * request finishes, so waitForCacheWrites() comes before the folder is read.
 */
#include "qtextlib/stringhash.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/testmain.h"

#include <QDate>
#include <QUrlQuery>

using TestSupport::HttpRoute;
using namespace DirectoryTest;

namespace {

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// The most-liked query as the service expects it, runs of blanks and tabs
// included.
QString mostLikedQuery()
{
    // The gaps are built by count because the cache file name is a hash of the whole text: 25
    // blanks instead of 26 in one place would be a different query with a different file.
    const QString gap = blanks(26);
    return QStringLiteral("SELECT") + blanks(2) + QStringLiteral("Top(50)") + blanks(6)
        + QStringLiteral("RadioStations.StationID, RadioStations.StationName, RadioStreams.StreamID, "
                         "RadioStreams.URL AS URL, RadioStreams.StreamType,")
        + gap
        + QStringLiteral("RadioStreams.OpenAsWebsite, RadioStreams.OfflineCount, RadioStreams.Metadata, "
                         "RadioStreams.Bitrate, RadioStreams.CustomTag, RadioStations.Website,")
        + gap
        + QStringLiteral("RadioStations.Genre, RadioStations.Logo, RadioStations.Network, RadioStations.Region, "
                         "RadioStations.Comment, RadioStations.City, RadioStations.CountryState,")
        + gap + QStringLiteral("RadioStations.Country ") + QString(5, QLatin1Char('\t')) + QStringLiteral("FROM")
        + blanks(12) + QStringLiteral("RadioStations INNER JOIN") + gap
        + QStringLiteral("RadioStreams ON RadioStations.StationID = RadioStreams.StationID INNER JOIN") + gap
        + QStringLiteral("StationsLike ON RadioStations.StationID = StationsLike.StationID ORDER BY "
                         "StationsLike.LikeCount DESC FOR XML AUTO, ELEMENTS");
}

QStringList cacheFiles()
{
    return QDir(AppSettings::instance().cacheFolder()).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The directory's station queries beside the search by fields: stations
// like a text, new stations of a country, the most liked ones, and the
// cache file each query text has.
class TestBrontalRadioAPISqlQueries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startDirectory(m_server)); }

    void init()
    {
        // The reply holds 20 stations whatever the query says, so 20 station lines are recorded
        // even for TOP 5.
        m_server.route(kListPath, HttpRoute::text(stationsReply("Like", 20).toUtf8(), "text/xml"));
        m_server.clearRequests();
        // The list is read once before the loop, so deleting files does not disturb it. A file
        // left from an earlier test would answer sqlMostLikedStations(false) locally, and no
        // request would be sent.
        for (const QString& name : cacheFiles())
            QFile::remove(AppSettings::instance().cacheFolder() + QLatin1Char('/') + name);
    }

    void stationsLikeQueries_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("where");
        QTest::newRow("anything") << "" << "" << 5 << "TOP 5" << "ORDER BY NEWID()";
        QTest::newRow("count 0 is 20") << "" << "" << 0 << "TOP 20" << "ORDER BY NEWID()";
        // With b empty, a is tried as country, genre and tag at once: the country has to match
        // exactly, the other two may contain the text anywhere.
        QTest::newRow("a as anything")
            << "Jazz" << "" << 10 << "TOP 10"
            << "WHERE Country=N'Jazz' OR Genre LIKE(N'%Jazz%') OR Tags LIKE(N'%Jazz%') ORDER BY NEWID()";
        QTest::newRow("genre") << "Jazz" << "g:" << 10 << "TOP 10"
                               << "WHERE Genre LIKE(N'%Jazz%') OR Tags LIKE(N'%Jazz%') ORDER BY NEWID()";
        // The prefixes g: and t: give the same condition: with either of them both Genre and Tags
        // are searched.
        QTest::newRow("tag") << "chill" << "t:" << 10 << "TOP 10"
                             << "WHERE Genre LIKE(N'%chill%') OR Tags LIKE(N'%chill%') ORDER BY NEWID()";
        QTest::newRow("country") << "Peru" << "c:" << 10 << "TOP 10" << "WHERE Country=N'Peru' ORDER BY NEWID()";
        // Without a prefix b is itself the country. The brackets are needed because AND binds
        // tighter than OR in SQL; without them a tag match from another country would pass.
        QTest::newRow("genre in country")
            << "Jazz" << "Peru" << 10 << "TOP 10"
            << "WHERE Country=N'Peru' AND (Genre LIKE(N'%Jazz%') OR Tags LIKE(N'%Jazz%')) ORDER BY NEWID()";
        QTest::newRow("only a country") << "" << "Peru" << 10 << "TOP 10" << "WHERE Country=N'Peru' ORDER BY NEWID()";
        // A quote inside an N'...' literal is written twice, otherwise it would end the literal:
        // Cote d'Ivoire becomes N'Cote d''Ivoire'.
        QTest::newRow("quotes doubled")
            << "Rock 'n' Roll" << "Cote d'Ivoire" << 10 << "TOP 10"
            << "WHERE Country=N'Cote d''Ivoire' AND (Genre LIKE(N'%Rock ''n'' Roll%') OR "
               "Tags LIKE(N'%Rock ''n'' Roll%')) ORDER BY NEWID()";
        QTest::newRow("@ first is no user") << "@home" << "c:" << 10 << "TOP 10"
                                            << "WHERE Country=N'@home' ORDER BY NEWID()";
    }
    void stationsLikeQueries()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, count);
        QFETCH(QString, top);
        QFETCH(QString, where);
        BrontalRadioAPI api;
        Recorder recorder(api);
        const int id = api.sqlStationsLike(a, b, count);
        QVERIFY(id != 0);
        QVERIFY(recorder.waitForFinish(id));
        QCOMPARE(m_server.requests().size(), 1);
        const QString query = sentQuery(m_server.requests().first().target);
        QVERIFY2(query.startsWith(QStringLiteral("SELECT ") + top + QStringLiteral(" \n\t\tRadioStations.StationID,")),
                 qPrintable(query));
        QVERIFY2(query.endsWith(QStringLiteral("\n\t\t") + where + QStringLiteral(" FOR XML AUTO, ELEMENTS")),
                 qPrintable(query));
        QCOMPARE(recorder.linesStartingWith(QStringLiteral("station ")).size(), 20);
    }

    // Always asked anew, but the reply is kept.
    void stationsLikeGoToTheServiceAndAreCached()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        for (int i = 0; i < 2; ++i) {
            recorder.clear();
            QVERIFY(recorder.waitForFinish(api.sqlStationsLike(QStringLiteral("Jazz"), QString(), 0)));
        }
        QCOMPARE(m_server.requests().size(), 2);
        api.waitForCacheWrites();
        // Both rounds had the same query text and therefore the same file name, so two replies
        // leave one file.
        QCOMPARE(cacheFiles().size(), 1);
    }

    void aUserInTheFirstTextAsksForThatUsersFavourites()
    {
        // The favourites request needs a signed-in user; the end of the test shows the same call
        // refused after signOut().
        signIn(QStringLiteral("42"), QStringLiteral("owner"));
        BrontalRadioAPI api;
        Recorder recorder(api);
        const int id = api.sqlStationsLike(QStringLiteral("me@x.org"), QString(), 0);
        QVERIFY(id != 0);
        QVERIFY(recorder.waitForFinish(id));
        QCOMPARE(m_server.requests().size(), 1);
        const QUrlQuery sent(QString::fromLatin1(m_server.requests().first().query()));
        QCOMPARE(sent.queryItemValue(QStringLiteral("search")), QStringLiteral("favorites"));
        QCOMPARE(sent.queryItemValue(QStringLiteral("user_id"), QUrl::FullyDecoded), QStringLiteral("me@x.org"));
        QCOMPARE(sent.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), QStringLiteral("me@x.org"));
        QVERIFY(!sent.hasQueryItem(QStringLiteral("sql")));
        // Later requests are the signed-in user's again.
        QVERIFY2(api.userParams(false).startsWith(QStringLiteral("&user_id=42&username=owner")),
                 qPrintable(api.userParams(false)));
        signOut();
        // Signed out, the call returns 0 and the request count stays at 1.
        QCOMPARE(api.sqlStationsLike(QStringLiteral("me@x.org"), QString(), 0), 0);
        QCOMPARE(m_server.requests().size(), 1);
    }

    void newStationsOfACountryFromHalfAYearBack()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        QVERIFY(recorder.waitForFinish(api.sqlNewStations(QStringLiteral("Cote d'Ivoire"))));
        const QString query = sentQuery(m_server.requests().first().target);
        // Half a year is counted as 180 days, not as six calendar months, and the date is written
        // month first.
        const QString since = QDate::currentDate().addDays(-180).toString(QStringLiteral("MM-dd-yyyy"));
        QVERIFY2(query.startsWith(QStringLiteral("SELECT TOP 50 \n\t\tRadioStations.StationID,")), qPrintable(query));
        QVERIFY2(query.endsWith(QStringLiteral("\n\t\tWHERE RadioStations.DateAdded >= '") + since
                                + QStringLiteral("' AND Country=N'Cote d''Ivoire' ORDER BY RadioStations.DateAdded "
                                                 "DESC FOR XML AUTO, ELEMENTS")),
                 qPrintable(query));
    }

    void theMostLikedQueryIsSentByteForByte()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        QVERIFY(recorder.waitForFinish(api.sqlMostLikedStations(true)));
        QCOMPARE(sentQuery(m_server.requests().first().target), mostLikedQuery());
    }

    // The file is named by the query text; one character more is another
    // file.
    void eachQueryTextHasItsOwnCacheFile()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        QVERIFY(recorder.waitForFinish(api.sqlMostLikedStations(false)));
        // The hash is taken from the plain query text, not from its encoded form in the request.
        const QString name = QStringLiteral("stations_%1.dravik").arg(asciiStringHash101(mostLikedQuery()));
        api.waitForCacheWrites();
        QCOMPARE(cacheFiles(), QStringList{name});
        // Without this the 20 station lines of the first reply would be counted again below and
        // give 40.
        recorder.clear();
        // A cached reply is reported under the fixed LocalRequestId instead of a new request's id,
        // and the request count stays at 1.
        QCOMPARE(api.sqlMostLikedStations(false), int(BrontalRadioAPI::LocalRequestId));
        QVERIFY(recorder.waitForFinish(BrontalRadioAPI::LocalRequestId));
        QCOMPARE(recorder.linesStartingWith(QStringLiteral("station ")).size(), 20);
        QCOMPARE(m_server.requests().size(), 1);
        // The blank at the end is enough to change the hash: the cached reply is not used, a
        // second request goes out and a second file appears beside the first.
        QVERIFY(recorder.waitForFinish(api.runSqlQuery(mostLikedQuery() + QLatin1Char(' '), false)));
        QCOMPARE(m_server.requests().size(), 2);
        api.waitForCacheWrites();
        QCOMPARE(cacheFiles().size(), 2);
        QVERIFY(cacheFiles().contains(name));
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBrontalRadioAPISqlQueries)
#include "test_brontalradioapi_sqlqueries.moc"
