// The Favorites pane with 10,000 favourites in the database: its first
// refresh until the list shows its rows (with the database read and with
// the store already loaded), the logo page's first showing
// until its first page has loaded, and one typed filter character.
#include "bench/player/favoritesbenchdata.h"
#include "bench/support/runbenchmarks.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/favoritestabwidget.h"
#include "player/panes/treefavorites.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treefavoriteslistframe.h"
#include "player/panes/treefavoritesview.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The window lends the pane its favourites store, as in the program.
class PaneBenchWindow
{
public:
    PaneBenchWindow() { setMainWindow(&window); }
    ~PaneBenchWindow() { setMainWindow(nullptr); }
    Saffrel window;
};

bool listShowsRows(TreeFavorites* list)
{
    return list->model() && list->model()->rowCount() > 0;
}

// The pane's first refresh until its list shows rows; with storeLoaded the
// store has read the database before, as at start-up.
void measureFirstRefresh(benchmark::State& state, bool storeLoaded)
{
    if (!FavoritesBenchData::prepareDataFolder()) {
        state.SkipWithError("no favourites database");
        return;
    }
    PaneBenchWindow host;
    if (storeLoaded)
        Saffrel::favoriteStations().load();
    for (auto _ : state) {
        state.PauseTiming();
        if (!storeLoaded)
            Saffrel::favoriteStations().stations().clear();
        TreeFavoritesFrame pane;
        state.ResumeTiming();
        pane.refresh(false);
        if (!listShowsRows(pane.favoritesList())) {
            state.SkipWithError("the list shows no rows");
            return;
        }
    }
}

void BM_FirstRefresh(benchmark::State& state)
{
    measureFirstRefresh(state, false);
}
BENCHMARK(BM_FirstRefresh)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FirstRefreshStoreLoaded(benchmark::State& state)
{
    measureFirstRefresh(state, true);
}
BENCHMARK(BM_FirstRefreshStoreLoaded)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_LogoPageFirstShowing(benchmark::State& state)
{
    if (!FavoritesBenchData::prepareDataFolder()) {
        state.SkipWithError("no favourites database");
        return;
    }
    PaneBenchWindow host;
    Saffrel::favoriteStations().load();
    for (auto _ : state) {
        state.PauseTiming();
        // The last pane kept the logo page for the next start.
        AppSettings::instance().SetFavsView(0);
        TreeFavoritesFrame pane;
        // The page is built when first shown and may load in the same turn.
        std::unique_ptr<QSignalSpy> loadedSpy;
        QObject::connect(&pane, &TreeFavoritesFrame::signal_logoViewMade, [&loadedSpy](TreeFavoritesView* view) {
            loadedSpy = std::make_unique<QSignalSpy>(view, &QWebView::loadFinished);
        });
        state.ResumeTiming();
        pane.switchView();
        QSignalSpy& loaded = *loadedSpy;
        if (loaded.isEmpty() && !loaded.wait(10000)) {
            state.SkipWithError("the logo page did not load");
            return;
        }
    }
}
BENCHMARK(BM_LogoPageFirstShowing)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_TypedFilterCharacter(benchmark::State& state)
{
    if (!FavoritesBenchData::prepareDataFolder()) {
        state.SkipWithError("no favourites database");
        return;
    }
    PaneBenchWindow host;
    TreeFavoritesFrame pane;
    pane.refresh(false);
    for (auto _ : state) {
        pane.listPage()->slot_Search(QStringLiteral("7"));
        state.PauseTiming();
        pane.listPage()->slot_Search(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypedFilterCharacter)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
