// The HTML station list with many stations: a free-text filter over
// 100,000, a sort of 100,000 by name, and 10,000 appended, sorted and
// their first page loaded in the web view.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/panes/treestationview.h"
#include "player/storage/presetstream.h"

#include <QEventLoop>

#include <algorithm>
#include <memory>
#include <random>

namespace {

// Builds stations from repeatable data, hands them to a TreeStationView and times one operation of
// the view. A round changes the view's state, so each benchmark restores its starting point with
// the clock stopped: the filter cleared, the rows shuffled and refilled, or a new view made. Real
// time is measured, as the page benchmark may spend part of its round waiting in an event loop.
const int kManyStations = 100000;
const int kPageStations = 10000;
const int kGenres = 50;
const int kFreeTextFilter = 8;

QList<Preset::PresetPtr> makeStations(int count)
{
    QList<Preset::PresetPtr> stations;
    stations.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto preset = Preset::PresetPtr::create();
        preset->setStationId(QStringLiteral("B%1").arg(i));
        // 7919 shares no factor with 10,000 or 100,000, so each name occurs once and out of order:
        // with 100,000 stations, i = 1 gives 7919 and i = 2 gives 15838.
        preset->setStationName(QStringLiteral("Station %1").arg((i * 7919) % count));
        // Every third station from 0 on is German: 33,334 of 100,000, the ones whose country
        // contains the filter text "germ".
        preset->setCountry(i % 3 ? QStringLiteral("France") : QStringLiteral("Germany"));
        preset->setGenre(QStringLiteral("Genre %1").arg(i % kGenres));
        PresetStream stream;
        stream.setUrl(QStringLiteral("http://127.0.0.1:9/B%1").arg(i));
        stream.setStreamType(QStringLiteral("MP3"));
        // Stays within 32 to 319: i = 10 gives 32 + 370 % 288 = 114.
        stream.setBitrateValue(32 + (i * 37) % 288);
        preset->addStreamCopy(stream, true);
        stations.append(preset);
    }
    return stations;
}

void fill(TreeStationView& view, const QList<Preset::PresetPtr>& stations)
{
    for (const Preset::PresetPtr& station : stations)
        view.appendStation(station);
}

void BM_ApplyFreeTextFilter(benchmark::State& state)
{
    TreeStationView view;
    fill(view, makeStations(kManyStations));
    for (auto _ : state) {
        view.applyFilter(QStringLiteral("germ"), kFreeTextFilter);
        state.PauseTiming();
        view.clearFilters(false);
        state.ResumeTiming();
    }
    state.counters["stations"] = kManyStations;
}
BENCHMARK(BM_ApplyFreeTextFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortByName(benchmark::State& state)
{
    TreeStationView view;
    QList<Preset::PresetPtr> stations = makeStations(kManyStations);
    std::mt19937 random(1);
    for (auto _ : state) {
        state.PauseTiming();
        // Without a new order, the later rounds would sort rows that are already sorted.
        std::shuffle(stations.begin(), stations.end(), random);
        view.clearStations();
        fill(view, stations);
        state.ResumeTiming();
        view.sortStations();
    }
    state.counters["stations"] = kManyStations;
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AppendSortAndLoadFirstPage(benchmark::State& state)
{
    const QList<Preset::PresetPtr> stations = makeStations(kPageStations);
    QEventLoop loop;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<TreeStationView>();
        bool loaded = false;
        QObject::connect(view.get(), &QWebView::loadFinished, &loop, [&] {
            loaded = true;
            loop.quit();
        });
        state.ResumeTiming();
        fill(*view, stations);
        view->showStations(true);
        // The page may finish loading inside showStations(). A quit() before exec() has no effect,
        // so exec() would then wait for a signal that has already come.
        if (!loaded)
            loop.exec();
        state.PauseTiming();
        // Destroyed here, because at the end of the scope the clock would be running again.
        view.reset();
        state.ResumeTiming();
    }
    state.counters["stations"] = kPageStations;
}
BENCHMARK(BM_AppendSortAndLoadFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
