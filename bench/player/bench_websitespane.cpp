// The Websites pane: building it with its pages, as the window does for
// every pane at its start (no page loaded, no request, no web view made),
// and the Google page's first use, from the Google button until its search
// page has loaded.
#include "bench/support/runbenchmarks.h"
#include "player/panes/treegoogle.h"
#include "player/panes/treegoogleframe.h"
#include "player/panes/treesearchbrowserframe.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

void BM_WebsitesPaneBuilt(benchmark::State& state)
{
    int views = 0;
    for (auto _ : state) {
        auto pane = std::make_unique<TreeSearchBrowserFrame>();
        state.PauseTiming();
        views += pane->findChildren<QWebView*>().size();
        pane.reset();
        state.ResumeTiming();
    }
    state.counters["web views made"] = views;
    if (views > 0)
        state.SkipWithError("a web view was made before a page was shown");
}
BENCHMARK(BM_WebsitesPaneBuilt)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GooglePageFirstUse(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto pane = std::make_unique<TreeSearchBrowserFrame>();
        QEventLoop loop;
        state.ResumeTiming();
        pane->slot_Google();
        TreeGoogle* view = pane->googlePage()->view();
        QObject::connect(view, &QWebView::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        state.PauseTiming();
        if (!view->isPageLoaded())
            state.SkipWithError("the search page did not load");
        pane.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GooglePageFirstUse)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::TempHome::setProgramFolder(home.home() + QStringLiteral("/Velmora"));
    return runBenchmarks(argc, argv);
}
