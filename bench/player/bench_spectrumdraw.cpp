// One frame of the spectrum display: 32 bars drawn on a 200 x 76 widget
// from the FFT of a stream that plays a tone from a loopback radio server,
// a frame every 75 ms as the main window's timer asks. Reports the time of
// a frame and the heap allocations made during frames (goal: none), with
// the widget's repaint request and without it (the image alone).

#include "bench/support/runbenchmarks.h"
#include "player/playback/appstream.h"
#include "player/playback/cspectrumdisplay.h"
#include "player/playback/spectrumwidget.h"
#include "player/storage/spectrumsettings.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <new>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

// Allocations of the GUI thread while a frame is drawn; the audio
// library's threads allocate on their own and do not count.
thread_local bool t_counting = false;
std::atomic<long> g_allocations {0};

void* countedAllocation(std::size_t size)
{
    if (t_counting)
        ++g_allocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return countedAllocation(size);
}

void* operator new[](std::size_t size)
{
    return countedAllocation(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

const int kFrameIntervalMs = 75;

void drawFrames(benchmark::State& state, bool repaintWidget)
{
    IcyTestServer server;
    IcyTestServer::Options options;
    options.burstBytes = 64000;
    if (!server.start(MediaFixtures::contents(MediaFixtures::Mp3), options)) {
        state.SkipWithError("no radio server");
        return;
    }
    AppStream stream;
    if (!stream.ConnectURL(server.url().toString(), 0)) {
        state.SkipWithError("the station does not play");
        return;
    }
    QElapsedTimer waited;
    waited.start();
    while (!stream.IsPlaying() && waited.elapsed() < 10000)
        QThread::msleep(20);
    SpectrumWidget widget;
    SpectrumSettings settings;
    settings.bars = 32;
    widget.applySettings(settings);
    widget.setSpectrumGeometry(QRect(0, 0, 200, 76));
    widget.show();
    QApplication::processEvents();
    CSpectrumDisplay image;
    image.init(QRect(0, 0, 200, 76), settings);

    long frames = 0;
    g_allocations = 0;
    for (auto _ : state) {
        QThread::msleep(kFrameIntervalMs);
        QApplication::processEvents(); // the paint of the last frame
        QElapsedTimer clock;
        clock.start();
        t_counting = true;
        if (repaintWidget)
            widget.updateSpectrum(&stream, 0);
        else
            image.draw(nullptr, &stream);
        t_counting = false;
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(g_allocations) / double(frames ? frames : 1);
    state.counters["playing"] = stream.IsPlaying() ? 1 : 0;
    stream.StopDefault();
}
void drawFrameOfThirtyTwoBars(benchmark::State& state)
{
    drawFrames(state, true);
}
BENCHMARK(drawFrameOfThirtyTwoBars)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

void drawImageOfThirtyTwoBars(benchmark::State& state)
{
    drawFrames(state, false);
}
BENCHMARK(drawImageOfThirtyTwoBars)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

// Like the tests: a home of its own, the offscreen platform, no sound card.
int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::TempHome::setProgramFolder(home.home() + QStringLiteral("/Velmora"));
    if (!BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr))
        return 1;
    runBenchmarks(argc, argv);
    BASS::CBass::Free();
    return 0;
}
