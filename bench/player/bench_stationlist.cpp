// The widget station list taking 10,000 stations through its directory
// client's signals (no paging) until it reports the download finished,
// flat and grouped by genre, and sorting those rows by bit rate.
#include "bench/support/widgetbenchmarkmain.h"
#include "bassqt/station.h"
#include "player/panes/treebasestations.h"
#include "player/storage/presetcache.h"
#include "player/storage/presetstream.h"

#include <QHeaderView>

#include <memory>
#include <vector>

namespace {

// Feeds made-up stations to a list by emitting its directory client's own signals, in place of a
// real download. The stations are built once and shared by both benchmarks. The fill benchmark
// makes a new list for each round, while the sort benchmark fills one list and switches its sort
// column back and forth.
const int kStations = 10000;
const int kGenres = 50;
const int kRequestId = 100;

class GenreList : public TreeBaseStations
{
public:
    explicit GenreList(int kind)
        : m_kind(kind)
    {
        initList();
    }
    TreeStationItem* addStation(const BASS::Station* station) override { return addStationItem(station, m_kind); }

private:
    int m_kind;
};

// The stations, each also one of the user's so that it sorts by bit rate.
const std::vector<std::unique_ptr<BASS::Station>>& stations()
{
    static std::vector<std::unique_ptr<BASS::Station>> all;
    // Only the first call builds, so each preset enters the cache once and the pointers feed()
    // hands out stay valid between rounds.
    if (!all.empty())
        return all;
    for (int i = 0; i < kStations; ++i) {
        const QString id = QStringLiteral("B%1").arg(i);
        auto station = std::make_unique<BASS::Station>();
        station->SetStationID(id);
        // 7919 and 10,000 share no factor, so all names differ and arrive unsorted: 0, 7919, 5838
        // and so on.
        station->SetName(QStringLiteral("Station %1").arg((i * 7919) % kStations));
        station->SetGenre(QStringLiteral("Genre %1").arg(i % kGenres));
        StationStream stream;
        stream.SetType(1);
        // Rates run from 32 to 319 and neighbours differ: i = 1 gives 69, i = 8 gives 32 + 296 %
        // 288 = 40.
        stream.SetBitrate(32 + (i * 37) % 288);
        stream.SetURL(QStringLiteral("http://127.0.0.1:9/") + id);
        station->AddStream(stream, true);
        auto preset = Preset::PresetPtr::create();
        preset->setStationId(id);
        preset->setStationName(station->GetName());
        PresetStream kept;
        kept.setUrl(stream.GetURL());
        kept.setBitrate(QString::number(stream.GetBitrate()));
        preset->addStreamCopy(kept, true);
        PresetCache::insert(preset);
        all.push_back(std::move(station));
    }
    return all;
}

void feed(TreeBaseStations& list)
{
    BrontalRadioAPI* client = list.directory();
    emit client->signal_requestStarted(kRequestId);
    for (const auto& station : stations())
        emit client->signal_stationFound(station.get());
    emit client->signal_requestFinished(kRequestId, false);
}

void BM_FillUntilDownloadFinished(benchmark::State& state)
{
    const int kind = int(state.range(0));
    // Built ahead of the loop, or the first feed() would do it on the clock.
    stations();
    for (auto _ : state) {
        state.PauseTiming();
        GenreList list(kind);
        bool finished = false;
        QObject::connect(&list, &TreeBaseStations::signal_downloadFinished, [&] { finished = true; });
        state.ResumeTiming();
        feed(list);
        if (!finished)
            state.SkipWithError("no download end");
        // The list is destroyed at the end of the round with the timer running again, so its rows
        // are cleared while it is paused.
        state.PauseTiming();
        list.clearList();
        state.ResumeTiming();
    }
    state.counters["stations"] = kStations;
}
BENCHMARK(BM_FillUntilDownloadFinished)->Arg(-1)->Arg(5)->ArgName("kind")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortByBitrate(benchmark::State& state)
{
    GenreList list(-1);
    feed(list);
    for (auto _ : state) {
        list.header()->setSortIndicator(1, Qt::AscendingOrder);
        state.PauseTiming();
        // Back to column 0 untimed, so that each timed sort starts from rows in another order.
        list.header()->setSortIndicator(0, Qt::AscendingOrder);
        state.ResumeTiming();
    }
    state.counters["rows"] = list.topLevelItemCount();
}
BENCHMARK(BM_SortByBitrate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
