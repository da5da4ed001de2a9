/*
 * Fills a window's favourites store or the station database, then compares the ids that
 * TreeFavoritesFrame shows on its list page and its logo page. One test refreshes the pane by
 * hand; the other only changes the store and emits StationEvents::favoriteChanged. In both, the
 * program folder and the window exist before the pane, which is handed neither of them.
 */
#include "player/panes/treefavorites.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treefavoritesview.h"
#include "player/storage/favoritestations.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/testmain.h"

namespace {

// A window whose favourites store the pane reads.
class FavoritesWindow : public RecordingWindow
{
public:
    // The window keeps ownership; the pointer is valid only while the window lives.
    FavoriteStations* favoriteStationsStore() override { return &store; }
    FavoriteStations store;
};

// The id comes from the name, so "Kept" gives "fav-Kept", and two stations need different names to
// stay apart.
Preset favorite(const QString& name)
{
    Preset station;
    station.setStationName(name);
    station.setStationId(QStringLiteral("fav-") + name);
    return station;
}

// Duplicates are kept, so a station shown twice makes a comparison with the expected ids fail.
QStringList listedIds(const TreeFavorites* list)
{
    QList<Preset*> shown;
    list->collectStations(shown);
    QStringList ids;
    for (const Preset* station : qAsConst(shown))
        ids << station->stationId();
    return ids;
}

QStringList logoIds(TreeFavoritesView* view)
{
    QStringList ids;
    for (const Preset::PresetPtr& station : qAsConst(view->stations()))
        ids << station->stationId();
    return ids;
}

} // namespace

// The Favorites pane follows the favourites from StationEvents and the
// window's store, with no call from the window.
class TestTreeFavoritesFrame : public QObject
{
    Q_OBJECT
private slots:
    // The user's own stations of the database show once each, on the list
    // page and on the logo page: a store that read the database brings
    // them, which is not read again; a store filled otherwise leaves them
    // to the database.
    void theUsersOwnStationsShowOnce_data()
    {
        QTest::addColumn<bool>("storeReadsDatabase");
        QTest::newRow("the store reads the database") << true;
        QTest::newRow("the store was filled otherwise") << false;
    }
    void theUsersOwnStationsShowOnce()
    {
        QFETCH(bool, storeReadsDatabase);
        DatabaseTest::ProgramFolder folder;
        Preset own = DatabaseTest::station(QStringLiteral("Own"), {{QStringLiteral("http://127.0.0.1:9/own"), 1}});
        own.setExternal(true);
        Preset other =
            DatabaseTest::station(QStringLiteral("Other"), {{QStringLiteral("http://127.0.0.1:9/other"), 1}});
        // Both stations are in the database in either row; the rows differ only in what the store
        // holds.
        QVERIFY(StationFavoritesDatabase::instance().saveStations({&own, &other}, 1));
        FavoritesWindow window;
        // Filled otherwise, the store holds only Other. Own must then come from the database, and
        // Other, which is in both places, must still be listed once.
        if (storeReadsDatabase)
            window.store.load();
        else
            window.store.addStation(other);
        TreeFavoritesFrame pane;
        pane.refresh(false);
        QStringList ids = listedIds(pane.favoritesList());
        // Sorting takes the order of the stations out of the check but leaves duplicates in place.
        ids.sort();
        QStringList expected {own.stationId(), other.stationId()};
        expected.sort();
        QCOMPARE(ids, expected);
        for (const Preset::PresetPtr& station : pane.favoritesList()->allFavorites())
            QVERIFY2(station->isFavorite(), qPrintable(station->stationName()));
        TreeFavoritesView* logos = pane.logoView();
        logos->loadFavorites();
        QStringList logoPage = logoIds(logos);
        logoPage.sort();
        QCOMPARE(logoPage, expected);
    }

    void thePaneFollowsEachFavoriteAddedAndRemoved_data()
    {
        QTest::addColumn<bool>("logoPage");
        QTest::newRow("list page only") << false;
        QTest::newRow("logo page built") << true;
    }

    void thePaneFollowsEachFavoriteAddedAndRemoved()
    {
        QFETCH(bool, logoPage);
        DatabaseTest::ProgramFolder folder;
        FavoritesWindow window;
        TreeFavoritesFrame pane;
        // Asking for the logo page before the events means that it exists when they arrive and has
        // to change along with the list.
        if (logoPage)
            pane.logoPage();
        StationEvents& events = StationEvents::instance();
        const Preset kept = favorite(QStringLiteral("Kept"));
        const Preset gone = favorite(QStringLiteral("Gone"));
        // The signal carries only an id and a flag, so the store already holds the station when a
        // listener looks it up.
        for (const Preset& station : {kept, gone}) {
            window.store.addStation(station);
            emit events.favoriteChanged(station.stationId(), true);
        }
        QVERIFY(listedIds(pane.favoritesList()).contains(gone.stationId()));
        if (logoPage)
            QVERIFY(logoIds(pane.logoView()).contains(gone.stationId()));

        window.store.removeStation(gone);
        emit events.favoriteChanged(gone.stationId(), false);
        QVERIFY(!listedIds(pane.favoritesList()).contains(gone.stationId()));
        // The station that stays is checked too, since a pane that emptied itself would pass the
        // check above.
        QVERIFY(listedIds(pane.favoritesList()).contains(kept.stationId()));
        if (logoPage) {
            QVERIFY(!logoIds(pane.logoView()).contains(gone.stationId()));
            QVERIFY(logoIds(pane.logoView()).contains(kept.stationId()));
        }
    }
};

VELMORA_TEST_MAIN(TestTreeFavoritesFrame)
#include "test_treefavoritesframe.moc"
