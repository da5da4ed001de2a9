// CPU time to decode a minute of MP3 (128 kbps) and AAC (64 kbps) through the
// audio library layer, beside the ffmpeg program decoding the same file to
// its null output. Goal: layer / ffmpeg <= 1.3.

#include "bench/audiolib/benchmain.h"
#include "platform/audiolib/bass.h"
#include "tests/support/mediafixtures.h"

#include <QProcess>
#include <QRegularExpression>
#include <ctime>

using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

// Both sides of a comparison ask for the same signal, so they decode the same sound.
QString fixture(MediaFixtures::Format format, int kbps)
{
    ToneSignal signal;
    signal.seconds = 60;
    signal.bitrateKbps = kbps;
    return MediaFixtures::path(format, signal);
}

double processCpuSeconds()
{
    // Counts processor time of all threads in the process, so work the layer does on its own
    // threads is included and waiting is not. 2 s and 500000000 ns give 2.5.
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void decodeThroughLayer(benchmark::State& state, MediaFixtures::Format format, int kbps)
{
    const QString path = fixture(format, kbps);
    // Done before the timed loop, so that starting the library and loading the AAC plugin are not
    // counted.
    BASS_Init(0, 44100, 0, nullptr, nullptr);
    BASS_PluginLoad("bass_aac.dll", 0);
    QByteArray buffer(64 * 1024, '\0');
    for (auto _ : state) {
        // Opening and freeing the stream fall within the measured time.
        const double start = processCpuSeconds();
        // A decoding stream plays nothing; the loop below pulls its samples as fast as they can be
        // made. The 64 KB buffer holds 16384 float samples.
        const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0,
                                                     BASS_UNICODE | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
        if (!stream) {
            state.SkipWithError("cannot open the fixture");
            break;
        }
        // DWORD(-1) marks the end of the file, and an error as well.
        while (BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size())) != DWORD(-1)) {
        }
        BASS_StreamFree(stream);
        state.SetIterationTime(processCpuSeconds() - start);
    }
}

// The program's own report of its decoding time ("bench: utime=... stime=..."),
// so that loading its many libraries is not counted against it.
double ffmpegDecodeSeconds(const QString& path)
{
    QProcess ffmpeg;
    // ffmpeg prints its report on the error channel; merging lets readAll get it.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // One thread, so that the cost of sharing work between threads stays out of the figure.
    ffmpeg.start("ffmpeg", {"-nostdin", "-benchmark", "-threads", "1", "-i", path, "-f", "null", "-"});
    ffmpeg.waitForFinished(-1);
    const QString report = QString::fromLocal8Bit(ffmpeg.readAll());
    const QRegularExpressionMatch match = QRegularExpression("bench: utime=([0-9.]+)s stime=([0-9.]+)s").match(report);
    // "utime=0.120s stime=0.010s" gives 0.13. Without a report, as when ffmpeg is not installed,
    // the result is -1.
    return match.hasMatch() ? match.captured(1).toDouble() + match.captured(2).toDouble() : -1.0;
}

void decodeWithFfmpeg(benchmark::State& state, MediaFixtures::Format format, int kbps)
{
    const QString path = fixture(format, kbps);
    for (auto _ : state) {
        const double seconds = ffmpegDecodeSeconds(path);
        // Zero is a valid time for a very short run; only a negative value means failure.
        if (seconds < 0) {
            state.SkipWithError("no report from ffmpeg");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

// Manual time is needed because ffmpeg's work happens in another process, which the library's own
// clocks would not measure properly. The two lines of a format form the pair to compare.
BENCHMARK_CAPTURE(decodeThroughLayer, mp3_128k, MediaFixtures::Mp3, 128)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeWithFfmpeg, mp3_128k, MediaFixtures::Mp3, 128)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeThroughLayer, aac_64k, MediaFixtures::Aac, 64)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeWithFfmpeg, aac_64k, MediaFixtures::Aac, 64)->UseManualTime()->Unit(benchmark::kMillisecond);

VELMORA_BENCHMARK_MAIN()
