/*
 * Drives the window's favourite calls and checks that the places holding the result agree: the
 * Preset's own flag, the row in the favourites database, the window's record of unsaved stations
 * and the copy in PresetCache. Each of these tests builds a window of its own, but the database
 * and the cache are reached through static calls and outlive it, so each test works with station
 * names no other test uses. The last tests need no window and call static label functions.
 */
#include "player/panes/stationsmodel.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"


using namespace WindowTesting;
using TestSupport::ModalBoxHelper;

namespace {

// The name is appended to one loopback base address, so stations with different names also have
// different stream addresses.
Preset favourite(const QString& name)
{
    return PlayingTesting::station(name, {QStringLiteral("http://127.0.0.1:9/") + name});
}

} // namespace

// Stations added to and removed from the favourites database by the
// window, and the labels of the quick preset slots.
class TestSaffrelFavoriteStore : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so it is in effect for each window built
    // below.
    void initTestCase() { useInstalledProgram(); }

    void aStationIsAddedOnceAndRemovedAgain()
    {
        Saffrel window;
        Preset preset = favourite(QStringLiteral("Twice Radio"));
        StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
        // Created before the first call so that it is already in place when the second add brings
        // up its box.
        ModalBoxHelper boxes;
        QVERIFY(window.setFavorite(&preset, true));
        QVERIFY(preset.isFavorite());
        QVERIFY(favorites.containsStation(preset.stationId()));

        // Adding a station twice returns false and tells the user, but must leave the existing row
        // alone.
        QVERIFY(!window.setFavorite(&preset, true));
        QCOMPARE(boxes.texts(), QStringList{"Twice Radio currently exists in your favorites"});
        QVERIFY(favorites.containsStation(preset.stationId()));

        QVERIFY(window.setFavorite(&preset, false));
        QVERIFY(!preset.isFavorite());
        QVERIFY(!favorites.containsStation(preset.stationId()));
    }

    // No look-up first: the deletion runs, finds no row and says so.
    void removingAStationThatIsNoFavouriteStillRunsTheDeletion()
    {
        Saffrel window;
        Preset preset = favourite(QStringLiteral("Never Added Radio"));
        // Set by hand with no row behind it, so the flag and the database disagree at the start.
        // The later check that the flag is false then proves that setFavorite cleared it, although
        // the call itself returned false.
        preset.setFavorite(true);
        ModalBoxHelper boxes;
        TestSupport::LogCapture log;
        QVERIFY(!window.setFavorite(&preset, false));
        // Both log checks match the SQL text literally, so rewording either statement means
        // changing them too.
        QVERIFY(log.text().contains("delete from Stations where StationID=?"));
        QVERIFY(!log.text().contains("select StationID from Stations"));
        QVERIFY(!preset.isFavorite());
        QVERIFY(boxes.texts().isEmpty());
        QVERIFY(!StationFavoritesDatabase::instance().containsStation(preset.stationId()));
    }

    // The database refuses the station: the status bar says why, the
    // station stays listed and marked as not saved (in the tray's menu and
    // in the lists' rows), and the next favourite stored once the database
    // takes writes again stores it too.
    void aFavouriteTheDatabaseRefusesStaysListedUntilTheNextChangeSavesIt()
    {
        Saffrel window;
        // The lists ask the running window.
        setMainWindow(&window);
        // Declared after the window, so it runs before the window is destroyed, also when a failed
        // QVERIFY returns early. Otherwise the global pointer would outlive the window.
        const auto unregister = qScopeGuard([] { setMainWindow(nullptr); });
        StationsModel rows;
        rows.addColumn(StationsModel::ColumnName);
        QList<Preset*> listed;
        ModalBoxHelper boxes;
        StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
        Preset refused = favourite(QStringLiteral("Refused Radio"));
        // The window and the database are asked by id below, so the id is filled in before the
        // add.
        refused.ensureStationId();
        {
            // The inner braces end this object's life before the next station is added, because
            // that add has to succeed.
            const TestSupport::UnwritableFolder unwritable(QFileInfo(favorites.filePath()).path());
            QVERIFY(!window.addToFavorites(&refused, false));
        }
        QVERIFY(!favorites.errorText().isEmpty());
        QVERIFY2(window.statusBar->currentMessage().contains(favorites.errorText()),
                 qPrintable(window.statusBar->currentMessage()));
        QVERIFY(window.statusBar->currentMessage().contains(QStringLiteral("Refused Radio")));
        QVERIFY(window.isFavoriteStation(refused.stationId()));
        QVERIFY(window.isUnsavedFavorite(refused.stationId()));
        QVERIFY(!favorites.containsStation(refused.stationId()));
        listed << &refused;
        rows.setStations(&listed, QFont(), -1, true);
        QCOMPARE(rows.data(rows.index(0, 0)).toString(), QString("Refused Radio (not saved)"));
        // Attached after setStations, so it records only changes announced from here on.
        QSignalSpy shownAgain(&rows, &QAbstractItemModel::dataChanged);

        Preset next = favourite(QStringLiteral("Next Radio"));
        next.ensureStationId();
        // One call stores two stations: the refused one is not passed in again.
        QVERIFY(window.addToFavorites(&next, false));
        QVERIFY(favorites.containsStation(refused.stationId()));
        QVERIFY(favorites.containsStation(next.stationId()));
        QVERIFY(!window.isUnsavedFavorite(refused.stationId()));
        QVERIFY(!shownAgain.isEmpty());
        // The suffix goes without another setStations call; the model gives the new text for the
        // same row.
        QCOMPARE(rows.data(rows.index(0, 0)).toString(), QString("Refused Radio"));
        QVERIFY(boxes.texts().isEmpty());
    }

    void theCachedRecordFollows()
    {
        Saffrel window;
        Preset preset = favourite(QStringLiteral("Cached Radio"));
        // The cache gets a copy made before the rename, so the new name can reach it only through
        // setFavorite.
        PresetCache::insert(Preset::PresetPtr(new Preset(preset)));
        preset.setStationName(QStringLiteral("Cached Radio Renamed"));
        QVERIFY(window.setFavorite(&preset, true));
        const Preset::PresetPtr cached = PresetCache::find(preset.stationId());
        QCOMPARE(cached->stationName(), QStringLiteral("Cached Radio Renamed"));
        QVERIFY(cached->isFavorite());
        QVERIFY(window.setFavorite(&preset, false));
        // Looked up afresh, so the check holds whether the cached object was updated or replaced.
        QVERIFY(!PresetCache::find(preset.stationId())->isFavorite());
    }

    void presetLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        // The cut has to fall exactly between the x and the y part: one y in the label would mean
        // 51 characters were kept. No dots are added, and a name of exactly 50 comes back whole.
        const QString sixty = QString(50, 'x') + QString(10, 'y');
        QTest::newRow("60 characters") << sixty << QString(50, 'x');
        QTest::newRow("50 characters") << QString(50, 'z') << QString(50, 'z');
        QTest::newRow("short") << QString("Radio One") << QString("Radio One");
    }

    void presetLabels()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(Saffrel::shortMenuText(name), label);
    }

    void emptyPresetSlotsAreLabelledByLetter()
    {
        QStringList labels;
        for (int index = 0; index < 3; ++index) {
            QString text;
            // The label is returned through the first argument; index 0 gives A, 1 gives B and 2
            // gives C.
            Saffrel::emptyPresetLabel(text, index);
            labels << text;
        }
        QCOMPARE(labels, (QStringList{"A Preset", "B Preset", "C Preset"}));
    }
};

VELMORA_TEST_MAIN(TestSaffrelFavoriteStore)
#include "test_saffrel_favoritestore.moc"
