/*
 * Saves several presets through one saveStations() call and checks what reaches the file, either
 * by loading it back with allStations() or by plain selects on the file's path. init() gives a
 * test its own folder and database object, and the presets come from the station() helper. The
 * tests cover a full round trip, the two save modes on a station that is already stored, and a
 * call that fails partway through its list.
 */
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/testmain.h"

#include <memory>

using namespace DatabaseTest;

// Many stations saved in one call share one transaction.
class TestStationsDatabaseBulkSave : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<StationFavoritesDatabase> m_db;

    QString file() const { return m_db->filePath(); }

private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        m_db = std::make_unique<StationFavoritesDatabase>();
        m_db->setDatabaseFile(m_folder->file("stationfavorites"));
    }

    void cleanup()
    {
        // The database object goes first, while the folder that holds its file still exists.
        m_db.reset();
        m_folder.reset();
    }

    void threeStationsSavedTogetherReadBackEqual()
    {
        Preset alpha = station("Alpha", {{"http://a.test/1", 1}, {"http://a.test/2", 3}});
        alpha.setGenre("Jazz");
        alpha.setPlayCount(4);
        alpha.setCurrentStream(alpha.streams().at(1)->streamId());
        Preset beta = station("Beta", {{"http://b.test/1", 4}});
        beta.setFolder("Evening");
        Preset gamma = station("Gamma", {{"http://g.test/1", 1}});
        gamma.setCountry("Norway");
        for (Preset* preset : {&beta, &gamma})
            preset->setCurrentStream(preset->streams().first()->streamId());
        // This preset is given an id but no name or stream. The call still returns true, and of
        // the four presets passed, three come back.
        Preset empty;
        empty.setStationId("E0");
        QVERIFY(m_db->saveStations({&alpha, &beta, &empty, &gamma}, 1));

        Loaded loaded;
        m_db->allStations(loaded.list);
        QCOMPARE(loaded.list.size(), 3);
        for (const Preset* saved : {&alpha, &beta, &gamma}) {
            // Found by name, so the test does not depend on the order in which allStations()
            // returns the stations.
            const Preset* back = loaded.byName(saved->stationName());
            QVERIFY(back);
            QCOMPARE(back->stationId(), saved->stationId());
            QCOMPARE(back->genre(), saved->genre());
            QCOMPARE(back->country(), saved->country());
            QCOMPARE(back->folder(), saved->folder());
            QCOMPARE(back->playCount(), saved->playCount());
            QCOMPARE(back->streamCount(), saved->streamCount());
            // Dereferenced to compare contents; comparing the pointers would fail, as loading
            // makes new stream objects.
            for (int i = 0; i < saved->streamCount(); ++i)
                QCOMPARE(*back->streams().at(i), *saved->streams().at(i));
        }
    }

    // The same rules as one station at a time: mode 2 keeps a stored row.
    void storedStationsFollowTheSaveModes()
    {
        Preset alpha = station("Alpha", {{"http://a.test/old", 1}});
        alpha.setPlayCount(3);
        QVERIFY(m_db->saveStation(&alpha, 1));
        Preset changed = station("Alpha", {{"http://a.test/new", 1}});
        changed.setGenre("Rock");
        Preset beta = station("Beta", {{"http://b.test/1", 1}});
        // Alpha's row keeps its empty genre, but its stream is replaced: the old URL is gone from
        // Streams. Beta has no row yet and is added.
        QVERIFY(m_db->saveStations({&changed, &beta}, 2));
        QCOMPARE(column(file(), "select Genre from Stations where StationName='Alpha'").value(0).toString(), QString());
        QCOMPARE(column(file(), "select URL from Streams order by URL"),
                 (QVariantList{"http://a.test/new", "http://b.test/1"}));

        // Mode 1 does write the genre into the stored row. The play count of 3 survives, although
        // it was set on alpha and not on changed.
        QVERIFY(m_db->saveStations({&changed}, 1));
        QCOMPARE(column(file(), "select Genre from Stations where StationName='Alpha'"), QVariantList{"Rock"});
        QCOMPARE(column(file(), "select PlayCount from Stations where StationName='Alpha'"), QVariantList{3});
    }

    void aFailureMidwayLeavesTheFileAsItWas()
    {
        Preset kept = station("Kept", {{"http://k.test/1", 1}});
        QVERIFY(m_db->saveStation(&kept, 1));
        Preset changed = station("Kept", {{"http://k.test/2", 1}});
        Preset fresh = station("Fresh", {{"http://f.test/1", 1}});
        // A stream without id breaks the table's key.
        Preset broken = station("Broken", {{"http://x.test/1", 1}});
        broken.addStream(Preset::StreamPtr::create(), false);
        Preset late = station("Late", {{"http://l.test/1", 1}});
        // The failing preset is third of four. The writes for changed and fresh come before it, so
        // they must be undone for the selects below to find Kept with its first URL and no Fresh.
        QVERIFY(!m_db->saveStations({&changed, &fresh, &broken, &late}, 1));

        QCOMPARE(column(file(), "select StationName from Stations"), QVariantList{"Kept"});
        QCOMPARE(column(file(), "select URL from Streams"), QVariantList{"http://k.test/1"});
    }
};

VELMORA_TEST_MAIN(TestStationsDatabaseBulkSave)
#include "test_stationsdatabase_bulksave.moc"
