// What the user does with stations in the main window: for each action the
// longest time the GUI thread's event loop went without turning, and the
// time from the action to its end state ("Playing", stopped, recording,
// split file closed, start-up done), against loopback stations on the
// no-sound device.
#include "bench/support/runbenchmarks.h"
#include "tests/player/mainwindow/stallactions.h"
#include "tests/support/temphome.h"

#include <QApplication>

#include <memory>

using namespace StallTesting;

namespace {

std::unique_ptr<PlayingWorld> g_world;
std::unique_ptr<StallActions> g_actions;

bool openActions()
{
    if (g_actions)
        return true;
    g_world.reset(new PlayingWorld);
    if (!g_world->open())
        return false;
    g_actions.reset(new StallActions);
    return g_actions->open();
}

void BM_GuiStall(benchmark::State& state)
{
    if (!openActions()) {
        state.SkipWithError("the stations did not play");
        return;
    }
    qint64 longest = 0;
    qint64 longestWall = 0;
    qint64 actionMs = 0;
    int run = 0;
    for (auto _ : state) {
        const StallMeasurement measured = g_actions->measure(Action(state.range(0)), run++);
        if (measured.longestStallMs < 0) {
            state.SkipWithError("the action did not reach its end state");
            return;
        }
        longest = std::max(longest, measured.longestStallMs);
        longestWall = std::max(longestWall, measured.longestWallMs);
        actionMs += measured.actionMs;
    }
    state.counters["longest_stall_ms"] = double(longest);
    state.counters["longest_gap_wall_ms"] = double(longestWall);
    state.counters["action_ms"] = double(actionMs) / run;
}

void registerActions()
{
    const std::pair<const char*, Action> actions[] = {
        {"connect", Connect}, {"stop", StopOne}, {"stop_all_8", StopAll},
        {"record", Record}, {"split", Split}, {"stop_connecting", StopConnecting},
        {"buffering", Buffering}, {"lastfm_track", LastFMTrack}, {"local_file_cover", LocalFile},
        {"start_up_offline", StartUp},
    };
    for (const auto& action : actions) {
        benchmark::RegisterBenchmark((std::string("BM_GuiStall/") + action.first).c_str(), BM_GuiStall)
            ->Arg(action.second)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerActions();
    const int result = runBenchmarks(argc, argv);
    // The streams and the audio library go before the application.
    g_actions.reset();
    g_world.reset();
    return result;
}
