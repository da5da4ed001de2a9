// CPU time of recording ten minutes of sound to MP3 through the layer (the
// WAV file decoded, its samples fed to lame on its input, lame's output
// taken by the encoder callback), against the same lame command line run
// alone on the same samples, read from a file on its input, in the same
// iteration. Both count lame's own time; the ratio is their quotient.
// Goal: ratio <= 1.1.

#include "bench/audiolib/benchmain.h"
#include "bench/support/processusage.h"
#include "platform/audiolib/bass.h"
#include "platform/audiolib/bassaddons.h"
#include "tests/support/mediafixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

// Both runs use this one list, so the encoding work is the same. -r says the input has no header,
// which is why -s must give the rate; the last "-" makes lame read its standard input.
const QStringList kLameArguments {"-V", "4", "-t", "-r", "-s", "44.1", "-"};
// The size of a plain PCM header. The fixture must have no further chunks before its samples, or
// they would be encoded as sound.
constexpr int kWavHeaderBytes = 44;

QString tenMinutesOfWav()
{
    ToneSignal signal;
    signal.seconds = 600;
    return MediaFixtures::path(MediaFixtures::Wav, signal);
}

// The WAV file's samples without its header: what the layer writes to lame.
bool writeRawSamples(const QString& wavPath, const QString& rawPath)
{
    QFile wav(wavPath);
    QFile raw(rawPath);
    if (!wav.open(QIODevice::ReadOnly) || !raw.open(QIODevice::WriteOnly) || !wav.seek(kWavHeaderBytes))
        return false;
    while (!wav.atEnd()) {
        // Copies 1 MiB at a time, so that ten minutes of samples never sit in memory at once.
        if (raw.write(wav.read(1 << 20)) < 0)
            return false;
    }
    return true;
}

// Only the length matters, so the MP3 data is dropped. The user pointer is throughLayer's local
// counter, which has to outlive the encoder.
void countOutput(HENCODE, DWORD, const void*, DWORD length, void* user)
{
    *static_cast<qint64*>(user) += length;
}

// A run that fails returns early with mp3Bytes still at -1, and the benchmark tests that before
// using the times.
struct Run
{
    double ownSeconds = 0.0;
    double lameSeconds = 0.0;
    qint64 mp3Bytes = -1; // -1: failed
};

Run throughLayer(const QString& wavPath)
{
    Run run;
    const QString command = "lame " + kLameArguments.join(' ');
    QByteArray buffer(64 * 1024, '\0');
    // Both readings come before the stream is opened, so opening it counts as the layer's cost.
    const double ownBefore = BenchSupport::processCpuSeconds();
    const double childrenBefore = BenchSupport::endedChildrenCpuSeconds();
    qint64 encoded = 0;
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, wavPath.utf16(), 0, 0,
                                                 BASS_UNICODE | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    // The stream gives float samples but lame expects 16-bit ones, hence the conversion flag.
    // NOHEAD leaves out the WAV header, which lame would take for sound under -r.
    const HENCODE encoder = BASS_Encode_Start(stream, command.utf16(),
                                              BASS_UNICODE | BASS_ENCODE_FP_16BIT | BASS_ENCODE_NOHEAD, countOutput,
                                              &encoded);
    if (!encoder)
        return run;
    // Reading the decoding channel is what drives the encoder; the samples that land in the buffer
    // are not used.
    while (BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size())) != DWORD(-1)) {
    }
    // Stop before taking the figures: lame's time is counted among ended children, and its last
    // output must have reached the callback.
    BASS_Encode_Stop(encoder);
    BASS_StreamFree(stream);
    run.ownSeconds = BenchSupport::processCpuSeconds() - ownBefore;
    run.lameSeconds = BenchSupport::endedChildrenCpuSeconds() - childrenBefore;
    run.mp3Bytes = encoded;
    return run;
}

Run lameAlone(const QString& rawPath, const QString& mp3Path)
{
    Run run;
    const double before = BenchSupport::endedChildrenCpuSeconds();
    QProcess lame;
    // QProcess connects the files when the program starts, so the redirections must be set before
    // start. lame then reads and writes them without this process passing the data on.
    lame.setStandardInputFile(rawPath);
    lame.setStandardOutputFile(mp3Path);
    lame.setStandardErrorFile(QProcess::nullDevice());
    lame.start("lame", kLameArguments);
    if (!lame.waitForFinished(-1) || lame.exitStatus() != QProcess::NormalExit || lame.exitCode() != 0)
        return run;
    // Taken after waitForFinished, when lame has ended and its time is counted. ownSeconds stays
    // 0, since this process does no encoding work here.
    run.lameSeconds = BenchSupport::endedChildrenCpuSeconds() - before;
    run.mp3Bytes = QFile(mp3Path).size();
    return run;
}

void recordThroughLayerAgainstLameAlone(benchmark::State& state)
{
    BASS_Init(0, 44100, 0, nullptr, nullptr);
    const QString wavPath = tenMinutesOfWav();
    // Removed with its files when the function returns; the raw file serves all iterations.
    QTemporaryDir folder;
    const QString rawPath = folder.filePath("samples.raw");
    if (wavPath.isEmpty() || !writeRawSamples(wavPath, rawPath)) {
        state.SkipWithError("cannot make the samples");
        return;
    }
    Run layerTotal;
    Run aloneTotal;
    for (auto _ : state) {
        const Run alone = lameAlone(rawPath, folder.filePath("alone.mp3"));
        const Run layer = throughLayer(wavPath);
        // Catches a failed run (-1) as well as one that produced no output (0).
        if (alone.mp3Bytes <= 0 || layer.mp3Bytes <= 0) {
            state.SkipWithError("lame failed");
            return;
        }
        layerTotal.ownSeconds += layer.ownSeconds;
        layerTotal.lameSeconds += layer.lameSeconds;
        aloneTotal.lameSeconds += alone.lameSeconds;
        // The reported time is the layer's run alone; the plain lame run shows up only in the
        // counters.
        state.SetIterationTime(layer.ownSeconds + layer.lameSeconds);
        state.counters["mp3_bytes_layer"] = double(layer.mp3Bytes);
        state.counters["mp3_bytes_alone"] = double(alone.mp3Bytes);
    }
    const double iterations = double(state.iterations());
    state.counters["layer_own_ms"] = layerTotal.ownSeconds * 1000.0 / iterations;
    state.counters["lame_in_layer_ms"] = layerTotal.lameSeconds * 1000.0 / iterations;
    state.counters["lame_alone_ms"] = aloneTotal.lameSeconds * 1000.0 / iterations;
    // A quotient of sums, not a mean of quotients, so one odd iteration weighs less. With 0.3 s
    // own time, 9.0 s of lame in the layer and 9.0 s alone, it is 9.3 / 9.0, about 1.03.
    state.counters["ratio"] = (layerTotal.ownSeconds + layerTotal.lameSeconds) / aloneTotal.lameSeconds;
}

} // namespace

// A fixed count, as each iteration encodes ten minutes of sound twice.
BENCHMARK(recordThroughLayerAgainstLameAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

VELMORA_BENCHMARK_MAIN()
