// One MP3 station from the local ICY server, played on device 0 and
// recorded by copy through the engine for 60 seconds, beside streamripper
// (when installed) recording the same server over the same 60 seconds: the
// engine's own CPU as a percentage of one core (the server runs in this
// process and is left out, printed apart), streamripper's, and their
// quotient (times_peer, lower is better); then the resident memory of each.

#include "bassqt/stream.h"
#include "bench/audiolib/benchmain.h"
#include "bench/support/processusage.h"
#include "bench/support/runeventloop.h"
#include "bench/support/processwatch.h"
#include "bench/support/workerconnect.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

constexpr int kSeconds = 60;
constexpr int kMp3 = 1;
// Time for both to connect and fill their buffers before the count.
constexpr int kSettleMs = 3000;

// Records into its folder, one file, for longer than the count.
bool startRipper(QProcess& ripper, const QString& program, const QString& url, const QString& folder)
{
    ripper.setProcessChannelMode(QProcess::MergedChannels);
    ripper.setStandardOutputFile(QProcess::nullDevice());
    ripper.start(program, {url, QStringLiteral("-d"), folder, QStringLiteral("-a"), QStringLiteral("-s"),
                           QStringLiteral("-l"), QString::number(kSeconds + 10), QStringLiteral("--quiet")});
    return ripper.waitForStarted(5000);
}

void oneStationBesideRipper(benchmark::State& state)
{
    BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr);
    IcyTestServer server;
    IcyTestServer::Options options;
    options.burstBytes = 32000;
    server.start(MediaFixtures::contents(MediaFixtures::Mp3), options);
    server.setTitle("Artist - Title");
    const QString ripperProgram = QStandardPaths::findExecutable(QStringLiteral("streamripper"));
    for (auto _ : state) {
        QTemporaryDir folder;
        QTemporaryDir ripperFolder;
        BASS::Stream stream;
        if (!BenchSupport::connectOnWorker(stream, server.url("/").toString())
            || !stream.StartRecordingContinuous(folder.path(), kMp3)) {
            state.SkipWithError("cannot connect or record");
            return;
        }
        QProcess ripper;
        const bool ripping = !ripperProgram.isEmpty()
            && startRipper(ripper, ripperProgram, server.url("/").toString(), ripperFolder.path());
        BenchSupport::runEventLoop(kSettleMs);
        const BenchSupport::CpuSeconds before;
        const double ripperBefore = ripping ? BenchSupport::runSeconds(ripper.processId()) : 0.0;
        BenchSupport::runEventLoop(kSeconds * 1000);
        const BenchSupport::CpuSeconds spent = BenchSupport::CpuSeconds().since(before);
        const double ripperCpu = ripping ? BenchSupport::runSeconds(ripper.processId()) - ripperBefore : 0.0;
        state.counters["rss_mb"] = BenchSupport::residentMegabytes();
        state.counters["peer_rss_mb"] = ripping ? BenchSupport::residentMegabytesOf(ripper.processId()) : 0.0;
        state.counters["playing"] = BASS_ChannelIsActive(stream.GetHChannel()) == BASS_ACTIVE_PLAYING ? 1 : 0;
        stream.StopRecording();
        if (ripping) {
            ripper.terminate();
            ripper.waitForFinished(5000);
        }
        const double own = spent.own();
        state.SetIterationTime(own);
        state.counters["cpu_percent_of_core"] = own * 100.0 / kSeconds;
        state.counters["server_cpu_percent_of_core"] = spent.servers * 100.0 / kSeconds;
        state.counters["peer_cpu_percent_of_core"] = ripperCpu * 100.0 / kSeconds;
        state.counters["times_peer"] = ripperCpu > 0 ? own / ripperCpu : 0.0;
    }
    BASS::CBass::Free();
}

} // namespace

BENCHMARK(oneStationBesideRipper)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

VELMORA_BENCHMARK_MAIN()
