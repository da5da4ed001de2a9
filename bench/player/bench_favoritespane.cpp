// The Favorites pane with 10,000 favourites in the database: its first
// refresh until the list shows its rows (with the database read and with
// the store already loaded), the logo page's first showing
// until its first page has loaded, and one typed filter character; and the
// pane with 5,000 favourites until its list has painted them, beside a
// floor.
#include "bench/player/favoritesbenchdata.h"
#include "bench/support/firstrowspaint.h"
#include "bench/support/pairedfigures.h"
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
#include <QStandardItemModel>
#include <QTreeView>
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

const int kPaintedStations = 5000;
const int kPaintTimeoutMs = 60000;
// Both lists the same size, as the pane has in the window.
const QSize kPaneSize(800, 600);

// The pane made, filled from the store and shown until its list has
// painted the rows; -1 when it never does.
double paneToPaintedMs()
{
    QElapsedTimer clock;
    clock.start();
    TreeFavoritesFrame pane;
    BenchSupport::FirstRowsPaint painted(
        [&pane](const QAbstractItemView* view) { return view == pane.favoritesList(); });
    pane.refresh(false);
    pane.resize(kPaneSize);
    pane.show();
    return painted.wait(kPaintTimeoutMs) ? clock.nsecsElapsed() / 1e6 : -1.0;
}

// The floor: the same stations' texts of the list's columns in a standard
// item model, sorted by name once (the pane shows them sorted too), shown
// in a bare tree view until it has painted them.
double floorToPaintedMs()
{
    QElapsedTimer clock;
    clock.start();
    BenchSupport::FirstRowsPaint painted([](const QAbstractItemView*) { return true; });
    QStandardItemModel model(0, 5);
    for (const Preset::PresetPtr& station : qAsConst(Saffrel::favoriteStations().stations())) {
        const Preset::StreamPtr stream = station->currentStream();
        const QStringList texts = {station->stationName(), station->genre(), station->countryText(),
                                   station->currentBitrate(), stream ? stream->streamType() : QString()};
        QList<QStandardItem*> row;
        for (const QString& text : texts)
            row << new QStandardItem(text);
        model.appendRow(row);
    }
    model.sort(0);
    QTreeView view;
    view.setModel(&model);
    view.resize(kPaneSize);
    view.show();
    return painted.wait(kPaintTimeoutMs) ? clock.nsecsElapsed() / 1e6 : -1.0;
}

// The pane's first showing with 5,000 favourites loaded by the store, from
// its construction until its list has painted them, in alternating pairs
// with the floor.
void BM_PanePaintedBesideFloor(benchmark::State& state)
{
    if (!FavoritesBenchData::prepareDataFolder()) {
        state.SkipWithError("no favourites database");
        return;
    }
    // The host's start-up runs first, not in the middle of a measure; it
    // loads the store, which then keeps the first 5,000.
    FavoritesBenchData::prepareStartUp();
    PaneBenchWindow host;
    host.window.slot_selectFavs();
    FavoriteStations& store = Saffrel::favoriteStations();
    for (int i = kPaintedStations; i < FavoritesBenchData::kFavorites; ++i)
        store.removeStation(FavoritesBenchData::favorite(i));
    if (store.stations().size() != kPaintedStations) {
        state.SkipWithError("the store did not load");
        return;
    }
    BenchSupport::PairedFigures figures;
    for (auto _ : state) {
        const double paneMs = paneToPaintedMs();
        const double floorMs = floorToPaintedMs();
        if (paneMs < 0 || floorMs < 0) {
            state.SkipWithError("a list was never painted with its rows");
            return;
        }
        figures.add(paneMs, floorMs);
        state.SetIterationTime(paneMs / 1000.0);
    }
    figures.report(state, "painted");
}
BENCHMARK(BM_PanePaintedBesideFloor)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
