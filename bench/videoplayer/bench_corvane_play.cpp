// The player page on loopback: from the play call to the first shown
// frame of a 160 × 120 MP4 (goal under 400 ms), and the GUI thread's
// longest stall while the video plays (goal under 20 ms).
#include "bench/support/widgetbenchmarkmain.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/waitfor.h"
#include "tests/videoplayer/playerpagefixture.h"

#include <QElapsedTimer>

namespace {

bool isShown(const QColor& colour)
{
    return colour.red() > 200 || colour.blue() > 200;
}

void BM_PlayToFirstFrame(benchmark::State& state)
{
    qint64 longestStall = 0;
    for (auto _ : state) {
        // A page of its own each time: a played page still shows its last frame.
        PlayerPageFixture page;
        page.site.addVideo("abc", TestSupport::VideoFixtures::Mp4, QStringLiteral("Bench"));
        if (!page.open()) {
            state.SkipWithError("the player page did not load");
            break;
        }
        TestSupport::GuiStallProbe probe;
        probe.start();
        QElapsedTimer clock;
        clock.start();
        page.view.loadPlayer("abc");
        if (!TestSupport::waitFor([&] { return isShown(page.centre()); }, PlayerPageFixture::kPlayTimeoutMs)) {
            state.SkipWithError("no frame shown");
            break;
        }
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
        TestSupport::waitFor([&] { return page.view.playerState() == VideoPlayerBrowser::Ended; },
                             PlayerPageFixture::kPlayTimeoutMs);
        probe.stop();
        longestStall = qMax(longestStall, probe.longestStallMs());
    }
    state.counters["longest_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_PlayToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
