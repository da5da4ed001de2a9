// A station connected from the main window against a loopback radio
// server on the no-sound device: the time from connectStation to
// "Playing" beside the same connect made by a bare stream controller
// (the engine's own connect on its worker thread), and the resident memory
// each added station costs while eight play.
//
// BM_WindowConnectToPlaying's argument: 1 keeps the controller's unmute
// fade, which the engine waits out on the GUI thread before "Playing";
// 0 sets it to nothing, leaving the window's own work.

#include "bench/support/processusage.h"
#include "bench/support/runbenchmarks.h"
#include "player/mainwindow/saffrel.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetstream.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

const int kTimeoutMs = 20000;
const int kPlayingStations = 8;

IcyTestServer* g_server = nullptr;

Preset station(int i)
{
    const QString url = g_server->url(QStringLiteral("/station%1").arg(i)).toString();
    Preset preset;
    preset.setStationName(QStringLiteral("Bench Station %1").arg(i));
    PresetStream stream;
    stream.setUrl(url);
    preset.addStreamCopy(stream, true);
    preset.setStationId(makeStationId(preset.stationName()));
    return preset;
}

bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

// The bare controller: the engine's connect on the worker thread.
void BM_EngineConnect(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        AppStream stream;
        stream = station(i++);
        bool finished = false;
        QObject::connect(&stream, &AppStream::signal_ConnectFinished, [&finished] { finished = true; });
        stream.startWorkerThread();
        if (!waitUntil([&] { return finished; }) || !stream.GetHChannel()) {
            state.SkipWithError("the station did not connect");
            return;
        }
        state.PauseTiming();
        stream.stopStream(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EngineConnect)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's whole path: record, stream choice, status texts, history.
void BM_WindowConnectToPlaying(benchmark::State& state)
{
    Saffrel window;
    int i = 0;
    for (auto _ : state) {
        AppStream* stream = window.connectStation(station(i++), Saffrel::ConnectOptions());
        if (stream && state.range(0) == 0)
            stream->SetUnmuteFade(0);
        if (!stream || !waitUntil([stream] { return stream->GetStatus() == 1; })) {
            state.SkipWithError("the station did not play");
            return;
        }
        state.PauseTiming();
        window.stopStreams(false, false);
        QTest::qWait(50);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowConnectToPlaying)->Arg(1)->Arg(0)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemoryPerPlayingStation(benchmark::State& state)
{
    for (auto _ : state) {
        Saffrel window;
        AppStream* first = window.connectStation(station(100), Saffrel::ConnectOptions());
        if (!first || !waitUntil([first] { return first->GetStatus() == 1; })) {
            state.SkipWithError("the first station did not play");
            return;
        }
        const double before = BenchSupport::residentMegabytes();
        for (int i = 1; i < kPlayingStations; ++i) {
            AppStream* stream = window.connectStation(station(100 + i), Saffrel::ConnectOptions());
            if (!stream || !waitUntil([stream] { return stream->GetStatus() == 1; })) {
                state.SkipWithError("a station did not play");
                return;
            }
        }
        QTest::qWait(1000);
        state.counters["MB_per_added_station"] =
            (BenchSupport::residentMegabytes() - before) / (kPlayingStations - 1);
        state.counters["playing"] = window.streamManager().activeCount(false);
        window.stopStreams(false, false);
    }
}
BENCHMARK(BM_MemoryPerPlayingStation)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DatabaseTest::ProgramFolder folder;
    // Station logos and the start-up's lists are asked of a directory that
    // answers nothing, never of the maker's.
    AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));
    if (!BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr))
        return 1;
    IcyTestServer server;
    IcyTestServer::Options options;
    options.burstBytes = 64000;
    if (!server.start(MediaFixtures::contents(MediaFixtures::Mp3), options))
        return 1;
    g_server = &server;
    const int result = runBenchmarks(argc, argv);
    g_server = nullptr;
    BASS::CBass::Free();
    return result;
}
