// The main window's regular ticks while eight stations play from a loopback
// radio server on the no-sound device: one 75 ms tick (level meters and
// spectrum) and one 1000 ms tick (the streams' and the sleep timer's
// seconds, counters, labels and the volume memory).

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

#include <memory>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

const int kTimeoutMs = 20000;
const int kPlayingStations = 8;

IcyTestServer* g_server = nullptr;
Saffrel* g_window = nullptr;

Preset station(int i)
{
    Preset preset;
    preset.setStationName(QStringLiteral("Bench Station %1").arg(i));
    PresetStream stream;
    stream.setUrl(g_server->url(QStringLiteral("/station%1").arg(i)).toString());
    preset.addStreamCopy(stream, true);
    preset.setStationId(makeStationId(preset.stationName()));
    return preset;
}

bool waitForPlaying(AppStream* stream)
{
    QElapsedTimer clock;
    clock.start();
    while (stream->GetStatus() != AppStream::STATUS_PLAYING && clock.elapsed() < kTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return stream->GetStatus() == AppStream::STATUS_PLAYING;
}

bool playStations(Saffrel& window)
{
    for (int i = 0; i < kPlayingStations; ++i) {
        AppStream* stream = window.connectStation(station(i));
        if (!stream || !waitForPlaying(stream))
            return false;
    }
    return window.streamManager().activeCount(false) == kPlayingStations;
}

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
    DatabaseTest::ProgramFolder folder;
    // Station logos and the start-up's lists are asked of a directory that
    // answers nothing, never of the maker's.
    AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));
    AppSettings::instance().SetMultipleStreams(true);
    AppSettings::instance().SetShowSpectrumBars(true);
    if (!BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr))
        return 1;
    IcyTestServer server;
    IcyTestServer::Options options;
    options.burstBytes = 64000;
    if (!server.start(MediaFixtures::contents(MediaFixtures::Mp3), options))
        return 1;
    g_server = &server;
    int result = 1;
    {
        Saffrel window;
        g_window = &window;
        if (playStations(window)) {
            // Only the measured calls tick.
            window.quickTimer->stop();
            window.displayTimer->stop();
            result = runBenchmarks(argc, argv);
        }
        window.stopStreams(false, false);
        g_window = nullptr;
    }
    g_server = nullptr;
    BASS::CBass::Free();
    return result;
}
