// Connect time of a station on loopback: from the connect call to the
// connected event, against the time the same server needs to deliver the
// first 16 KB of audio to a plain client and, when mpv is installed,
// against `mpv --ao=null --length=0.1` on the same server.
//
// connectTime: MP3 at 128 kbps sent at its bitrate without a burst, as the
// slowest real servers do; the argument is the network buffer in
// milliseconds (0: the library's own), which sets how long playback waits
// for the buffer to fill.
// connectTimeWithBurst: a 64 KB burst on connect and the library's own
// buffer; the arguments are the format (0: MP3, 1: AAC, both 128 kbps) and
// whether the server sends its bitrate header (icy-br).
// connectTimeAfterBurst: a standard 64 KiB burst and a 5 s buffer at
// 128 kbps, against the time a plain client needs to receive that burst
// (burst_ms); the buffer is full once the burst is in, bytes the decoder
// read ahead counted, so what is left is the buffer wait's one 50 ms step
// and the connect itself.
// firstAudioAfterBurst: the same server, from the connect call to the
// channel's first played sound (first_audio_ms); from the start of this
// program in its first-sound mode to that sound (exec_first_audio_ms); and,
// when installed, ffmpeg's time from its start to the end of its first tenth
// of a second decoded from the same server (ffmpeg_ms) and mpv's from its
// start to the end of its first tenth of a second played into its null
// output without waiting for the clock (mpv_first_audio_ms).
//
// The engine connects on a thread of its own, as the player's connect
// thread does.

#include "bassqt/basscpp.h"
#include "bench/support/runbenchmarks.h"
#include "bench/support/workerconnect.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <cstdio>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

constexpr int kFirstBytes = 16 * 1024;
constexpr int kStandardBurst = 64 * 1024;
constexpr unsigned kFiveSecondsMs = 5000;
constexpr int kTimeoutMs = 20000;
// Run with this and an address, the program connects, says so on its output
// when the first sound has played, and ends.
const char* const kFirstSoundOption = "--first-sound";

// Notes when the connected event comes.
class TimedEngine : public BASS::CBass
{
public:
    QElapsedTimer clock;
    qint64 connectedAtMs = -1;

    void SendBassEvent(uint code, uint) override
    {
        if (code == BASS::WM_BASS_CONNECTED)
            connectedAtMs = clock.elapsed();
    }
};

double elapsedMs(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Milliseconds until a plain client has the first `bytes` of the body; -1 on failure.
double firstBytesMs(const IcyTestServer& server, int bytes)
{
    QElapsedTimer clock;
    clock.start();
    QTcpSocket socket;
    socket.connectToHost(server.url().host(), server.port());
    if (!socket.waitForConnected(kTimeoutMs))
        return -1;
    socket.write("GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray received;
    int bodyStart = -1;
    while (bodyStart < 0 || received.size() - bodyStart < bytes) {
        if (!socket.waitForReadyRead(kTimeoutMs))
            return -1;
        received += socket.readAll();
        if (bodyStart < 0 && received.contains("\r\n\r\n"))
            bodyStart = received.indexOf("\r\n\r\n") + 4;
    }
    return elapsedMs(clock);
}

// Milliseconds from the start of `program` to its normal end; -1 on failure.
double programMs(const QString& program, const QStringList& arguments)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kTimeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return elapsedMs(clock);
}

// Until mpv has played a tenth of a second of the station and ended.
double mpvMs(const QString& mpv, const IcyTestServer& server)
{
    return programMs(mpv, {"--no-config", "--really-quiet", "--ao=null", "--length=0.1", server.url().toString()});
}

// Until mpv has handed a tenth of a second of the station to its null
// output, which takes it at once: no real-time playing in the figure.
double mpvUntimedMs(const QString& mpv, const IcyTestServer& server)
{
    return programMs(mpv, {"--no-config", "--really-quiet", "--ao=null", "--ao-null-untimed", "--length=0.1",
                           server.url().toString()});
}

// Until ffmpeg has decoded a tenth of a second of the station and ended.
double ffmpegMs(const QString& ffmpeg, const IcyTestServer& server)
{
    return programMs(ffmpeg, {"-nostdin", "-loglevel", "error", "-i", server.url().toString(), "-t", "0.1", "-f",
                              "null", "-"});
}

// Milliseconds on `clock` when the engine's channel has played sound; -1 when it does not within the time-out.
double firstSoundMs(BASS::CBass& engine, const QElapsedTimer& clock)
{
    while (clock.elapsed() < kTimeoutMs) {
        const QWORD played = BASS_ChannelGetPosition(engine.GetHChannel(), BASS_POS_BYTE);
        if (played != QWORD(-1) && played > 0)
            return elapsedMs(clock);
        QThread::usleep(200);
    }
    return -1;
}

// Connects to `server` once per iteration, with the plain client (until it
// has `firstBytes`) and mpv alongside.
void measureConnects(benchmark::State& state, const IcyTestServer& server, int firstBytes = kFirstBytes)
{
    const QString mpv = QStandardPaths::findExecutable("mpv");
    double firstTotal = 0;
    double connectTotal = 0;
    double mpvTotal = 0;
    for (auto _ : state) {
        const double first = firstBytesMs(server, firstBytes);
        const double player = mpv.isEmpty() ? 0 : mpvMs(mpv, server);
        TimedEngine engine;
        engine.clock.start();
        const bool connected = BenchSupport::connectOnWorker(engine, server.url().toString());
        if (first < 0 || player < 0 || !connected || engine.connectedAtMs < 0) {
            state.SkipWithError("cannot connect");
            return;
        }
        engine.Stop(0);
        firstTotal += first;
        connectTotal += double(engine.connectedAtMs);
        mpvTotal += player;
        state.SetIterationTime(double(engine.connectedAtMs) / 1000.0);
    }
    const double iterations = double(state.iterations());
    state.counters[firstBytes == kFirstBytes ? "first_16k_ms" : "burst_ms"] = firstTotal / iterations;
    state.counters["connect_ms"] = connectTotal / iterations;
    state.counters["ratio"] = connectTotal / firstTotal;
    if (!mpv.isEmpty())
        state.counters["mpv_ms"] = mpvTotal / iterations;
}

void connectTime(benchmark::State& state)
{
    BASS::CBass::InitLibrary(0, nullptr, 30, true, unsigned(state.range(0)), nullptr, nullptr);
    IcyTestServer server;
    IcyTestServer::Options options;
    options.bytesPerSecond = 16000;
    options.burstBytes = 0;
    if (server.start(MediaFixtures::contents(MediaFixtures::Mp3), options)) {
        server.setTitle("Artist - Title");
        measureConnects(state, server);
    } else {
        state.SkipWithError("no server");
    }
    BASS::CBass::Free();
}

void connectTimeWithBurst(benchmark::State& state)
{
    BASS::CBass::InitLibrary(0, nullptr, 30, true, 0, nullptr, nullptr);
    const bool aac = state.range(0) == 1;
    IcyTestServer server;
    IcyTestServer::Options options;
    options.contentType = aac ? "audio/aacp" : "audio/mpeg";
    options.bitrate = state.range(1) ? "128" : "";
    options.bytesPerSecond = 16000;
    options.burstBytes = 64 * 1024;
    if (server.start(MediaFixtures::contents(aac ? MediaFixtures::Aac : MediaFixtures::Mp3), options)) {
        server.setTitle("Artist - Title");
        measureConnects(state, server);
    } else {
        state.SkipWithError("no server");
    }
    BASS::CBass::Free();
}

void connectTimeAfterBurst(benchmark::State& state)
{
    BASS::CBass::InitLibrary(0, nullptr, 30, true, kFiveSecondsMs, nullptr, nullptr);
    IcyTestServer server;
    IcyTestServer::Options options;
    options.bitrate = "128";
    options.bytesPerSecond = 16000;
    options.burstBytes = kStandardBurst;
    if (server.start(MediaFixtures::contents(MediaFixtures::Mp3), options)) {
        server.setTitle("Artist - Title");
        measureConnects(state, server, kStandardBurst);
    } else {
        state.SkipWithError("no server");
    }
    BASS::CBass::Free();
}

// Milliseconds from the start of this program in its first-sound mode to its word that the sound played.
double execFirstSoundMs(const IcyTestServer& server)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {kFirstSoundOption, server.url().toString()});
    if (!process.waitForReadyRead(kTimeoutMs))
        return -1;
    const double ms = elapsedMs(clock);
    return process.waitForFinished(kTimeoutMs) && process.exitCode() == 0 ? ms : -1;
}

int playUntilFirstSound(const QString& url)
{
    BASS::CBass::InitLibrary(0, nullptr, 30, true, kFiveSecondsMs, nullptr, nullptr);
    int result = 1;
    {
        TimedEngine engine;
        engine.clock.start();
        if (BenchSupport::connectOnWorker(engine, url) && firstSoundMs(engine, engine.clock) >= 0) {
            std::fputs("sound\n", stdout);
            std::fflush(stdout);
            result = 0;
        }
        engine.Stop(0);
    }
    BASS::CBass::Free();
    return result;
}

void firstAudioAfterBurst(benchmark::State& state)
{
    BASS::CBass::InitLibrary(0, nullptr, 30, true, kFiveSecondsMs, nullptr, nullptr);
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    const QString mpv = QStandardPaths::findExecutable("mpv");
    IcyTestServer server;
    IcyTestServer::Options options;
    options.bitrate = "128";
    options.bytesPerSecond = 16000;
    options.burstBytes = kStandardBurst;
    if (!server.start(MediaFixtures::contents(MediaFixtures::Mp3), options)) {
        state.SkipWithError("no server");
        BASS::CBass::Free();
        return;
    }
    double connectTotal = 0;
    double soundTotal = 0;
    double execTotal = 0;
    double ffmpegTotal = 0;
    double mpvTotal = 0;
    for (auto _ : state) {
        const double decoded = ffmpeg.isEmpty() ? 0 : ffmpegMs(ffmpeg, server);
        const double player = mpv.isEmpty() ? 0 : mpvUntimedMs(mpv, server);
        const double exec = execFirstSoundMs(server);
        TimedEngine engine;
        engine.clock.start();
        const bool connected = BenchSupport::connectOnWorker(engine, server.url().toString());
        const double sound = connected ? firstSoundMs(engine, engine.clock) : -1;
        engine.Stop(0);
        if (decoded < 0 || player < 0 || exec < 0 || sound < 0) {
            state.SkipWithError("cannot connect");
            break;
        }
        connectTotal += double(engine.connectedAtMs);
        soundTotal += sound;
        execTotal += exec;
        ffmpegTotal += decoded;
        mpvTotal += player;
        state.SetIterationTime(sound / 1000.0);
    }
    const double iterations = double(qMax<benchmark::IterationCount>(1, state.iterations()));
    state.counters["connect_ms"] = connectTotal / iterations;
    state.counters["first_audio_ms"] = soundTotal / iterations;
    state.counters["exec_first_audio_ms"] = execTotal / iterations;
    if (!ffmpeg.isEmpty())
        state.counters["ffmpeg_ms"] = ffmpegTotal / iterations;
    if (!mpv.isEmpty())
        state.counters["mpv_first_audio_ms"] = mpvTotal / iterations;
    BASS::CBass::Free();
}

} // namespace

BENCHMARK(firstAudioAfterBurst)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(connectTimeAfterBurst)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(connectTime)->Arg(0)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(connectTimeWithBurst)
    ->ArgNames({"aac", "icy_br"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], kFirstSoundOption) == 0)
        return playUntilFirstSound(QString::fromLocal8Bit(argv[2]));
    return runBenchmarks(argc, argv);
}
