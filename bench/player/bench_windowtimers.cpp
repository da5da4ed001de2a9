// The main window's regular ticks while eight stations play from a loopback
// radio server on the no-sound device: one 75 ms tick (level meters and
// spectrum) and one 1000 ms tick (the streams' and the sleep timer's
// seconds, counters, labels and the volume memory).

#include "bench/support/runbenchmarks.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/temphome.h"

#include <QApplication>

using namespace PlayingTesting;

namespace {

const int kPlayingStations = 8;

Saffrel* g_window = nullptr;

void BM_QuickTick(benchmark::State& state)
{
    for (auto _ : state)
        g_window->slot_quickTimerUpdate();
}
BENCHMARK(BM_QuickTick)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Argument 1: a volume change before each tick makes the tick store the
// volume in the settings file too.
void BM_DisplayTick(benchmark::State& state)
{
    int volume = 0;
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            g_window->setVolumeChanged(40 + (volume++ % 10), true);
            state.ResumeTiming();
        }
        g_window->slot_displayTimerUpdate();
    }
}
BENCHMARK(BM_DisplayTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PlayingWorld world;
    AppSettings::instance().SetMultipleStreams(true);
    AppSettings::instance().SetShowSpectrumBars(true);
    TestSupport::IcyTestServer radio;
    if (!world.open() || !startRadio(radio))
        return 1;
    int result = 1;
    {
        Saffrel window;
        g_window = &window;
        if (playStations(window, radio, kPlayingStations).size() == kPlayingStations) {
            // Only the measured calls tick.
            window.quickTimer->stop();
            window.displayTimer->stop();
            result = runBenchmarks(argc, argv);
        }
        window.stopStreams(false, false);
        g_window = nullptr;
    }
    return result;
}
