// The mini player's cost on the GUI thread while eight stations play on
// the no-sound device: the time of one 75 ms tick, which feeds the mini
// player's spectrum besides the window's meters, and the GUI thread's share
// of one core over a few seconds with and without the mini player shown.

#include "bench/support/processusage.h"
#include "bench/support/runbenchmarks.h"
#include "player/dialogs/minipanel.h"
#include "player/mainwindow/saffrel.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetstream.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/temphome.h"
#include "tests/support/waitfor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <memory>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

const int kStations = 8;
const int kTimeoutMs = 20000;
const int kMeasureMs = 5000;

IcyTestServer* g_server = nullptr;

Preset station(int i)
{
    Preset preset;
    preset.setStationName(QStringLiteral("Mini Station %1").arg(i));
    PresetStream stream;
    stream.setUrl(g_server->url(QStringLiteral("/mini%1").arg(i)).toString());
    preset.addStreamCopy(stream, true);
    preset.setStationId(makeStationId(preset.stationName()));
    return preset;
}

// The window with every station playing, its mini player shown when asked.
std::unique_ptr<Saffrel> playingWindow(bool miniPlayer, benchmark::State& state)
{
    std::unique_ptr<Saffrel> window(new Saffrel);
    window->show();
    for (int i = 0; i < kStations; ++i) {
        AppStream* stream = window->connectStation(station(i), Saffrel::ConnectOptions());
        if (!stream
            || !TestSupport::waitFor([stream] { return stream->GetStatus() == AppStream::STATUS_PLAYING; },
                                     kTimeoutMs)) {
            state.SkipWithError("a station did not play");
            return nullptr;
        }
    }
    if (miniPlayer) {
        window->slot_miniPanel();
        window->miniPanel()->showSpectrum();
    }
    return window;
}

// One tick of the 75 ms timer and the painting it asks for.
void BM_SpectrumTick(benchmark::State& state)
{
    const std::unique_ptr<Saffrel> window = playingWindow(state.range(0) != 0, state);
    if (!window)
        return;
    for (auto _ : state) {
        window->slot_quickTimerUpdate();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    window->stopStreams(false, false);
}
BENCHMARK(BM_SpectrumTick)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The GUI thread's share of one core, in percent, with the window's timers
// running as they do for a listener.
void BM_GuiThreadShare(benchmark::State& state)
{
    const std::unique_ptr<Saffrel> window = playingWindow(state.range(0) != 0, state);
    if (!window)
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double before = BenchSupport::callingThreadCpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(kMeasureMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        state.counters["gui_cpu_percent"] =
            100.0 * (BenchSupport::callingThreadCpuSeconds() - before) / (double(clock.nsecsElapsed()) / 1e9);
    }
    window->stopStreams(false, false);
}
BENCHMARK(BM_GuiThreadShare)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DatabaseTest::ProgramFolder folder;
    if (!BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr))
        return 1;
    AppSettings::instance().SetDownloadCoverArt(false);
    AppSettings::instance().SetMultipleStreams(true);
    AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));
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
