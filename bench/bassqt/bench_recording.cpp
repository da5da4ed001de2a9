// Eight Ogg stations from the local ICY server playing on device 0 and
// recorded to MP3 through the encoder for 60 seconds: the CPU of the
// engine's threads and of the encoder programs, and the memory of both.
// (Stations copied as they come are bench_stations'.) The engine's figure
// counts every thread of the process, as /proc/<pid>/stat does; the server
// runs in this process too, and its share is reported beside it.

#include "bench/audiolib/benchmain.h"
#include "bench/support/processusage.h"
#include "bench/support/workerconnect.h"
#include "bassqt/stream.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"

#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <vector>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

constexpr int kStations = 8;
constexpr int kSeconds = 60;
constexpr int kMp3 = 1;

void recordEightStations(benchmark::State& state, MediaFixtures::Format format, const QByteArray& contentType)
{
    BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr);
    ToneSignal signal;
    signal.seconds = 30;
    IcyTestServer server;
    IcyTestServer::Options options;
    options.contentType = contentType;
    options.burstBytes = 32000;
    server.start(MediaFixtures::contents(format, signal), options);
    server.setTitle("Artist - Title");
    QTemporaryDir folder;
    for (auto _ : state) {
        const double memoryBefore = BenchSupport::residentMegabytes();
        std::vector<std::unique_ptr<BASS::Stream>> streams;
        for (int i = 0; i < kStations; ++i) {
            auto stream = std::make_unique<BASS::Stream>();
            if (!BenchSupport::connectOnWorker(*stream, server.url("/").toString())) {
                state.SkipWithError("cannot connect");
                return;
            }
            streams.push_back(std::move(stream));
        }
        const BenchSupport::CpuSeconds cpuBefore;
        const double childrenBefore = BenchSupport::endedChildrenCpuSeconds();
        for (auto& stream : streams) {
            if (!stream->StartRecordingContinuous(folder.path(), kMp3)) {
                state.SkipWithError("cannot record");
                return;
            }
        }
        QThread::sleep(kSeconds);
        const double memory = BenchSupport::residentMegabytes() - memoryBefore;
        const double encoderMemory = BenchSupport::childrenResidentMegabytes();
        int recording = 0;
        quint64 bytes = 0;
        for (auto& stream : streams) {
            stream->CheckEncoder();
            recording += stream->IsRecording() ? 1 : 0;
            bytes += stream->GetRecordedBytes();
            stream->StopRecording();
        }
        // The encoders have ended now, so their CPU is counted.
        const BenchSupport::CpuSeconds spent = BenchSupport::CpuSeconds().since(cpuBefore);
        const double cpu = spent.process + BenchSupport::endedChildrenCpuSeconds() - childrenBefore;
        streams.clear();
        state.SetIterationTime(cpu);
        state.counters["recording"] = recording;
        state.counters["cpu_percent_total"] = cpu * 100.0 / kSeconds;
        state.counters["cpu_percent_per_station"] = cpu * 100.0 / kSeconds / kStations;
        state.counters["server_cpu_percent_of_core"] = spent.servers * 100.0 / kSeconds;
        state.counters["engine_rss_mb"] = memory;
        state.counters["encoders_rss_mb"] = encoderMemory;
        state.counters["kbit_per_s_written"] = double(bytes) * 8 / 1000 / kSeconds / kStations;
    }
    BASS::CBass::Free();
}

void oggStationsThroughTheMp3Encoder(benchmark::State& state)
{
    recordEightStations(state, MediaFixtures::OggVorbis, "application/ogg");
}

} // namespace

BENCHMARK(oggStationsThroughTheMp3Encoder)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

VELMORA_BENCHMARK_MAIN()
