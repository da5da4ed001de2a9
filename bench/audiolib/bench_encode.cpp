// CPU time of recording a minute of sound to MP3 through the layer (the
// channel decoded, its samples fed to lame on its input, lame's output taken
// by the encoder callback), beside lame encoding the same WAV file alone.
// Both count lame's own time. Goal: layer / lame <= 1.1.

#include "bench/audiolib/benchmain.h"
#include "platform/audiolib/bass.h"
#include "platform/audiolib/bassaddons.h"
#include "tests/support/mediafixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <sys/resource.h>

using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

const QString kLameOptions = "-V 4 -t";

QString minuteOfWav()
{
    ToneSignal signal;
    signal.seconds = 60;
    return MediaFixtures::path(MediaFixtures::Wav, signal);
}

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// CPU seconds of this process and of its children that have ended.
struct CpuTime
{
    double own = 0.0;
    double children = 0.0;

    static CpuTime now()
    {
        rusage self {};
        rusage ended {};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &ended);
        return {seconds(self.ru_utime) + seconds(self.ru_stime), seconds(ended.ru_utime) + seconds(ended.ru_stime)};
    }
};

void countOutput(HENCODE, DWORD, const void*, DWORD length, void* user)
{
    *static_cast<qint64*>(user) += length;
}

void recordThroughLayer(benchmark::State& state)
{
    const QString path = minuteOfWav();
    BASS_Init(0, 44100, 0, nullptr, nullptr);
    const QString command = "lame " + kLameOptions + " -r -s 44.1 -";
    QByteArray buffer(64 * 1024, '\0');
    for (auto _ : state) {
        const CpuTime start = CpuTime::now();
        qint64 encoded = 0;
        const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0,
                                                     BASS_UNICODE | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
        const HENCODE encoder = BASS_Encode_Start(stream, command.utf16(),
                                                  BASS_UNICODE | BASS_ENCODE_FP_16BIT | BASS_ENCODE_NOHEAD, countOutput,
                                                  &encoded);
        if (!encoder) {
            state.SkipWithError("cannot start lame");
            break;
        }
        while (BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size())) != DWORD(-1)) {
        }
        BASS_Encode_Stop(encoder);
        BASS_StreamFree(stream);
        const CpuTime end = CpuTime::now();
        state.SetIterationTime(end.own - start.own + end.children - start.children);
        state.counters["layer_ms"] = (end.own - start.own) * 1000.0;
        state.counters["mp3_bytes"] = double(encoded);
    }
}

void lameAlone(benchmark::State& state)
{
    const QString path = minuteOfWav();
    QTemporaryDir folder;
    for (auto _ : state) {
        const double start = CpuTime::now().children;
        QProcess lame;
        lame.setStandardErrorFile(QProcess::nullDevice());
        lame.start("lame", kLameOptions.split(' ') + QStringList {path, folder.filePath("alone.mp3")});
        if (!lame.waitForFinished(-1) || lame.exitCode() != 0) {
            state.SkipWithError("lame failed");
            break;
        }
        state.SetIterationTime(CpuTime::now().children - start);
        state.counters["mp3_bytes"] = double(QFileInfo(folder.filePath("alone.mp3")).size());
    }
}

} // namespace

BENCHMARK(recordThroughLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(lameAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

VELMORA_BENCHMARK_MAIN()
