// Thirty-two MP3 stations from the local ICY server playing on device 0 and
// recorded by copy (the received bytes written unchanged) for 60 seconds,
// through the engine as the player runs them: the CPU of the engine's
// threads as a percentage of one core, measured once all of them play, and
// the resident memory each added station costs. The second run has the
// server change the title every 15 seconds of audio and records one file
// per song; the third has an encoder program make those files. The CPU
// figure is the engine's own: every thread of the process (the engines'
// download and decoder threads, the output, the GUI thread running its
// event loop), as /proc/<pid>/stat counts the whole process, less the
// server, which runs in this process too and is reported apart; the whole
// process and the kernel's own tick count of it are reported as a check. The longest time one title's
// mix-time sync held up the output is reported too, beside the longest CPU
// time one took and how many left the CPU (blocked or preempted).

#include "bassqt/stream.h"
#include "platform/audiolib/channel.h"
#include "bench/audiolib/benchmain.h"
#include "bench/support/processusage.h"
#include "bench/support/runeventloop.h"
#include "bench/support/workerconnect.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

constexpr int kStations = 32;
constexpr int kSeconds = 60;
constexpr int kSongSeconds = 15;
constexpr int kBytesPerSecond = 16000; // 128 kbps
constexpr int kMp3 = 1;
constexpr int kFlac = 6;

enum class Mode
{
    Continuous,
    SplitPerSong,
    EncodedSplitPerSong, // by the FLAC encoder program, which a split ends and starts
};

bool startRecording(BASS::Stream& stream, const QString& folder, Mode mode)
{
    if (mode == Mode::Continuous)
        return stream.StartRecordingContinuous(folder, kMp3);
    return stream.StartRecordingSplit(folder, mode == Mode::EncodedSplitPerSong ? kFlac : kMp3);
}

void recordStations(benchmark::State& state, Mode mode)
{
    BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr);
    ToneSignal signal;
    signal.seconds = 2 * kSongSeconds;
    IcyTestServer server;
    IcyTestServer::Options options;
    options.bytesPerSecond = kBytesPerSecond;
    options.burstBytes = 32000;
    if (mode != Mode::Continuous)
        options.titles = {{0, "Artist - First Song"}, {qint64(kSongSeconds) * kBytesPerSecond, "Artist - Second Song"}};
    server.start(MediaFixtures::contents(MediaFixtures::Mp3, signal), options);
    server.setTitle("Artist - Title");
    for (auto _ : state) {
        QTemporaryDir folder;
        const double memoryBefore = BenchSupport::residentMegabytes();
        std::vector<std::unique_ptr<BASS::Stream>> streams;
        for (int i = 0; i < kStations; ++i) {
            auto stream = std::make_unique<BASS::Stream>();
            if (!BenchSupport::connectOnWorker(*stream, server.url("/").toString()) || !startRecording(*stream, folder.path(), mode)) {
                state.SkipWithError("cannot connect or record");
                return;
            }
            streams.push_back(std::move(stream));
        }
        // Settled: every station's buffers are full before the memory counts.
        BenchSupport::runEventLoop(2000);
        const double memory = BenchSupport::residentMegabytes() - memoryBefore;
        quint64 bytes = 0;
        for (auto& stream : streams)
            bytes -= stream->GetRecordedBytes();
        const BenchSupport::CpuSeconds cpuBefore;
        AudioLib::Channel::mixTimeSyncTimes().reset();
        BenchSupport::runEventLoop(kSeconds * 1000);
        const BenchSupport::CpuSeconds cpu = BenchSupport::CpuSeconds().since(cpuBefore);
        const AudioLib::CallbackTimes& syncs = AudioLib::Channel::mixTimeSyncTimes();
        int playing = 0;
        int recording = 0;
        for (auto& stream : streams) {
            playing += BASS_ChannelIsActive(stream->GetHChannel()) == BASS_ACTIVE_PLAYING ? 1 : 0;
            recording += stream->IsRecording() ? 1 : 0;
            bytes += stream->GetRecordedBytes();
            stream->StopRecording();
        }
        streams.clear();
        state.SetIterationTime(cpu.own());
        state.counters["playing"] = playing;
        state.counters["recording"] = recording;
        state.counters["files"] = QDir(folder.path()).entryList(QDir::Files).size();
        state.counters["cpu_percent_of_core"] = cpu.own() * 100.0 / kSeconds;
        state.counters["process_cpu_percent_of_core"] = cpu.process * 100.0 / kSeconds;
        state.counters["proc_stat_cpu_percent_of_core"] = cpu.procStat * 100.0 / kSeconds;
        state.counters["server_cpu_percent_of_core"] = cpu.servers * 100.0 / kSeconds;
        state.counters["rss_mb_per_station"] = memory / kStations;
        // The longest the sound of a station waited for a title's split (goal < 2 ms).
        state.counters["longest_sync_ms"] = syncs.longestWall().count() / 1e6;
        // The same callback's own CPU time: what remains is time it waited.
        state.counters["longest_sync_cpu_ms"] = syncs.longestCpu().count() / 1e6;
        // Callbacks that left the CPU: waited for something, or preempted.
        state.counters["syncs_blocked"] = syncs.blocked();
        state.counters["syncs_preempted"] = syncs.preempted();
        state.counters["kbit_per_s_written"] = double(bytes) * 8 / 1000 / kSeconds / kStations;
    }
    BASS::CBass::Free();
}

void stationsCopied(benchmark::State& state)
{
    recordStations(state, Mode::Continuous);
}

void stationsCopiedSplitPerSong(benchmark::State& state)
{
    recordStations(state, Mode::SplitPerSong);
}

void stationsEncodedSplitPerSong(benchmark::State& state)
{
    recordStations(state, Mode::EncodedSplitPerSong);
}

} // namespace

BENCHMARK(stationsCopied)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(stationsCopiedSplitPerSong)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(stationsEncodedSplitPerSong)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

VELMORA_BENCHMARK_MAIN()
