// What the user waits for when choosing a country: the first popup of a
// fresh country combo box (every region and country, ten recent ones) and
// a full fill of the country browse list.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/dialogs/comboboxcountries.h"
#include "player/panes/listcountries.h"
#include "player/storage/appsettings.h"

namespace {

void storeTenRecentCountries()
{
    AppSettings::instance().SetLastCountries({QStringLiteral("France"), QStringLiteral("Japan"),
        QStringLiteral("Chile"), QStringLiteral("Norway"), QStringLiteral("Kenya"), QStringLiteral("Peru"),
        QStringLiteral("Spain"), QStringLiteral("Italy"), QStringLiteral("Iceland"), QStringLiteral("Mexico")});
}

void BM_CountryComboFirstPopup(benchmark::State& state)
{
    storeTenRecentCountries();
    for (auto _ : state) {
        ComboBoxCountries combo(nullptr, true);
        combo.showPopup();
        combo.hidePopup();
        benchmark::DoNotOptimize(combo.count());
    }
}
BENCHMARK(BM_CountryComboFirstPopup)->Unit(benchmark::kMillisecond);

void BM_CountryListFill(benchmark::State& state)
{
    storeTenRecentCountries();
    for (auto _ : state) {
        ListCountries list;
        list.loadList(false);
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_CountryListFill)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
