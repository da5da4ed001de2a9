// The quick presets dialog over 100 presets with three station tool bars:
// from the command to the shown rows, and OK with a new order to the
// saved file. Goal: each under 100 ms.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/dialogs/presetsdlg.h"
#include "player/mainwindow/saffrel.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "player/storage/presetstream.h"
#include "qtextlib/qttoolbarmanager.h"
#include "tests/player/mainwindow/windowtesting.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

namespace {

// Times two steps of the dialog inside a real main window and keeps most of the work around them
// off the clock. Both benchmarks build the window, add the tool bars and then fill and save the
// list behind Saffrel::presets(). The bars must come first, because each preset stores the object
// name of the bar it belongs to.
const int kBenchPresets = 100;
const int kBenchToolBars = 3;

// toolBars must not be empty, as its size is the divisor that deals the presets out in turn: with
// three bars, presets 0, 3, 6 and so on to 99 name the first bar, 34 in all, and the other two get
// 33 each.
void fillBenchPresets(const QStringList& toolBars)
{
    Presets& list = Saffrel::presets();
    list.createEmpty(kBenchPresets);
    for (int i = 0; i < kBenchPresets; ++i) {
        Preset preset;
        preset.setStationName(QStringLiteral("Bench Radio %1").arg(i));
        PresetStream stream;
        stream.setUrl(QStringLiteral("http://127.0.0.1:9/bench%1").arg(i));
        preset.addStreamCopy(stream, true);
        preset.setStationId(QStringLiteral("B%1").arg(i));
        preset.setShortcut(i < 9 ? i + 1 : 0);
        preset.setToolbar(toolBars.at(i % toolBars.size()));
        list.setAt(i, preset);
    }
    list.save();
}

// The window with its main tool bar and two more station tool bars.
QStringList addBenchToolBars(Saffrel& window)
{
    QStringList names({window.mainToolBar->objectName()});
    for (int i = 1; i < kBenchToolBars; ++i) {
        auto* bar = new QToolBar(QStringLiteral("Bench bar %1").arg(i), &window);
        bar->setObjectName(QStringLiteral("benchBar%1").arg(i));
        window.addToolBar(bar);
        window.toolBarManager()->addToolBar(bar, bar->objectName());
        names << bar->objectName();
    }
    return names;
}

void BM_PresetsDlgCommandToShown(benchmark::State& state)
{
    WindowTesting::useInstalledProgram();
    Saffrel window;
    fillBenchPresets(addBenchToolBars(window));
    int rows = 0;
    for (auto _ : state) {
        // The slot has to return while the dialog is still open, since the lines below look it up
        // among the window's children and hide it.
        window.slot_editPresets();
        state.PauseTiming();
        auto* dialog = window.findChild<PresetsDlg*>();
        rows = dialog->findChild<QListWidget*>()->count();
        dialog->hide();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PresetsDlgCommandToShown)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_PresetsDlgNewOrderSaved(benchmark::State& state)
{
    WindowTesting::useInstalledProgram();
    AppSettings::instance().SetSortQuickPresetMenu(false);
    Saffrel window;
    const QStringList toolBars = addBenchToolBars(window);
    for (auto _ : state) {
        state.PauseTiming();
        // The round before saved a changed order, so each round starts from a freshly filled list.
        fillBenchPresets(toolBars);
        PresetsDlg dialog(Saffrel::presets(), &window);
        dialog.show();
        dialog.findChild<QListWidget*>()->setCurrentRow(0);
        // Swaps the first row downwards before the clock runs, so that OK has a new order to save.
        dialog.findChild<QPushButton*>(QStringLiteral("btDown"))->click();
        state.ResumeTiming();
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
}
BENCHMARK(BM_PresetsDlgNewOrderSaved)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
