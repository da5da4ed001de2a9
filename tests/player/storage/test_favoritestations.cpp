/*
 * Checks the in-memory favourites list: which calls store or hand out a copy and which share the
 * stored station, how the database contents replace the list, and how it is ordered. Loading is
 * tested directly and on a worker, where a result counts only if the list has not changed since
 * the read began. Tests that touch the database create a ProgramFolder first and save through
 * StationFavoritesDatabase; the others use the list alone and need no file.
 */
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QScopeGuard>

#include <memory>

using namespace DatabaseTest;

namespace {

using PresetPtr = Preset::PresetPtr;

// The tests rely on equal names giving equal station ids: named("Held") called twice yields two
// separate objects that stand for the same station.
Preset named(const QString& name, int playCount = 0)
{
    Preset preset = station(name, {{"http://" + name.toLower() + ".test", 1}});
    preset.setPlayCount(playCount);
    return preset;
}

} // namespace

class TestFavoriteStations : public QObject
{
    Q_OBJECT

private slots:
    // Names are ordered by the collation of a real language, not the C locale's code units.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void addKeepsOneCopyPerId()
    {
        FavoriteStations favorites;
        Preset idless = named("None");
        // A station without an id could not be found, updated or removed later, so adding it is
        // ignored.
        idless.setStationId(QString());
        favorites.addStation(idless);
        QVERIFY(favorites.stations().isEmpty());
        Preset preset = named("Twice");
        favorites.addStation(preset);
        preset.setGenre("second");
        // Adding a known id again overwrites the stored station and keeps the size at 1.
        favorites.addStation(preset);
        QCOMPARE(favorites.stations().size(), 1);
        QCOMPARE(favorites.findStation(preset.stationId())->genre(), QString("second"));
        // The list holds its own copy, so editing the caller's preset after the add must not reach
        // it.
        preset.setGenre("changed later");
        QCOMPARE(favorites.findStation(preset.stationId())->genre(), QString("second"));
    }

    void updateReachesEveryHolderAndAddsNothing()
    {
        FavoriteStations favorites;
        favorites.addStation(named("Held"));
        // findStation hands out the stored object itself. The pointer is taken before the update,
        // so it sees "Jazz" only if the update writes into that object and does not put a new one
        // in its place.
        const PresetPtr held = favorites.findStation(named("Held").stationId());
        Preset changed = named("Held");
        changed.setGenre("Jazz");
        favorites.updateStation(changed);
        QCOMPARE(held->genre(), QString("Jazz"));
        // An update for an unknown id is dropped; adding is left to addStation.
        favorites.updateStation(named("Stranger"));
        QCOMPARE(favorites.stations().size(), 1);
        // Removal goes by id: this preset is not the object that was added.
        favorites.removeStation(changed);
        QVERIFY(favorites.stations().isEmpty());
    }

    // What another account left in memory goes.
    void loadReplacesTheListWithTheDatabaseFlaggedFavourite()
    {
        ProgramFolder folder;
        Preset stored = named("Stored");
        stored.setGenre("from file");
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&stored, 1));
        FavoriteStations favorites;
        favorites.addStation(named("Memory"));
        // This one shares its id with the saved station but has another genre, which shows that
        // the file's version wins over the one in memory.
        Preset old = named("Stored");
        old.setGenre("in memory");
        favorites.addStation(old);
        // Adding stations by hand does not count as holding the database; a load does.
        QVERIFY(!favorites.holdsDatabase());
        favorites.load();
        QVERIFY(favorites.holdsDatabase());
        QCOMPARE(favorites.stations().size(), 1);
        QVERIFY(!favorites.findStation(named("Memory").stationId()));
        const PresetPtr loaded = favorites.findStation(stored.stationId());
        QCOMPARE(loaded->genre(), QString("from file"));
        QVERIFY(loaded->isFavorite());
    }

    // The worker's read is the load's: the list takes it on this thread,
    // once, for the context that began it.
    void aWorkerLoadFillsTheListForItsContext()
    {
        ProgramFolder folder;
        Preset stored = named("Stored");
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&stored, 1));
        FavoriteStations favorites;
        QObject context;
        favorites.loadOnWorker(&context);
        QVERIFY(favorites.isLoading());
        // The wait gives the worker's result time to arrive on this thread. The list is filled by
        // then, before takeWorkerLoad is called.
        QVERIFY(TestSupport::waitFor([&favorites] { return !favorites.isLoading(); }));
        QVERIFY(favorites.holdsDatabase());
        QVERIFY(favorites.findStation(stored.stationId())->isFavorite());
        QObject other;
        // A finished load is handed over only to the context that began it, so another object gets
        // false.
        QVERIFY(!favorites.takeWorkerLoad(&other));
        favorites.loadOnWorker(&context);
        QVERIFY(TestSupport::waitFor([&favorites] { return !favorites.isLoading(); }));
        QVERIFY(favorites.takeWorkerLoad(&context));
        // The first take uses the load up, so the same context gets false the second time.
        QVERIFY(!favorites.takeWorkerLoad(&context));
    }

    // A change made while the worker read is newer than what it read.
    void aWorkerLoadOlderThanAChangeIsDropped()
    {
        ProgramFolder folder;
        Preset stored = named("Stored");
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&stored, 1));
        FavoriteStations favorites;
        QObject context;
        favorites.loadOnWorker(&context);
        // This add falls between the start of the read and the arrival of its result. Taking the
        // result would wipe "Added" from the list, so the whole read is dropped and "Stored" does
        // not appear either.
        favorites.addStation(named("Added"));
        QVERIFY(TestSupport::waitFor([&favorites] { return !favorites.isLoading(); }));
        QVERIFY(!favorites.takeWorkerLoad(&context));
        QVERIFY(!favorites.holdsDatabase());
        QVERIFY(!favorites.findStation(stored.stationId()));
        QVERIFY(favorites.findStation(named("Added").stationId()));
    }

    // The account's favourites follow its id, not the letter case of its
    // name; after a sign-out or another sign-in none of them stays.
    void eachAccountSeesItsOwnFavourites()
    {
        ProgramFolder folder;
        AppSettings& settings = AppSettings::instance();
        // The account lives in a shared object, so it is cleared even when a check fails and
        // returns early. The guard is declared after the folder and therefore runs before the
        // folder is destroyed.
        const auto forget = qScopeGuard([&settings] { settings.setAccount(QString(), QString()); });
        settings.setAccount("42", "Bob@x.org");
        Preset bobs = named("Bobs");
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&bobs, 1));
        FavoriteStations favorites;
        favorites.load();
        QVERIFY(favorites.findStation(bobs.stationId()));
        settings.setAccount("42", "bob@x.org");
        favorites.load();
        QVERIFY(favorites.findStation(bobs.stationId()));
        settings.setAccount(QString(), QString());
        // With no account set, the load has to empty the list of Bob's station, not just add to
        // it.
        favorites.load();
        QVERIFY(!favorites.findStation(bobs.stationId()));
        settings.setAccount("43", "carol@x.org");
        Preset carols = named("Carols");
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&carols, 1));
        favorites.load();
        FavoriteStations::PresetList list;
        favorites.sortedStations(list, true);
        QCOMPARE(names(list), QStringList{"Carols"});
    }

    void sortsByNameInBothDirections()
    {
        FavoriteStations favorites;
        favorites.addStation(named("Zeta"));
        // By code units 'Z' (90) sorts before 'a' (97); the expected order needs a comparison that
        // puts letters before case.
        favorites.addStation(named("alpha"));
        FavoriteStations::PresetList list;
        favorites.sortedStations(list, true);
        QCOMPARE(names(list), (QStringList{"alpha", "Zeta"}));
        list.clear();
        favorites.sortedStations(list, false);
        QCOMPARE(names(list), (QStringList{"Zeta", "alpha"}));
    }

    void mostPlayedAndStationAt()
    {
        FavoriteStations favorites;
        favorites.addStation(named("Low", 1));
        favorites.addStation(named("High", 9));
        favorites.addStation(named("Mid", 4));
        FavoriteStations::PresetList list;
        // The flag is the ascending switch, so false puts the highest count first: 9, 4, 1.
        favorites.sortedByPlayCount(list, false);
        QCOMPARE(names(list), (QStringList{"High", "Mid", "Low"}));
        // Positions follow the play count, highest first, not the order of adding: "High" was
        // added second and is at 0.
        const PresetPtr first = favorites.stationAt(0);
        QCOMPARE(first->stationName(), QString("High"));
        // Unlike findStation, stationAt returns a copy, so renaming it leaves the stored station
        // as it was.
        first->setStationName("Changed copy");
        QCOMPARE(favorites.findStation(named("High").stationId())->stationName(), QString("High"));
        // Three stations have positions 0 to 2; one past either end gives a null pointer.
        QVERIFY(!favorites.stationAt(3));
        QVERIFY(!favorites.stationAt(-1));
    }

    void randomStation()
    {
        FavoriteStations favorites;
        Preset target = named("Untouched");
        // With nothing to pick from, the target keeps its contents, so a caller cannot tell from
        // the name alone that a station was picked.
        favorites.randomStation(target);
        QCOMPARE(target.stationName(), QString("Untouched"));
        QVERIFY(!favorites.stationAt(0));
        favorites.addStation(named("Only"));
        // With one station any draw must give the same result, which keeps the test independent of
        // chance.
        for (int i = 0; i < 3; ++i) {
            favorites.randomStation(target);
            QCOMPARE(target.stationName(), QString("Only"));
        }
    }
};

VELMORA_TEST_MAIN(TestFavoriteStations)
#include "test_favoritestations.moc"
