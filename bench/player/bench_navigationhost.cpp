// The navigation host opening all its panes, from the call to the first
// pane shown.
#include "bench/support/runbenchmarks.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QtTest>

namespace {

void BM_OpenAllPanes(benchmark::State& state)
{
    // Set before the settings' first use in this function.
    TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
    AppSettings::instance().SetTabsDisallowed(QString());
    for (auto _ : state) {
        // Making, showing and deleting the host stay outside the measured time.
        state.PauseTiming();
        auto* host = new TreeTabsFrame;
        host->resize(1000, 700);
        host->show();
        if (!QTest::qWaitForWindowExposed(host)) {
            state.SkipWithError("the host was not shown");
            return;
        }
        state.ResumeTiming();
        host->openPanes();
        // With no current pane the wait below is skipped; otherwise it runs events until the pane
        // is visible, with no time limit.
        QWidget* first = host->currentPane();
        while (first && !first->isVisible())
            QCoreApplication::processEvents();
        // One more pass, still timed, for events the panes have left in the queue.
        QCoreApplication::processEvents();
        state.PauseTiming();
        // Guards the figure: a host that opened fewer panes would look faster than it is.
        if (host->tabCount() < 15) {
            state.SkipWithError("panes are missing");
            return;
        }
        delete host;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAllPanes)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    // Has to precede the application, which picks its platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
