// Replies that unpack without end, on loopback: a page of 1 MB of gzip that
// unpacks to 1 GiB, read into memory (stopped at the 8 MB limit of a page;
// goal: done within a second, peak memory growth under 64 MB, the GUI
// thread's longest stall under 50 ms), and the same body as a download
// (saved as it comes, 1 MB; same goals).
#include "bench/support/widgetbenchmarkmain.h"
#include "qtextlib/qhttpext.h"
#include "tests/support/compressedbody.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/peakmemory.h"
#include "tests/support/waitfor.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int kUnpackedMegabytes = 1024;
constexpr int kTimeoutMs = 120000;

// The server answers the page packed whatever the request asks.
TestSupport::HttpRoute packedPage()
{
    static const TestSupport::HttpRoute route = TestSupport::CompressedBody::route(
        QByteArray(1024 * 1024, ' '), kUnpackedMegabytes, TestSupport::CompressedBody::Gzip, "text/html");
    return route;
}

struct Figures
{
    qint64 growth = 0;
    qint64 stallMs = 0;
    qint64 savedBytes = 0;
    bool error = false;
};

// One request of the page, into memory or into a file of the folder.
bool fetch(TestSupport::LocalHttpServer& server, const QTemporaryDir* folder, Figures& figures, double& seconds)
{
    QT_EXT::QHttpExt http;
    bool finished = false;
    QObject::connect(&http, &QT_EXT::QHttpExt::sig_Finished, [&](const QT_EXT::QHttpExt::httpInfo* record) {
        finished = true;
        figures.error = record && record->error;
    });
    const QString path = folder ? folder->filePath(QStringLiteral("page.html")) : QString();
    TestSupport::PeakMemory memory;
    TestSupport::GuiStallProbe probe;
    probe.start();
    QElapsedTimer clock;
    clock.start();
    const QString url = server.url("/page").toString();
    const int id = folder ? http.download(url, path, false, true) : http.get(url, false);
    if (id == 0 || !TestSupport::waitFor([&] { return finished; }, kTimeoutMs))
        return false;
    seconds = double(clock.nsecsElapsed()) / 1e9;
    probe.stop();
    figures.growth = qMax(figures.growth, memory.growthBytes());
    figures.stallMs = qMax(figures.stallMs, probe.longestStallMs());
    figures.savedBytes = folder ? QFileInfo(path).size() : 0;
    return true;
}

void report(benchmark::State& state, const Figures& figures)
{
    state.counters["peak_growth_mb"] = double(figures.growth) / (1024 * 1024);
    state.counters["longest_stall_ms"] = double(figures.stallMs);
}

void BM_PackedPageIntoMemory(benchmark::State& state)
{
    TestSupport::LocalHttpServer server;
    server.start();
    server.route("/page", packedPage());
    Figures figures;
    for (auto _ : state) {
        double seconds = 0;
        if (!fetch(server, nullptr, figures, seconds) || !figures.error) {
            state.SkipWithError("the page was not stopped");
            break;
        }
        state.SetIterationTime(seconds);
    }
    report(state, figures);
}
BENCHMARK(BM_PackedPageIntoMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PackedPageDownloaded(benchmark::State& state)
{
    TestSupport::LocalHttpServer server;
    server.start();
    server.route("/page", packedPage());
    QTemporaryDir folder;
    Figures figures;
    for (auto _ : state) {
        double seconds = 0;
        if (!fetch(server, &folder, figures, seconds) || figures.error) {
            state.SkipWithError("the download failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    report(state, figures);
    state.counters["saved_mb"] = double(figures.savedBytes) / (1024 * 1024);
}
BENCHMARK(BM_PackedPageDownloaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
