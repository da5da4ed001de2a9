// The name filter of a station list over 20,000 stations, a two-letter
// text held by 5,000 names: from the poll tick to the last row shown.
// Goals: under 150 ms, and no stall of the GUI thread over 30 ms meanwhile.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/dialogs/filterbytextdlg.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/waitfor.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace {

const int kStations = 20000;
// Must divide kStations without remainder, because the quotient is the step between matching
// names: 3000 would give step 6 and 3334 matches, and the wait for exactly kMatches rows would
// time out.
const int kMatches = 5000;
const int kTimeoutMs = 10000;

QList<Preset::PresetPtr> benchStations()
{
    QList<Preset::PresetPtr> stations;
    for (int i = 0; i < kStations; ++i) {
        Preset::PresetPtr station(new Preset);
        // 20000 / 5000 = 4, so stations 0, 4, 8 up to 19996 carry the letters.
        const bool match = i % (kStations / kMatches) == 0;
        station->setStationName(match ? QStringLiteral("Station %1 Zq Radio").arg(i) : QStringLiteral("Station %1").arg(i));
        stations << station;
    }
    return stations;
}

void BM_FilterByTextTickToLastRow(benchmark::State& state)
{
    const QList<Preset::PresetPtr> stations = benchStations();
    FilterByTextDlg dialog;
    dialog.setList(&stations);
    dialog.show();
    auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("leText"));
    auto* rows = dialog.findChild<QListWidget*>(QStringLiteral("listResults"));
    qint64 totalNs = 0;
    qint64 longest = 0;
    int runs = 0;
    QElapsedTimer timer;
    qint64 lastRowNs = 0;
    // Each insertion overwrites the time, so the value left after a search is that of its last
    // row.
    QObject::connect(rows->model(), &QAbstractItemModel::rowsInserted, &dialog,
                     [&] { lastRowNs = timer.nsecsElapsed(); });
    for (auto _ : state) {
        state.PauseTiming();
        // The spelling alternates from run to run so that the text really changes; setting an
        // equal text would emit no textChanged.
        text->setText(runs % 2 ? QStringLiteral("zq") : QStringLiteral("ZQ"));
        state.ResumeTiming();
        TestSupport::GuiStallProbe probe;
        probe.start();
        timer.start();
        // Calling the tick directly keeps the wait for the poll timer out of the figure.
        dialog.slot_filterTimerUpdate();
        const bool shown = TestSupport::waitFor(
            [&] { return !dialog.isSearching() && rows->count() == kMatches; }, kTimeoutMs);
        probe.stop();
        totalNs += lastRowNs;
        if (!shown) {
            state.SkipWithError("the rows did not show");
            return;
        }
        longest = std::max(longest, probe.longestStallMs());
        ++runs;
    }
    // A mean over the runs, while the stall is the worst of them all, so one bad run is not
    // averaged away.
    state.counters["tick_to_last_row_ms"] = double(totalNs) / runs / 1e6;
    state.counters["longest_stall_ms"] = double(longest);
    state.counters["rows"] = kMatches;
}
BENCHMARK(BM_FilterByTextTickToLastRow)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
