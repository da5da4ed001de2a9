/*
 * Exercises the play history and the favourites through their shared instances, and older
 * favourites files through separate instances pointed at a path. A new ProgramFolder before each
 * test gives the shared instances new files to work on. Results are checked from two sides: what
 * the database class loads into a list, and what plain SQL then finds in the file, so a limit on
 * reading can be told from a loss of rows.
 */
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "tests/player/storage/databasetest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <memory>

using namespace DatabaseTest;

namespace {

// Stations "H0" .. "H<n-1>", each started a minute after the one before.
void playStations(StationsDatabase& db, int count)
{
    // A fixed start makes the order predictable: H0 is played at 12:00 and H29 at 12:29, so the
    // highest number is the newest.
    const QDateTime start(QDate(2026, 1, 1), QTime(12, 0));
    for (int i = 0; i < count; ++i) {
        Preset preset = station(QString("H%1").arg(i), {{QString("http://h.test/%1").arg(i), 1}});
        preset.setLastPlayed(start.addSecs(60 * i));
        // A failing QVERIFY returns from this helper only; the calling test is marked failed but
        // runs on with fewer rows.
        QVERIFY(db.saveStation(&preset, 1));
    }
}

// A favourites file of the older layout: Rating in place of External, and FolderName.
void makeOlderFavorites(const QString& path)
{
    // The two stations differ where the import has to decide. OLD1 has Rating 3, folder 'Saved'
    // and one stream; OLD2 has Rating 0, a null folder and no stream.
    const QStringList statements{
        "create table Stations (StationID text, Genre text, Country text, CountryState text, Logo text, "
        "Favorite integer, DateAdded text, PlayCount integer, DateLastPlayed text, StationName text, Comment text, "
        "Rating integer, Website text, City text, Tags text, FolderName text)",
        "create table Streams (URL text, ListenURL text, Bitrate integer, MetaData integer, StreamType integer, "
        "StationID text, StreamID text, Current integer, LastURL integer, CustomTag text)",
        "insert into Stations values('OLD1','Pop','','','',1,'2020-01-01 00:00:00',4,'','Old One','',3,'','','',"
        "'Saved')",
        "insert into Stations values('OLD2','Pop','','','',1,'2020-01-01 00:00:00',4,'','Old Two','',0,'','','',null)",
        "insert into Streams values('http://old.test','',64,1,1,'OLD1','S1',1,0,'')"};
    {
        // The inner block ends the life of the connection object before removeDatabase, which
        // otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "older");
        db.setDatabaseName(path);
        db.open();
        for (const QString& statement : statements)
            QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase("older");
}

} // namespace

class TestFavoritesAndHistory : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFolder> m_folder;

    StationHistoryDatabase& history() { return StationHistoryDatabase::instance(); }
    StationFavoritesDatabase& favorites() { return StationFavoritesDatabase::instance(); }

private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        // The settings object outlives a test, and the history test changes this limit, so it is
        // put back to 20 each time.
        AppSettings::instance().SetMaxStationHistory(20);
    }

    void cleanup() { m_folder.reset(); }

    void filesFollowTheDatabaseRule()
    {
        QCOMPARE(history().filePath(), QDir::toNativeSeparators(m_folder->file("stationhistory")));
        QCOMPARE(favorites().filePath(), QDir::toNativeSeparators(m_folder->file("stationfavorites")));
        // A file set by hand wins over the folder rule, and a separate instance leaves the shared
        // one on its own path.
        StationFavoritesDatabase other;
        other.setDatabaseFile("/some/where/else.sqlite");
        QCOMPARE(other.filePath(), QString("/some/where/else.sqlite"));
    }

    void historyIsLimitedAndNewestFirst_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<uint>("max");
        QTest::addColumn<int>("loaded");
        QTest::newRow("30 of 20") << 30 << 20u << 20;
        // A limit of 0 means no limit, not an empty list.
        QTest::newRow("no limit") << 30 << 0u << 30;
        QTest::newRow("fewer") << 3 << 20u << 3;
    }

    void historyIsLimitedAndNewestFirst()
    {
        QFETCH(int, stored);
        QFETCH(uint, max);
        QFETCH(int, loaded);
        // The rows are saved under the limit of 20 from init; the row's own limit is set
        // afterwards and governs the read.
        playStations(history(), stored);
        AppSettings::instance().SetMaxStationHistory(max);
        Loaded result;
        history().selectAll(result.list);
        QCOMPARE(result.list.size(), loaded);
        QCOMPARE(result.list.first()->stationName(), QString("H%1").arg(stored - 1));
        // With 30 stored and 20 loaded the list runs from H29 down to H10, as 30 - 20 = 10. With 3
        // stored it runs from H2 to H0.
        QCOMPARE(result.list.last()->stationName(), QString("H%1").arg(stored - loaded));
        // The limit shortens what is loaded, not the file: all 30 rows are still there after a
        // read of 20.
        QCOMPARE(rowCount(history().filePath(), "Stations"), stored);
    }

    void clearingTwiceLeavesTwoNumberedBackups()
    {
        playStations(history(), 4);
        history().clear();
        // The second clear finds an empty history and still makes a backup. The first backup must
        // keep its 4 stations, so _bak1 holds 4 rows and _bak2 none.
        history().clear();
        QCOMPARE(rowCount(history().filePath(), "Stations"), 0);
        QCOMPARE(rowCount(m_folder->file("stationhistory", "_bak1"), "Stations"), 4);
        QCOMPARE(rowCount(m_folder->file("stationhistory", "_bak2"), "Stations"), 0);
        QVERIFY(!QFile::exists(m_folder->file("stationhistory", "_bak3")));
    }

    void mostPlayedComesHighestFirst()
    {
        // The counts are saved out of order, so neither insertion order nor its reverse could give
        // the expected list. The station with count 0 is listed too, in last place.
        for (int count : {2, 9, 0, 5, 7}) {
            Preset preset = station(QString("P%1").arg(count), {{QString("http://p.test/%1").arg(count), 1}});
            preset.setPlayCount(count);
            QVERIFY(favorites().saveStation(&preset, 1));
        }
        Loaded result;
        favorites().mostPlayed(result.list, 20);
        QCOMPARE(result.names(), (QStringList{"P9", "P7", "P5", "P2", "P0"}));
        Loaded top;
        favorites().mostPlayed(top.list, 2);
        QCOMPARE(top.names(), (QStringList{"P9", "P7"}));
    }

    void externalStationsAreOnlyThoseFlagged()
    {
        // The unflagged D1 is saved between the two flagged stations, so a query that ignored the
        // flag would return three names.
        for (const QString& name : QStringList{"E1", "D1", "E2"}) {
            Preset preset = station(name, {{"http://e.test/" + name, 1}});
            preset.setExternal(name.startsWith('E'));
            QVERIFY(favorites().saveStation(&preset, 1));
        }
        Loaded result;
        favorites().externalStations(result.list);
        QCOMPARE(result.names(), (QStringList{"E1", "E2"}));
    }

    void olderLayoutIsImported()
    {
        const QString path = QDir::homePath() + "/older.sqlite";
        makeOlderFavorites(path);
        StationFavoritesDatabase older;
        older.setDatabaseFile(path);
        Loaded result;
        older.importStations(result.list);
        QCOMPARE(result.names(), (QStringList{"Old One", "Old Two"}));
        // The old Rating column stands in for the external flag: 3 is read as true, and 0 in the
        // second station as false.
        QCOMPARE(result.list.at(0)->isExternal(), true);
        QCOMPARE(result.list.at(0)->folder(), QString("Saved"));
        QCOMPARE(result.list.at(0)->playCount(), 4);
        QCOMPARE(result.list.at(0)->currentUrl(), QString("http://old.test"));
        QCOMPARE(result.list.at(1)->isExternal(), false);
        QCOMPARE(result.list.at(1)->folder(), QString());
        // An imported station can go straight into the current favourites file, which has the
        // newer layout.
        QVERIFY(favorites().saveStation(result.list.at(0), 0));
        // Without a stream a station is empty and is not saved.
        QVERIFY(!favorites().saveStation(result.list.at(1), 0));
        QCOMPARE(rowCount(favorites().filePath(), "Stations"), 1);
    }

    // Both stations hold the same settings block; only the first has a
    // folder of its own in the folder column.
    void aFolderColumnOverridesOnlyItsOwnStationsBlock()
    {
        const QString path = QDir::homePath() + "/sharedblock.sqlite";
        makeOlderFavorites(path);
        // The update has no where clause, so OLD1 and OLD2 get an identical block with folder
        // "Block" and volume 30.
        column(path, "update Stations set Comment=?", {R"({"folder":"Block","volume":30})"});
        StationFavoritesDatabase older;
        older.setDatabaseFile(path);
        Loaded result;
        older.importStations(result.list);
        QCOMPARE(result.names(), (QStringList{"Old One", "Old Two"}));
        QCOMPARE(result.list.at(0)->folder(), QString("Saved"));
        // If the two stations shared one parsed block, writing "Saved" for the first would show up
        // here. The folder must stay "Block", while the volume of 30 comes from the block in both.
        QCOMPARE(result.list.at(1)->folder(), QString("Block"));
        QCOMPARE(result.list.at(0)->volume(), 30);
        QCOMPARE(result.list.at(1)->volume(), 30);
    }

    // Another program's file need not keep its station ids unique.
    void aStationIdTwiceGetsItsStreamsInBothRows()
    {
        const QString path = QDir::homePath() + "/idtwice.sqlite";
        makeOlderFavorites(path);
        // The copy becomes the third station row, while the Streams table still has a single row
        // for OLD1.
        column(path, "insert into Stations select * from Stations where StationID='OLD1'");
        StationFavoritesDatabase older;
        older.setDatabaseFile(path);
        Loaded result;
        older.allStations(result.list);
        QCOMPARE(result.names(), (QStringList{"Old One", "Old Two", "Old One"}));
        QCOMPARE(result.list.at(0)->currentUrl(), QString("http://old.test"));
        QCOMPARE(result.list.at(1)->streamCount(), 0);
        // Streams are matched by station id, so that one stream row has to serve the first and the
        // third station. Old Two in between has none and must not pick up a neighbour's.
        QCOMPARE(result.list.at(2)->currentUrl(), QString("http://old.test"));
    }

    void favoritesAndHistoryInTurnKeepTheirOwnRows()
    {
        Preset preset = station("Both", {{"http://both.test", 1}});
        QVERIFY(history().saveStation(&preset, 1));
        history().increasePlayCount(&preset);
        // Counting a play updates an existing row and creates none. The station was saved to the
        // history alone, so its count there becomes 1 and the favourites stay at 0 rows.
        favorites().increasePlayCount(&preset);
        QCOMPARE(rowCount(history().filePath(), "Stations"), 1);
        QCOMPARE(rowCount(favorites().filePath(), "Stations"), 0);
        QCOMPARE(column(history().filePath(), "select PlayCount from Stations"), QVariantList{1});
    }
};

VELMORA_TEST_MAIN(TestFavoritesAndHistory)
#include "test_favoritesandhistory.moc"
