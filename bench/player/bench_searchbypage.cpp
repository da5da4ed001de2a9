// What the user waits for on the first showing of the "Search by" tab: the
// page with its navigator, the four list pages made, and the countries list
// filled with its flags beside the weather page.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/panes/treemapframe.h"
#include "player/panes/treesearchlistview.h"

namespace {

void BM_SearchByPageFirstShowing(benchmark::State& state)
{
    for (auto _ : state) {
        TreeMapFrame page;
        page.initPane();
        page.listView()->showPage(TreeSearchListView::CountriesPage);
        benchmark::DoNotOptimize(page.listView()->count());
    }
}
BENCHMARK(BM_SearchByPageFirstShowing)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
