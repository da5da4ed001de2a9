/*
 * Drives the static PresetCache functions and checks that one shared record answers for each
 * station id. The cache belongs to the whole process and nothing here empties it, so records stay
 * from one test to the next. The tests therefore use ids with their own first letter. The exact
 * folder comparison in the first test also relies on running before the test that adds the folder
 * "Late".
 */
#include "player/storage/presetcache.h"
#include "tests/support/testmain.h"

namespace {

// Builds a record but does not put it in the cache; the tests pass it to insert() themselves.
Preset::PresetPtr cachedStation(const QString& id, const QString& folder)
{
    auto preset = Preset::PresetPtr::create();
    preset->setStationId(id);
    preset->setFolder(folder);
    return preset;
}

} // namespace

class TestPresetCache : public QObject
{
    Q_OBJECT
private slots:
    // The second insert of C1 takes the place of the first. "Jazz" arrives twice and C3 has an
    // empty folder, so four records leave two folder names. The null pointer has to be ignored.
    void keepsOneRecordPerIdAndEachFolderOnce()
    {
        const Preset::PresetPtr first = cachedStation(QStringLiteral("C1"), QStringLiteral("Jazz"));
        const Preset::PresetPtr second = cachedStation(QStringLiteral("C1"), QStringLiteral("Rock"));
        PresetCache::insert(first);
        PresetCache::insert(second);
        PresetCache::insert(cachedStation(QStringLiteral("C2"), QStringLiteral("Jazz")));
        PresetCache::insert(cachedStation(QStringLiteral("C3"), QString()));
        PresetCache::insert(Preset::PresetPtr());
        // Comparing shared pointers compares addresses, so an equal copy of the second record
        // would not pass.
        QCOMPARE(PresetCache::find(QStringLiteral("C1")), second);
        QVERIFY(PresetCache::find(QStringLiteral("C3")));
        QVERIFY(PresetCache::find(QStringLiteral("none")).isNull());
        QCOMPARE(PresetCache::folders(), QStringList({"Jazz", "Rock"}));
    }

    void addOrUpdateCopiesIntoTheOneRecordOfTheId()
    {
        QVERIFY(PresetCache::addOrUpdate(nullptr).isNull());
        Preset first;
        first.setStationId(QStringLiteral("U1"));
        first.setStationName(QStringLiteral("First"));
        const Preset::PresetPtr added = PresetCache::addOrUpdate(&first);
        // The argument lives on the stack, so the cache must own a copy. Keeping its address would
        // leave a dangling pointer once the test returns.
        QVERIFY(added && added.data() != &first);
        QCOMPARE(PresetCache::find(QStringLiteral("U1")), added);

        // The copy keeps the id U1, so the next call has to update the existing record and return
        // the same pointer as before.
        Preset second = first;
        second.setStationName(QStringLiteral("Second"));
        second.setFolder(QStringLiteral("Late"));
        QCOMPARE(PresetCache::addOrUpdate(&second), added);
        QCOMPARE(added->stationName(), QStringLiteral("Second"));
        // Changing the source after the call must not reach the cached record, which shows that
        // the values were copied.
        second.setStationName(QStringLiteral("Changed after"));
        QCOMPARE(added->stationName(), QStringLiteral("Second"));
        QVERIFY(PresetCache::folders().contains(QStringLiteral("Late")));
    }

    // A known id answers its one record; a new id gets a cached record of
    // that id, found by later look-ups.
    void findOrAddMakesEachIdOnce()
    {
        const Preset::PresetPtr known = cachedStation(QStringLiteral("F5"), QString());
        PresetCache::insert(known);
        // The flag starts as the opposite of the expected answer, so a call that leaves it
        // untouched fails the test.
        bool added = true;
        QCOMPARE(PresetCache::findOrAdd(QStringLiteral("F5"), &added), known);
        QVERIFY(!added);
        QHash<QString, Preset::PresetPtr> made;
        // The ids come unsorted, and F50 begins with the known F5, so a match on part of an id or
        // a misplaced entry would show up.
        for (const QString& id : QStringList{"F9", "F1", "F50", "F0"}) {
            made[id] = PresetCache::findOrAdd(id, &added);
            QVERIFY(added);
            QVERIFY(made[id]);
            QCOMPARE(made[id]->stationId(), id);
        }
        // The second pass runs after all the additions, so a later one that disturbed an earlier
        // record is noticed.
        for (auto it = made.cbegin(); it != made.cend(); ++it) {
            QCOMPARE(PresetCache::findOrAdd(it.key(), &added), it.value());
            QVERIFY(!added);
            QCOMPARE(PresetCache::find(it.key()), it.value());
        }
        QCOMPARE(PresetCache::find(QStringLiteral("F5")), known);
    }

    // The change is made after insert(), so it can be seen only if the cache shares the record
    // instead of copying it.
    void changeThroughOneHolderIsSeenByAll()
    {
        const Preset::PresetPtr kept = cachedStation(QStringLiteral("S1"), QString());
        PresetCache::insert(kept);
        kept->setFavorite(true);
        QVERIFY(PresetCache::find(QStringLiteral("S1"))->isFavorite());
    }
};

VELMORA_TEST_MAIN(TestPresetCache)
#include "test_presetcache.moc"
