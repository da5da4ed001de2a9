// Thirty-two radio streams from the local ICY server playing on device 0 for
// 60 seconds, the layer alone (the engine's recording is in
// bench/bassqt/bench_stations): CPU time of the layer's threads as a
// percentage of one core, measured once all of them play, and resident
// memory per stream. The CPU figure is the layer's own: every thread of the
// process, as /proc/<pid>/stat counts them, less the server, which runs in
// this process too and is reported apart (the whole process beside it).

#include "bench/audiolib/benchmain.h"
#include "bench/support/processusage.h"
#include "platform/audiolib/bass.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"

#include <QThread>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

constexpr int kStreams = 32;
constexpr int kSeconds = 60;

void thirtyTwoStreams(benchmark::State& state)
{
    BASS_Init(0, 44100, 0, nullptr, nullptr);
    BASS_SetConfig(BASS_CONFIG_NET_PREBUF, 0);
    IcyTestServer server;
    IcyTestServer::Options options;
    options.metaInt = 8192;
    options.burstBytes = 32000;
    server.start(MediaFixtures::contents(MediaFixtures::Mp3), options);
    server.setTitle("Artist - Title");
    for (auto _ : state) {
        const double memoryBefore = BenchSupport::residentMegabytes();
        QList<HSTREAM> streams;
        for (int i = 0; i < kStreams; ++i) {
            const HSTREAM stream = BASS_StreamCreateURL(server.url("/").toString().toUtf8(), 0,
                                                        BASS_STREAM_STATUS | BASS_STREAM_BLOCK, nullptr, nullptr);
            if (!stream) {
                state.SkipWithError("cannot connect");
                return;
            }
            BASS_ChannelPlay(stream, FALSE);
            streams << stream;
        }
        const BenchSupport::CpuSeconds cpuBefore;
        QThread::sleep(kSeconds);
        const BenchSupport::CpuSeconds spent = BenchSupport::CpuSeconds().since(cpuBefore);
        const double cpu = spent.own();
        const double memory = BenchSupport::residentMegabytes() - memoryBefore;
        int playing = 0;
        for (HSTREAM stream : streams)
            playing += BASS_ChannelIsActive(stream) == BASS_ACTIVE_PLAYING ? 1 : 0;
        for (HSTREAM stream : streams)
            BASS_StreamFree(stream);
        state.SetIterationTime(cpu);
        state.counters["playing"] = playing;
        state.counters["cpu_percent_of_core"] = cpu * 100.0 / kSeconds;
        state.counters["server_cpu_percent_of_core"] = spent.servers * 100.0 / kSeconds;
        state.counters["process_cpu_percent_of_core"] = spent.process * 100.0 / kSeconds;
        state.counters["cpu_ms_per_stream_second"] = cpu * 1000.0 / kStreams / kSeconds;
        state.counters["rss_mb_per_stream"] = memory / kStreams;
    }
}

} // namespace

BENCHMARK(thirtyTwoStreams)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

VELMORA_BENCHMARK_MAIN()
