// The main window from construction to shown, with 10,000 favourite
// stations in the data folder, and the resident memory once it is shown;
// its deferred start-up (without the second it waits) for a signed-in
// user with those favourites, and the favourites' load within it.
#include "bench/player/favoritesbenchdata.h"
#include "bench/support/processusage.h"
#include "bench/support/runbenchmarks.h"
#include "player/mainwindow/saffrel.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

using FavoritesBenchData::kFavorites;
using FavoritesBenchData::prepareDataFolder;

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

// Sound on the no-sound device and a directory that refuses at once, so
// the figure is the start-up's own work.
void BM_DeferredStartup(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("no favourites database");
        return;
    }
    AppSettings& settings = AppSettings::instance();
    settings.setAccount(QStringLiteral("1"), QStringLiteral("bench"));
    settings.SetSoundDevice(0);
    AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));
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

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
