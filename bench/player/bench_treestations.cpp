// The model-based station list: a list of 10,000 stations set and shown,
// flat and grouped by country; the type-ahead filter over 100,000
// stations (again, and first after a new list); one screen of 40 rows with logos painted.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/panes/stationsmodel.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "player/storage/presetstream.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

const int kCountries = 60;
const int kGenres = 50;

// Owns the Preset records and hands them out as a plain pointer list. Each benchmark declares its
// Stations before the view, so the view is destroyed first and does not outlive the records.
class Stations
{
public:
    explicit Stations(int count)
    {
        // QPixmap needs a running QApplication, so a Stations object can only be made inside a
        // benchmark, not as a global.
        QPixmap logo(64, 64);
        logo.fill(Qt::darkCyan);
        for (int i = 0; i < count; ++i) {
            auto preset = std::make_unique<Preset>();
            const QString id = QStringLiteral("S%1").arg(i);
            preset->setStationId(id);
            // 7919 shares no factor with the counts used here (40, 10,000 and 100,000), so the
            // names are all different but out of order: with 10,000 stations, i = 1 gives 7919 and
            // i = 2 gives 5838.
            preset->setStationName(QStringLiteral("Station %1").arg((i * 7919) % count));
            preset->setGenre(QStringLiteral("Genre %1").arg(i % kGenres));
            preset->setCountry(QStringLiteral("Country %1").arg(i % kCountries));
            preset->setPlayCount(i % 700);
            preset->setLogo(logo);
            auto stream = Preset::StreamPtr::create();
            stream->setUrl(QStringLiteral("http://127.0.0.1:9/") + id);
            // Bitrates run from 32 to 319: i = 10 gives 370 % 288 = 82, so 114.
            stream->setBitrateValue(32 + (i * 37) % 288);
            stream->setStreamTypeCode(1 + i % 4);
            preset->addStream(stream, true);
            // The pointer is taken before the move on the next line, which leaves preset null. The
            // record itself stays at its address when the vector grows.
            list << preset.get();
            m_records.push_back(std::move(preset));
        }
    }

    QList<Preset*> list;

private:
    std::vector<std::unique_ptr<Preset>> m_records;
};

// The caller owns the view. A groupColumn of -1 gives the flat list.
TreeStations* newView(int groupColumn)
{
    auto* view = new TreeStations;
    view->setObjectName(QStringLiteral("BenchTreeStations%1").arg(groupColumn));
    view->setGroupColumn(groupColumn);
    view->resize(900, 800);
    view->initTree();
    view->show();
    return view;
}

void BM_SetStationListUntilShown(benchmark::State& state)
{
    const int groupColumn = int(state.range(0));
    Stations stations(10000);
    std::unique_ptr<TreeStations> view(newView(groupColumn));
    for (auto _ : state) {
        view->setStationList(&stations.list);
        // repaint() paints before it returns, so the painting falls inside the measured iteration;
        // update() would only queue it for an event loop that does not run here.
        view->viewport()->repaint();
    }
    state.counters["rows"] = view->model()->rowCount();
}
BENCHMARK(BM_SetStationListUntilShown)->Arg(-1)->Arg(2)->ArgName("group")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyFilter(benchmark::State& state)
{
    Stations stations(100000);
    std::unique_ptr<TreeStations> view(newView(-1));
    view->setStationList(&stations.list);
    for (auto _ : state)
        view->applyFilter(QStringLiteral("genre 7"));
    // Genre numbers stop at 49, so "Genre 7" is the genre of every fiftieth station, 2,000 of the
    // 100,000, and no other genre starts with the same text.
    state.counters["matches"] = view->stationsModel()->stationCount();
}
BENCHMARK(BM_ApplyFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first key after a new list also reads every record once.
void BM_FirstFilterAfterNewList(benchmark::State& state)
{
    Stations stations(100000);
    std::unique_ptr<TreeStations> view(newView(-1));
    for (auto _ : state) {
        state.PauseTiming();
        view->setStationList(&stations.list);
        state.ResumeTiming();
        view->applyFilter(QStringLiteral("genre 7"));
    }
}
BENCHMARK(BM_FirstFilterAfterNewList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintOneScreenWithLogos(benchmark::State& state)
{
    // This changes the shared AppSettings instance before the view is made, and the value outlasts
    // this benchmark, which is registered last.
    AppSettings::instance().SetStationListExpanded(true);
    Stations stations(40);
    std::unique_ptr<TreeStations> view(newView(-1));
    view->setStationList(&stations.list);
    view->stationsModel()->setShowLogos(true);
    // One image of the viewport's size serves all iterations, so its allocation is not measured.
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        view->viewport()->render(&painter);
    }
    state.counters["rows"] = view->model()->rowCount();
}
BENCHMARK(BM_PaintOneScreenWithLogos)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
