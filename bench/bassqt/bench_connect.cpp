// Connect time of a station on loopback: from the connect call to the
// connected event, against the time the same server needs to deliver the
// first 16 KB of audio to a plain client. The server sends at the stream's
// bitrate (128 kbps) without a burst, as the slowest real servers do. The
// argument is the network buffer in milliseconds (0: the library's own),
// which sets how long playback waits for the buffer to fill.

#include "bassqt/basscpp.h"
#include "bench/audiolib/benchmain.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"

#include <QElapsedTimer>
#include <QTcpSocket>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

constexpr int kFirstBytes = 16 * 1024;
constexpr int kTimeoutMs = 20000;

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

// Milliseconds until a plain client has the first 16 KB of the body; -1 on failure.
qint64 firstBytesMs(const IcyTestServer& server)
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
    while (bodyStart < 0 || received.size() - bodyStart < kFirstBytes) {
        if (!socket.waitForReadyRead(kTimeoutMs))
            return -1;
        received += socket.readAll();
        if (bodyStart < 0 && received.contains("\r\n\r\n"))
            bodyStart = received.indexOf("\r\n\r\n") + 4;
    }
    return clock.elapsed();
}

void connectTime(benchmark::State& state)
{
    BASS::CBass::InitLibrary(0, nullptr, 30, true, unsigned(state.range(0)), nullptr, nullptr);
    IcyTestServer server;
    IcyTestServer::Options options;
    options.bytesPerSecond = 16000;
    options.burstBytes = 0;
    if (!server.start(MediaFixtures::contents(MediaFixtures::Mp3), options)) {
        state.SkipWithError("no server");
        return;
    }
    server.setTitle("Artist - Title");
    double firstTotal = 0;
    double connectTotal = 0;
    for (auto _ : state) {
        const qint64 first = firstBytesMs(server);
        TimedEngine engine;
        engine.clock.start();
        const bool connected = engine.ConnectURL(server.url().toString(), 0);
        if (first < 0 || !connected || engine.connectedAtMs < 0) {
            state.SkipWithError("cannot connect");
            return;
        }
        engine.Stop(0);
        firstTotal += double(first);
        connectTotal += double(engine.connectedAtMs);
        state.SetIterationTime(double(engine.connectedAtMs) / 1000.0);
    }
    state.counters["first_16k_ms"] = firstTotal / double(state.iterations());
    state.counters["connect_ms"] = connectTotal / double(state.iterations());
    state.counters["ratio"] = connectTotal / firstTotal;
    BASS::CBass::Free();
}

} // namespace

BENCHMARK(connectTime)->Arg(0)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

VELMORA_BENCHMARK_MAIN()
