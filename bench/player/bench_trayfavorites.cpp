// The tray's Favorites menu with 5,000 favourites: the time of its first
// show, when the letter menus and every station entry are made. Goal:
// under 300 ms.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/mainwindow/saffrel.h"
#include "player/storage/favoritestations.h"
#include "tests/player/mainwindow/windowtesting.h"

namespace {

const int kFavorites = 5000;

Preset favorite(int i)
{
    Preset preset;
    // Names spread over the letters, as a user's list is.
    preset.setStationName(QStringLiteral("%1 Radio %2").arg(QChar('A' + i % 26)).arg(i));
    auto stream = Preset::StreamPtr::create();
    stream->setUrl(QStringLiteral("http://s%1.bench.test/live").arg(i));
    preset.addStream(stream, true);
    preset.setStationId(QStringLiteral("T%1").arg(i));
    return preset;
}

bool prepareDataFolder()
{
    WindowTesting::useInstalledProgram();
    FavoriteStations& favorites = Saffrel::favoriteStations();
    favorites.stations().clear();
    for (int i = 0; i < kFavorites; ++i)
        favorites.addStation(favorite(i));
    return favorites.stations().size() == kFavorites;
}

void BM_TrayFavoritesFirstShow(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("the favourites were not made");
        return;
    }
    Saffrel window;
    for (auto _ : state) {
        state.PauseTiming();
        // Marked for rebuilding, as the first show finds it.
        window.slot_treeFavsRemoveAll();
        state.ResumeTiming();
        window.slot_favsAboutToShow();
    }
    state.counters["entries"] = double(kFavorites);
}
BENCHMARK(BM_TrayFavoritesFirstShow)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
