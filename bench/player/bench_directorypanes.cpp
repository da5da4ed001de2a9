// The directory panes' work the user waits for: the Recently Played pane
// filled again after a station was played (10,000 favourites, 20 recent
// stations), and the New Stations list of a week with 2,000 stations, from
// the end of the reply until page 1 shows, sorted by date added.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/panes/treenewstationsview.h"
#include "player/panes/treerecentframe.h"
#include "player/storage/favoritestations.h"
#include "player/storage/recentstationlist.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

const int kFavorites = 10000;
const int kRecent = 20;
const int kNewStations = 2000;
const QDateTime kBenchStart = QDateTime(QDate(2025, 1, 1), QTime(0, 0));

Preset::PresetPtr benchStation(int i)
{
    auto station = Preset::PresetPtr::create();
    station->setStationId(QStringLiteral("b%1").arg(i));
    station->setStationName(QStringLiteral("Bench Station %1").arg(i));
    station->setCountry(QStringLiteral("Norway"));
    station->setGenre(QStringLiteral("Jazz"));
    station->setPlayCount((i * 7919) % 1000);
    // Spread over a week and in no order, as the directory sends them.
    station->setDateAdded(kBenchStart.addSecs((i * 104729) % (7 * 24 * 3600)));
    station->setLastPlayed(kBenchStart.addSecs(i * 3600));
    return station;
}

void BM_RecentPaneUpdate(benchmark::State& state)
{
    FavoriteStations favorites;
    for (int i = 0; i < kFavorites; ++i) {
        const Preset::PresetPtr station = benchStation(i);
        favorites.stations().insert(station->stationId(), station);
    }
    RecentStationList recent;
    for (int i = 0; i < kRecent; ++i) {
        const Preset::PresetPtr station = benchStation(kFavorites + i);
        recent.presetMap().insert(station->stationId(), station);
    }
    TreeRecentFrame frame;
    for (auto _ : state) {
        frame.updateLists(&favorites, &recent, true);
        benchmark::DoNotOptimize(frame.mostPlayedFavorites().size());
    }
}
BENCHMARK(BM_RecentPaneUpdate)->Unit(benchmark::kMillisecond);

void BM_NewStationsFirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        TreeNewStationsView view;
        for (int i = 0; i < kNewStations; ++i)
            view.appendStation(benchStation(i), false);
        QEventLoop loop;
        bool loaded = false;
        QObject::connect(&view, &QWebView::loadFinished, &loop, [&loop, &loaded] {
            loaded = true;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        view.slot_loadFirstPageSort();
        // A page may finish loading inside the call.
        if (!loaded)
            loop.exec();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_NewStationsFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
