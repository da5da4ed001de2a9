// The stream manager with 32 stream controllers playing stations of a
// loopback radio server on the no-sound device: the time of one
// once-a-second tick over all of them, and the resident memory that each
// added playing stream costs (its controller, its channel and buffers).

#include "bench/support/runbenchmarks.h"
#include "bench/support/processusage.h"
#include "player/playback/appstream.h"
#include "player/playback/streammanager.h"
#include "player/storage/preset.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/temphome.h"

#include <QApplication>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

// The streams of the run, connected by the first benchmark that needs them.
struct PlayingStreams
{
    IcyTestServer server;
    StreamManager manager {nullptr};
    double megabytesPerStream = 0.0;
    bool ready = false;

    bool start()
    {
        if (ready)
            return true;
        IcyTestServer::Options options;
        options.burstBytes = 64000;
        if (!server.start(MediaFixtures::contents(MediaFixtures::Mp3), options))
            return false;
        const double before = BenchSupport::residentMegabytes();
        for (int i = 0; i < StreamManager::kMaxStreams; ++i) {
            const QString url = server.url(QStringLiteral("/station%1").arg(i)).toString();
            AppStream* stream = manager.createStream(url);
            if (!stream)
                return false;
            Preset preset;
            preset.setStationName(QStringLiteral("Station %1").arg(i));
            PresetStream record;
            record.setUrl(url);
            preset.addStreamCopy(record, true);
            *stream = preset;
            if (!stream->ConnectURL(url, 0))
                return false;
        }
        megabytesPerStream = (BenchSupport::residentMegabytes() - before) / StreamManager::kMaxStreams;
        ready = true;
        return true;
    }
};

// Made and destroyed by main, while the application object lives.
PlayingStreams* g_streams = nullptr;

PlayingStreams& streams()
{
    return *g_streams;
}

void tickOfThirtyTwoStreams(benchmark::State& state)
{
    if (!streams().start()) {
        state.SkipWithError("the stations do not play");
        return;
    }
    for (auto _ : state)
        streams().manager.tick();
    int playing = 0;
    for (const QSharedPointer<AppStream>& stream : streams().manager.streams())
        playing += stream->IsPlaying() ? 1 : 0;
    state.counters["playing"] = playing;
    state.counters["MB_per_stream"] = streams().megabytesPerStream;
}
BENCHMARK(tickOfThirtyTwoStreams)->Unit(benchmark::kMicrosecond);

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
    {
        PlayingStreams playing;
        g_streams = &playing;
        runBenchmarks(argc, argv);
        playing.manager.stopAll(false);
        g_streams = nullptr;
    }
    BASS::CBass::Free();
    return 0;
}
