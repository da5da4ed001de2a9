// The main window from construction to shown, with 10,000 favourite
// stations in the data folder, and the resident memory once it is shown;
// its deferred start-up (without the second it waits) for a signed-in
// user with those favourites, and the favourites' load within it; and the
// whole start until the Favorites list has painted them, beside a floor.
#include "bench/player/favoritesbenchdata.h"
#include "bench/support/firstrowspaint.h"
#include "bench/support/pairedfigures.h"
#include "bench/support/processusage.h"
#include "bench/support/runbenchmarks.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treefavorites.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

namespace {

using FavoritesBenchData::kFavorites;
using FavoritesBenchData::prepareDataFolder;
using FavoritesBenchData::prepareStartUp;

void BM_ConstructToShownWindow(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("no favourites database");
        return;
    }
    double resident = 0.0;
    for (auto _ : state) {
        Saffrel window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        state.PauseTiming();
        resident = BenchSupport::residentMegabytes();
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = resident;
}
BENCHMARK(BM_ConstructToShownWindow)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DeferredStartup(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("no favourites database");
        return;
    }
    prepareStartUp();
    for (auto _ : state) {
        state.PauseTiming();
        Saffrel::favoriteStations().stations().clear();
        auto* window = new Saffrel;
        setMainWindow(window);
        state.ResumeTiming();
        window->slot_selectFavs();
        state.PauseTiming();
        if (Saffrel::favoriteStations().stations().size() != kFavorites) {
            state.SkipWithError("the favourites did not load");
            return;
        }
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeferredStartup)->Iterations(5)->Unit(benchmark::kMillisecond);

// The step of the deferred start-up that reads the favourites database.
void BM_FavoritesLoad(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("no favourites database");
        return;
    }
    FavoriteStations& favorites = Saffrel::favoriteStations();
    for (auto _ : state) {
        state.PauseTiming();
        favorites.stations().clear();
        state.ResumeTiming();
        favorites.load();
        if (favorites.stations().size() != kFavorites) {
            state.SkipWithError("the favourites did not load");
            return;
        }
    }
}
BENCHMARK(BM_FavoritesLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

const int kSettleTimeoutMs = 60000;
// The wait of the deferred start-up, begun as the window's constructor ends.
const double kStartUpWaitMs = 1000.0;

bool isFavoritesList(const QAbstractItemView* view)
{
    return qobject_cast<const TreeFavorites*>(view) != nullptr;
}

// The window made and shown until its Favorites list has painted the
// favourites the deferred start-up loaded; -1 when it never does.
double startToSettledMs(double* builtMs)
{
    Saffrel::favoriteStations().stations().clear();
    BenchSupport::FirstRowsPaint painted(isFavoritesList);
    QElapsedTimer clock;
    clock.start();
    auto* window = new Saffrel;
    *builtMs = clock.nsecsElapsed() / 1e6;
    setMainWindow(window);
    window->show();
    const bool settled = painted.wait(kSettleTimeoutMs);
    const double settledMs = clock.nsecsElapsed() / 1e6;
    delete window;
    return settled ? settledMs : -1.0;
}

// The floor: a bare window that reads the same favourites' rows with one
// query into a standard item model, sorts them by name once and shows
// them in a tree view, until that view has painted them.
double floorStartToSettledMs()
{
    const QString connection = QStringLiteral("floor");
    double settledMs = -1.0;
    {
        BenchSupport::FirstRowsPaint painted([](const QAbstractItemView*) { return true; });
        QElapsedTimer clock;
        clock.start();
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(StationFavoritesDatabase::instance().filePath());
        if (!database.open())
            return -1.0;
        QStandardItemModel model(0, 4);
        QSqlQuery query(QStringLiteral("select StationName, Genre, Country, DateLastPlayed from Stations"), database);
        while (query.next()) {
            QList<QStandardItem*> row;
            for (int column = 0; column < 4; ++column)
                row << new QStandardItem(query.value(column).toString());
            model.appendRow(row);
        }
        model.sort(0);
        QMainWindow window;
        auto* view = new QTreeView;
        view->setModel(&model);
        window.setCentralWidget(view);
        window.show();
        if (painted.wait(kSettleTimeoutMs))
            settledMs = clock.nsecsElapsed() / 1e6;
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return settledMs;
}

// The whole start with 10,000 favourites, from the window's construction
// until the Favorites list has painted them, in alternating pairs with the
// floor. after_wait_ms leaves out the fixed second the deferred start-up
// waits, counted from the end of the constructor.
void BM_StartToSettled(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("no favourites database");
        return;
    }
    prepareStartUp();
    BenchSupport::PairedFigures whole;
    BenchSupport::PairedFigures afterWait;
    for (auto _ : state) {
        double builtMs = 0.0;
        const double programMs = startToSettledMs(&builtMs);
        const double floorMs = floorStartToSettledMs();
        if (programMs < 0 || floorMs < 0) {
            state.SkipWithError("a list was never painted with its rows");
            return;
        }
        whole.add(programMs, floorMs);
        afterWait.add(programMs - builtMs - kStartUpWaitMs, floorMs);
        state.SetIterationTime(programMs / 1000.0);
    }
    whole.report(state, "settled");
    afterWait.report(state, "after_wait");
}
BENCHMARK(BM_StartToSettled)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
