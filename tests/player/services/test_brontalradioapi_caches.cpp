/*
 * Checks when the directory client answers a list from its cache file, when it asks the service,
 * and what it then writes. A local answer is told by the fixed id 100 and an unchanged request
 * count at the loopback server; a fetched one has another id. Files are written in the background,
 * so a test calls waitForCacheWrites before it reads, ages or counts them. Prefixes such as "Old"
 * and "Net" in the station names show which source a list came from. Each test starts with an
 * empty cache folder and the same default reply.
 */
#include "player/services/brontalradioapi.h"
#include "qtextlib/qhttp.h"
#include "tests/player/storage/storagetest.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QDataStream>
#include <QSettings>

using namespace DirectoryTest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// The client is given names ending in ".xml", but the file on disk ends in ".dravik"; tests use
// the first for saveCache and the second for looking at the folder.
const QString kPopularCache = "stations_popular_stations.dravik";

// Undoes the file's two layers: a QByteArray with its length as QDataStream writes it, and inside
// it text packed by qCompress. A missing or damaged file gives an empty string, so a comparison
// with the expected text fails.
QString readCacheFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QDataStream in(&file);
    QByteArray compressed;
    in >> compressed;
    return QString::fromUtf8(qUncompress(compressed));
}

void ageFile(const QString& path, int days)
{
    QFile file(path);
    // ReadWrite keeps the content, where WriteOnly would empty the file; the time can be set only
    // on an open file. A failed QVERIFY here leaves just this helper, and the calling test goes on
    // with the failure recorded.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime));
}

// The settings file in which the administrator test puts a user name and from which it takes it
// out again.
QString sharedSettingsFile()
{
    return AppSettings::instance().dataFolder() + "/Ondrel/Velmora.ini";
}

} // namespace

class TestBrontalRadioApiCaches : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(startDirectory(m_server));
    }

    void init()
    {
        QDir cache(AppSettings::instance().cacheFolder());
        // entryList returns a finished list of names, so removing files during the loop does not
        // disturb it.
        for (const QString& name : cache.entryList(QDir::Files))
            cache.remove(name);
        m_server.clearRequests();
        // Tests replace this route with their own, so it is set anew each time. Its 30 stations
        // also make the reply long enough to be cached.
        m_server.route(kListPath, HttpRoute::text(stationsReply("Net", 30).toUtf8(), "text/xml"));
    }

    void cleanup()
    {
        signOut();
        // One test switches to the older HTTP class; putting it back here works even if that test
        // stops at a failed check.
        AppSettings::instance().SetUseOldNetworkManager(false);
        BrontalRadioAPI::applyNetworkManagerSetting();
    }

    // Inside a week the popular list answers from its file, with its start
    // inside the call and its stations and finish from the event loop;
    // older, it is fetched and written anew.
    void popularListAnswersFromAFileUpToAWeekOld_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("fromCache");
        QTest::newRow("written today") << 0 << true;
        // The limit includes the seventh day, so 7 and 8 are the two values on either side of it.
        QTest::newRow("seven days old") << 7 << true;
        QTest::newRow("eight days old") << 8 << false;
    }
    void popularListAnswersFromAFileUpToAWeekOld()
    {
        QFETCH(int, age);
        QFETCH(bool, fromCache);
        BrontalRadioAPI api;
        Recorder recorder(api);
        const QString cached = stationsReply("Old", 20);
        api.saveCache(cached.toUtf8(), "stations_popular_stations.xml");
        // The write has to be over before the file is aged, or it would set the time back to now.
        api.waitForCacheWrites();
        ageFile(cacheFile(kPopularCache), age);

        const int id = api.requestPopular(false);
        if (fromCache) {
            QCOMPARE(id, BrontalRadioAPI::LocalRequestId);
            // Checked before the event loop runs again: only the start may be there when the call
            // returns.
            QCOMPARE(recorder.lines, QStringList({"started 100"}));
            QVERIFY(recorder.waitForFinish(id));
            // One start, 20 stations and one finish make 22 lines.
            QCOMPARE(recorder.lines.size(), 22);
            QCOMPARE(recorder.lines.first(), QString("started 100"));
            QVERIFY(recorder.lines.at(1).startsWith("station Old 1|"));
            QCOMPARE(recorder.lines.last(), QString("finished 100 ok"));
            QCOMPARE(recorder.presets.size(), 20);
            // True after an answer from the file, and false after the fetched list further down.
            QVERIFY(api.isStationEditRequest());
            QTest::qWait(100);
            QCOMPARE(m_server.requestCount(), 0);
            return;
        }
        QVERIFY(id != BrontalRadioAPI::LocalRequestId && id != 0);
        QVERIFY(recorder.waitForFinish(id));
        api.waitForCacheWrites();
        QCOMPARE(recorder.linesStartingWith("station Net ").size(), 30);
        QCOMPARE(m_server.requestCount(), 1);
        QVERIFY(!api.isStationEditRequest());
        // The old text of 20 stations has been replaced by the reply exactly as it was sent.
        QCOMPARE(readCacheFile(cacheFile(kPopularCache)), stationsReply("Net", 30));
        QCOMPARE(QFileInfo(cacheFile(kPopularCache)).lastModified().date(), QDate::currentDate());
    }

    void refreshedListsGoToTheServiceAndWriteNoFile()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        const int popular = api.requestPopular(true);
        const int recommended = api.requestRecommended(true);
        // The two requests may end in either order, since both finish lines stay in the recorder.
        QVERIFY(recorder.waitForFinish(popular) && recorder.waitForFinish(recommended));
        QCOMPARE(m_server.requestCount(), 2);
        QVERIFY(QDir(AppSettings::instance().cacheFolder()).entryList(QDir::Files).isEmpty());
    }

    void listsThatSeldomChangeAreReadAtAnyAge_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("records");
        // An entry without a value of its own is reported with its name as the value, hence
        // "Rock|Rock".
        QTest::newRow("genres") << "genres.xml" << "<r><RadioStations><Genre>Rock</Genre></RadioStations></r>"
                                << "genres" << QStringList({"genre Rock|Rock"});
        QTest::newRow("networks") << "networks.xml"
                                  << "<r><RadioStations><Network>NRK</Network></RadioStations></r>" << "networks"
                                  << QStringList({"network NRK"});
        // The exclude list arrives through the general custom signal, with 1000 as its kind.
        QTest::newRow("exclude list") << "ExcludeList.xml"
                                      << "<x><ExcludeList><Text>Advert</Text><Type>Chars</Type></ExcludeList></x>"
                                      << "exclude list" << QStringList({"custom 1000 Advert|Chars"});
    }
    void listsThatSeldomChangeAreReadAtAnyAge()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, list);
        QFETCH(QStringList, records);
        BrontalRadioAPI api;
        Recorder recorder(api);
        api.saveCache(text.toUtf8(), file);
        api.waitForCacheWrites();
        // Works on a copy because replace changes the string itself. 400 days is far beyond the
        // week that limits the popular list.
        ageFile(cacheFile(QString(file).replace(".xml", ".dravik")), 400);
        const int id = list == "genres" ? api.requestGenres(false)
                     : list == "networks" ? api.requestNetworks(false) : api.getExcludeList(false);
        QCOMPARE(id, BrontalRadioAPI::LocalRequestId);
        // The whole list is compared, so the order start, records, finish is checked along with
        // the content.
        QCOMPARE(recorder.lines, QStringList() << "started 100" << records << "finished 100 ok");
        QTest::qWait(100);
        QCOMPARE(m_server.requestCount(), 0);
    }

    void fetchedListsAreWrittenForTheNextRequest_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("file");
        QTest::newRow("genres") << "genres" << kListPath << "genres.dravik";
        QTest::newRow("exclude list") << "exclude list" << QByteArray("/downloads/excludelist.xml")
                                      << "ExcludeList.dravik";
    }
    void fetchedListsAreWrittenForTheNextRequest()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, path);
        QFETCH(QString, file);
        // One reply serves both rows. It holds an exclude entry and a genre, and the client should
        // report only the kind it asked for, which the count of one below confirms.
        const QString reply = "<x><ExcludeList><Text>Jingle</Text><Type>Abs</Type></ExcludeList>"
                              "<RadioStations><Genre>Jazz</Genre></RadioStations></x>";
        m_server.route(path, HttpRoute::text(reply.toUtf8(), "text/xml"));
        BrontalRadioAPI api;
        Recorder recorder(api);
        // The same request is made twice, first without a file and then with the one the first has
        // written.
        const auto ask = [&] { return list == "genres" ? api.requestGenres(false) : api.getExcludeList(false); };
        const int id = ask();
        QVERIFY(id != BrontalRadioAPI::LocalRequestId);
        QVERIFY(recorder.waitForFinish(id));
        api.waitForCacheWrites();
        QCOMPARE(readCacheFile(cacheFile(file)), reply);
        // Start and finish lines are left out because their ids differ between a fetched and a
        // local answer.
        const QStringList fetched = recorder.lines.filter(QRegularExpression("^(genre|custom) "));
        QCOMPARE(fetched.size(), 1);

        recorder.clear();
        QCOMPARE(ask(), BrontalRadioAPI::LocalRequestId);
        QCOMPARE(recorder.lines.filter(QRegularExpression("^(genre|custom) ")), fetched);
        QCOMPARE(m_server.requestCount(), 1);
    }

    void favouritesAreWrittenButAlwaysFetched()
    {
        signIn("7", "anna");
        m_server.route(kListPath, HttpRoute::text(stationsReply("Fav", 3).toUtf8(), "text/xml"));
        BrontalRadioAPI api;
        Recorder recorder(api);
        const int first = api.requestFavorites(false);
        QVERIFY(recorder.waitForFinish(first));
        api.waitForCacheWrites();
        // The file name carries the user id, so the favourites of two users do not share a file.
        QCOMPARE(readCacheFile(cacheFile("favorites_7.dravik")), stationsReply("Fav", 3));

        // Without this, the first request's lines would be counted with the second's.
        recorder.clear();
        const int second = api.requestFavorites(false);
        QVERIFY(second != BrontalRadioAPI::LocalRequestId);
        QVERIFY(recorder.waitForFinish(second));
        QCOMPARE(recorder.linesStartingWith("station Fav").size(), 3);
        QCOMPARE(m_server.requestCount(), 2);
    }

    // Not even the lists that never expire.
    void theAdministratorGetsEveryListFromTheService_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("popular") << "popular" << "stations_popular_stations.xml" << stationsReply("Old", 2);
        QTest::newRow("genres") << "genres" << "genres.xml"
                                << "<r><RadioStations><Genre>Rock</Genre></RadioStations></r>";
    }
    void theAdministratorGetsEveryListFromTheService()
    {
        QFETCH(QString, list);
        QFETCH(QString, file);
        QFETCH(QString, text);
        BrontalRadioAPI api;
        Recorder recorder(api);
        api.saveCache(text.toUtf8(), file);
        api.waitForCacheWrites();
        // The user name in this file turns the administrator mode on, which is checked before the
        // list is asked for.
        StorageTest::writeIni(sharedSettingsFile(), "username", "quelmar");
        QVERIFY(AppSettings::instance().isAdminMode(true));
        const int id = list == "popular" ? api.requestPopular(false) : api.requestGenres(false);
        // Removed before the checks below, because a failed one leaves the test at once and the
        // entry would stay for the tests after it.
        StorageTest::editIni(sharedSettingsFile(), [](QSettings& shared) { shared.remove("username"); });
        QVERIFY(id != BrontalRadioAPI::LocalRequestId);
        QVERIFY(recorder.waitForFinish(id));
        QCOMPARE(m_server.requestCount(), 1);
    }

    // Above 1024 characters, and only with a stations root.
    void stationRepliesAreCachedWhenLongEnough_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("cached");
        const QString open = "<stations>";
        const QString close = "</stations>";
        const QString filler = "<!--" + QString(1024, 'x') + "-->";
        // The root's tags take 10 and 11 characters and the end of the comment 3, which leaves
        // 1000 for the cut filler: 10 + 1000 + 3 + 11 = 1024.
        const QString reply1024 = open + filler.left(1024 - open.size() - close.size() - 3) + "-->" + close;
        QTest::newRow("1024 characters") << reply1024 << 1024 << false;
        // One blank after the opening tag brings the reply just over the limit without changing
        // its meaning.
        QTest::newRow("1025 characters") << QString(reply1024).insert(open.size(), ' ') << 1025 << true;
        // The filler is 1031 characters with its comment marks, so 10 + 1031 + 11 = 1052. The
        // capital letter shows that the root's case does not matter.
        QTest::newRow("capital root") << "<Stations>" + filler + "</Stations>" << 1052 << true;
        // Long enough at 7 + 1031 + 8 = 1046 characters, so only the root's name can keep it out
        // of the cache.
        QTest::newRow("other root") << "<radio>" + filler + "</radio>" << 1046 << false;
    }
    void stationRepliesAreCachedWhenLongEnough()
    {
        QFETCH(QString, reply);
        QFETCH(int, length);
        QFETCH(bool, cached);
        // Guards the rows themselves: a slip in the filler would otherwise move a case to the
        // wrong side of the limit.
        QCOMPARE(reply.size(), length);
        m_server.route(kListPath, HttpRoute::text(reply.toUtf8(), "text/xml"));
        BrontalRadioAPI api;
        Recorder recorder(api);
        const int id = api.searchStations("rock", false);
        QVERIFY(recorder.waitForFinish(id));
        api.waitForCacheWrites();
        QCOMPARE(QFile::exists(cacheFile("stations_rock.dravik")), cached);
    }

    // The older HTTP class numbers its requests from one counter; whatever
    // number a search gets, its reply is no local answer.
    void searchesOverTheOlderHttpClassAreCachedAroundTheLocalId()
    {
        QT_EXT::QHttp counter;
        int next = counter.setHost("127.0.0.1");
        QVERIFY2(next < BrontalRadioAPI::LocalRequestId - 5, "the counter passed the id before the test");
        // Each setHost uses up one number, so this brings the counter to 95, shortly before the
        // local id 100.
        while (next < BrontalRadioAPI::LocalRequestId - 5)
            next = counter.setHost("127.0.0.1");
        AppSettings::instance().SetUseOldNetworkManager(true);
        BrontalRadioAPI api;
        Recorder recorder(api);
        QStringList searches;
        // Runs until a search has got a number above 100, so the searches come close to the local
        // id from below and pass it. The setHost at the end of each round uses up a further
        // number.
        for (int id = 0; id <= BrontalRadioAPI::LocalRequestId; counter.setHost("127.0.0.1")) {
            // Each search needs a text of its own, as a repeated one could be answered from the
            // file of the round before.
            searches << QStringLiteral("rock%1").arg(searches.size());
            id = api.searchStations(searches.last(), false);
            QVERIFY(id != 0 && id != BrontalRadioAPI::LocalRequestId);
            QVERIFY(recorder.waitForFinish(id));
            QVERIFY(!api.isStationEditRequest());
        }
        api.waitForCacheWrites();
        // Each reply has to be in its file, including those numbered right around the local id.
        for (const QString& search : searches)
            QVERIFY2(QFile::exists(cacheFile(QStringLiteral("stations_%1.dravik").arg(search))), qPrintable(search));
        QCOMPARE(m_server.requests().size(), searches.size());
    }

    // A URL that hashes to the local id takes the next one.
    void aRequestKeyIsNeverTheLocalId()
    {
        // "d" hashes to its character code, 100, which is the local id, and so moves to 101. "e"
        // is 101 already and stays, so the two share a key, while "c" keeps 99.
        QCOMPARE(QT_EXT::QHttpExt::urlHash(QStringLiteral("d")), int(BrontalRadioAPI::LocalRequestId));
        QCOMPARE(BASS::BaseRadioAPI::requestKey(QStringLiteral("d")), BrontalRadioAPI::LocalRequestId + 1);
        QCOMPARE(BASS::BaseRadioAPI::requestKey(QStringLiteral("e")), int(BrontalRadioAPI::LocalRequestId) + 1);
        QCOMPARE(BASS::BaseRadioAPI::requestKey(QStringLiteral("c")), int(BrontalRadioAPI::LocalRequestId) - 1);
    }

    // The file is written on the client's own thread; the client's end
    // waits for it, so the next start answers the same list from it whole.
    void aListWrittenBeforeTheEndIsReadOnTheNextStart()
    {
        const QString reply = stationsReply("Next", 3000);
        HttpRoute route = HttpRoute::text(reply.toUtf8(), "text/xml");
        // Sent in pieces of 16 KB, so the long reply reaches the client in many parts and has to
        // be put together for the file.
        route.pieceSize = 16 * 1024;
        m_server.route(kListPath, route);
        QStringList fetched;
        {
            // The client lives only in this block and waitForCacheWrites is not called on purpose:
            // the file can be complete below only if the destructor waits for the writing.
            BrontalRadioAPI api;
            Recorder recorder(api);
            const int id = api.searchStations("next", false);
            QVERIFY(id != BrontalRadioAPI::LocalRequestId);
            QVERIFY(recorder.waitForFinish(id));
            fetched = recorder.linesStartingWith("station Next ");
        }
        QCOMPARE(fetched.size(), 3000);
        QCOMPARE(readCacheFile(cacheFile("stations_next.dravik")), reply);

        BrontalRadioAPI next;
        Recorder recorder(next);
        QCOMPARE(next.searchStations("next", false), BrontalRadioAPI::LocalRequestId);
        QVERIFY(recorder.waitForFinish(BrontalRadioAPI::LocalRequestId));
        // Whole lines are compared, so streams, dates and empty fields have to survive the file as
        // well as the names.
        QCOMPARE(recorder.linesStartingWith("station Next "), fetched);
        QCOMPARE(m_server.requestCount(), 1);
    }

    void countrySearchesAreCachedUnderTheEnglishName()
    {
        // With the German texts loaded, the country in the search is a translated name that has to
        // be turned back into English for the file.
        loadGerman();
        const QString reply = stationsReply("DE", 12);
        m_server.route(kListPath, HttpRoute::text(reply.toUtf8(), "text/xml"));
        BrontalRadioAPI api;
        Recorder recorder(api);
        const int id = api.searchStations("c:Deutschland", false);
        QVERIFY(recorder.waitForFinish(id));
        api.waitForCacheWrites();
        CLangManager::instance().load(QString());
        // The colon of the search appears as "-" in the file name, and "Deutschland" as "Germany".
        QCOMPARE(readCacheFile(cacheFile("stations_c-Germany.dravik")), reply);

        recorder.clear();
        // The English name leads to the same file, so the list is not fetched twice for two
        // languages.
        QCOMPARE(api.searchStations("c:Germany", false), BrontalRadioAPI::LocalRequestId);
        QVERIFY(recorder.waitForFinish(BrontalRadioAPI::LocalRequestId));
        QCOMPARE(recorder.linesStartingWith("station DE ").size(), 12);
    }

    // A list asked for again while its file is still being written answers
    // from that file, without a second request.
    void aListAskedForWhileItsFileIsWrittenAnswersFromIt()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        const QString reply = stationsReply("Soon", 4000);
        // No wait for the write follows, as it does elsewhere: the request is meant to meet a file
        // still in the making. 4000 stations give the writing something to do.
        api.saveCache(reply.toUtf8(), "stations_popular_stations.xml");
        QCOMPARE(api.requestPopular(false), BrontalRadioAPI::LocalRequestId);
        QVERIFY(recorder.waitForFinish(BrontalRadioAPI::LocalRequestId));
        QCOMPARE(recorder.linesStartingWith("station Soon ").size(), 4000);
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(), 0);
    }

    // Stations from files: the entities, character data and empty elements
    // of a list come out of its file as they came from the service.
    void aCachedListGivesTheStationsTheServiceGave_data()
    {
        QTest::addColumn<QString>("station");
        // "&amp;amp;" decoded once is "&amp;", and decoded twice it would be "&". A second
        // decoding on the way through the file would therefore show in the name.
        QTest::newRow("entities") << stationXml("E1", "Rock &amp;amp; Roll &lt;Live&gt;", "http://s.test/a?b=1&amp;c=2",
                                                "<Comment>&quot;Best&quot; &apos;hits&apos;</Comment>");
        QTest::newRow("character data") << stationXml("C1", "<![CDATA[Jazz & <Blues>]]>", "http://s.test/c",
                                                      "<Genre><![CDATA[Soul]]></Genre>");
        // The three ways to write an empty element: closed in itself, as a pair of tags, and
        // closed with a blank before the slash.
        QTest::newRow("empty elements") << stationXml("M1", "Empty Fields", "http://s.test/m",
                                                      "<Genre/><Comment></Comment><City />");
        QTest::newRow("non-ASCII") << stationXml("U1", "K\u00f8benhavn \u65e5\u672c", "http://s.test/u",
                                                 "<Country>Denmark</Country>");
    }
    void aCachedListGivesTheStationsTheServiceGave()
    {
        QFETCH(QString, station);
        // Two stations alone are too short to be cached. The comment adds over 1100 characters
        // that report nothing.
        const QString filler = "<!--" + QString(1100, 'x') + "-->";
        // The station after the one under test shows that the parser went on correctly behind it.
        const QString reply = stationsReply({filler, station, stationXml("Z9", "After", "http://s.test/z")});
        m_server.route(kListPath, HttpRoute::text(reply.toUtf8(), "text/xml"));
        BrontalRadioAPI api;
        Recorder recorder(api);
        const int id = api.searchStations("fields", false);
        QVERIFY(recorder.waitForFinish(id));
        const QStringList fetched = recorder.linesStartingWith("station ");
        QCOMPARE(fetched.size(), 2);
        api.waitForCacheWrites();

        recorder.clear();
        QCOMPARE(api.searchStations("fields", false), BrontalRadioAPI::LocalRequestId);
        QVERIFY(recorder.waitForFinish(BrontalRadioAPI::LocalRequestId));
        QCOMPARE(recorder.linesStartingWith("station "), fetched);
        QCOMPARE(recorder.lines.last(), QString("finished 100 ok"));
        QCOMPARE(m_server.requestCount(), 1);
    }

    // A file whose compressed text is damaged ends the local answer empty,
    // and the list comes from the service and is written anew.
    void aDamagedFileIsFetchedInstead()
    {
        {
            QFile file(cacheFile(kPopularCache));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QDataStream out(&file);
            QByteArray damaged = qCompress(stationsReply("Bad", 40).toUtf8());
            // The first 20 bytes, with the length that qCompress puts in front, stay as they were.
            // From there every seventh byte is changed, so the file still opens and reads as a
            // byte array but its text cannot be unpacked.
            for (int i = 20; i < damaged.size(); i += 7)
                damaged[i] = char(damaged.at(i) ^ 0x5a);
            out << damaged;
        }
        BrontalRadioAPI api;
        Recorder recorder(api);
        QCOMPARE(api.requestPopular(false), BrontalRadioAPI::LocalRequestId);
        // Three lines are needed to see the change of source: start and finish of the local
        // answer, then the start of the request that follows it.
        QVERIFY(TestSupport::waitFor([&] { return recorder.lines.size() >= 3; }, 20000));
        QCOMPARE(recorder.lines.mid(0, 2), QStringList({"started 100", "finished 100 ok"}));
        const QString started = recorder.lines.at(2);
        QVERIFY2(started.startsWith("started ") && started != "started 100", qPrintable(started));
        // The id of that request is known only from its line: "started 4711" gives 4711.
        QVERIFY(recorder.waitForFinish(started.section(' ', 1).toInt()));
        QCOMPARE(recorder.linesStartingWith("station Bad ").size(), 0);
        QCOMPARE(recorder.linesStartingWith("station Net ").size(), 30);
        api.waitForCacheWrites();
        QCOMPARE(readCacheFile(cacheFile(kPopularCache)), stationsReply("Net", 30));
    }

    // Stopped while its stations are reported, a list from its file reports
    // no more; a second list from a file replaces a first still running.
    void aListFromItsFileStopsWhenAsked_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stopped") << "stopped";
        QTest::newRow("replaced") << "replaced";
    }
    void aListFromItsFileStopsWhenAsked()
    {
        QFETCH(QString, how);
        BrontalRadioAPI api;
        // So many stations that the list is still being reported when it is stopped; the second
        // list is short, so that it ends soon.
        api.saveCache(stationsReply("First", 30000).toUtf8(), "stations_popular_stations.xml");
        api.saveCache(stationsReply("Second", 20).toUtf8(), "stations_recommended_stations.xml");
        api.waitForCacheWrites();
        Recorder recorder(api);
        QCOMPARE(api.requestPopular(false), BrontalRadioAPI::LocalRequestId);
        // Returns with the first stations, while the rest are still to come.
        QVERIFY(recorder.waitFor("station First "));
        if (how == "stopped")
            api.stopAllRequests();
        else
            QCOMPARE(api.requestRecommended(false), BrontalRadioAPI::LocalRequestId);
        const int atStop = recorder.linesStartingWith("station First ").size();
        QVERIFY(atStop < 30000);
        // The first list's finish is already there when the call returns, both when it is stopped
        // and when it is replaced.
        QCOMPARE(recorder.linesStartingWith("finished 100").size(), 1);
        if (how == "replaced") {
            // Both lists have the id 100, so waitForFinish would be content with the first one's
            // line. Counting to two waits for the second.
            QVERIFY(TestSupport::waitFor([&] { return recorder.linesStartingWith("finished 100").size() == 2; }, 20000));
            QCOMPARE(recorder.linesStartingWith("station Second ").size(), 20);
        }
        QTest::qWait(100);
        // After another 100 ms of the event loop the count has to be the same as at the stop.
        QCOMPARE(recorder.linesStartingWith("station First ").size(), atStop);
        QCOMPARE(recorder.linesStartingWith("finished ").size(), how == "stopped" ? 1 : 2);
        QVERIFY(!api.isBusy());
        QCOMPARE(m_server.requestCount(), 0);
    }

    // Two searches running together each keep their own file name.
    void searchesRunningTogetherWriteTheirOwnFiles()
    {
        HttpRoute slow = HttpRoute::text(stationsReply("Slow", 15).toUtf8(), "text/xml");
        // The reply is about 3500 bytes, so it takes some nine pieces 20 ms apart and is still
        // arriving when the second search starts.
        slow.pieceSize = 400;
        slow.pieceDelayMs = 20;
        HttpRoute fast = HttpRoute::text(stationsReply("Fast", 15).toUtf8(), "text/xml");
        BrontalRadioAPI api;
        Recorder recorder(api);
        m_server.route(kListPath, slow);
        const int first = api.searchStations("first", false);
        // The first request has to be at the server before the route changes, or it could be given
        // the fast reply.
        QVERIFY(m_server.waitForRequests(1));
        m_server.route(kListPath, fast);
        const int second = api.searchStations("second", false);
        QVERIFY(recorder.waitForFinish(first) && recorder.waitForFinish(second));
        api.waitForCacheWrites();
        // Station names tell the two replies apart, so a mixed-up file name would show as the
        // wrong text.
        QCOMPARE(readCacheFile(cacheFile("stations_first.dravik")), stationsReply("Slow", 15));
        QCOMPARE(readCacheFile(cacheFile("stations_second.dravik")), stationsReply("Fast", 15));
    }

    void failedRepliesWriteNoFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        // The text is a proper list and long enough to be cached, so the status alone has to keep
        // it out.
        QTest::newRow("server error") << 500 << stationsReply("Err", 20);
        // replace changes every closing tag, so the elements no longer match although length and
        // root would do.
        QTest::newRow("not XML") << 200 << stationsReply("Bad", 20).replace("</RadioStations>", "</Radio>");
    }
    void failedRepliesWriteNoFile()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        HttpRoute route = HttpRoute::text(reply.toUtf8(), "text/xml");
        route.status = status;
        m_server.route(kListPath, route);
        BrontalRadioAPI api;
        Recorder recorder(api);
        api.searchStations("failing", false);
        QVERIFY(TestSupport::waitFor([&] { return !recorder.linesStartingWith("finished").isEmpty(); }, 20000));
        QTest::qWait(50);
        // A write started by mistake would be finished by now, so the missing file really means
        // that none was made.
        api.waitForCacheWrites();
        QVERIFY(!QFile::exists(cacheFile("stations_failing.dravik")));
    }

    // As on a full disk: the new text does not fit, the old file stays whole.
    void aCacheThatCannotBeWrittenWholeLeavesTheOldOne()
    {
        BrontalRadioAPI api;
        const QString old = stationsReply("Kept", 5);
        api.saveCache(old.toUtf8(), "stations_popular_stations.xml");
        api.waitForCacheWrites();
        QString noise;
        // 7919 has no factor in common with 20000, so all 4000 characters differ, from U+4E00 up
        // to at most U+9C1F. Such text hardly compresses and stays far above the limit set below.
        for (int i = 0; i < 4000; ++i)
            noise += QChar(0x4e00 + (i * 7919) % 20000);
        {
            TestSupport::FileSizeLimit limit(64);
            QVERIFY(limit.isActive());
            api.saveCache(("<stations>" + noise + "</stations>").toUtf8(), "stations_popular_stations.xml");
            // Waited for inside the block, so that the background write happens while the limit is
            // in force.
            api.waitForCacheWrites();
        }
        QCOMPARE(readCacheFile(cacheFile(kPopularCache)), old);
        // The old file has to be the only one, so a failed write may leave no partial file beside
        // it.
        QCOMPARE(QDir(AppSettings::instance().cacheFolder()).entryList(QDir::Files), QStringList({kPopularCache}));
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBrontalRadioApiCaches)
#include "test_brontalradioapi_caches.moc"
