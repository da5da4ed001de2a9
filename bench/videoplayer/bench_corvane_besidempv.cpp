// Corvane's player page playing 20 s of 720p H.264 from loopback in a
// 1280 × 720 window, beside mpv playing the same stream from the same
// server into an X window of that size (--vo=x11), one after the other in
// one run. Counters: each side's processor time as a share of one core
// while it plays (ours without the loopback server's threads), its
// resident memory at its peak, and the ratios ours / mpv (lower is better).
// Needs an X display for both sides to draw to a real window: run it under
// xvfb-run; without one it reports an error.
#include "bench/support/processusage.h"
#include "bench/support/processwatch.h"
#include "bench/support/runbenchmarks.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/temphome.h"
#include "tests/support/waitfor.h"
#include "tests/videoplayer/playerpagefixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace {

const QSize kSize(1280, 720);
const int kSeconds = 20;
const int kPlayTimeoutMs = 120000;
// The site's number for a 720p MP4 stream.
const int kHd720Itag = 22;

// Moving test pictures with their clock, encoded once per machine.
QString hd720Video()
{
    return TestSupport::MediaFixtures::made(
        TestSupport::MediaFixtures::cacheFolder() + QStringLiteral("/video-testsrc-1280x720-20s.mp4"),
        [](const QString& target) {
            return TestSupport::MediaFixtures::run(
                QStringLiteral("ffmpeg"),
                {"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                 QStringLiteral("testsrc2=size=1280x720:rate=30:duration=%1").arg(kSeconds), "-c:v", "libx264",
                 "-preset", "veryfast", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-f", "mp4", target});
        });
}

struct Played
{
    double cpuShare = 0;
    double peakMegabytes = 0;
};

// The highest of a figure sampled every 100 ms while an event loop runs.
class PeakSampler
{
public:
    template <typename Sample>
    explicit PeakSampler(Sample sample)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, sample] { m_peak = qMax(m_peak, sample()); });
        m_timer.start(100);
    }
    double peak() const { return m_peak; }

private:
    QTimer m_timer;
    double m_peak = 0;
};

// The page plays the stream to its end; false when it did not.
bool playInCorvane(PlayerPageFixture& page, Played* played)
{
    PeakSampler memory([] { return BenchSupport::residentMegabytes(); });
    QElapsedTimer clock;
    clock.start();
    const BenchSupport::CpuSeconds before;
    page.view.loadPlayer("hd720");
    if (!TestSupport::waitFor([&] { return page.view.playerState() == VideoPlayerBrowser::Ended; }, kPlayTimeoutMs))
        return false;
    played->cpuShare = BenchSupport::CpuSeconds().since(before).own() / (double(clock.nsecsElapsed()) / 1e9);
    played->peakMegabytes = memory.peak();
    return true;
}

// mpv plays the same stream into its own window; false when it failed.
bool playInMpv(const QString& streamUrl, Played* played)
{
    QProcess mpv;
    mpv.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mpv.setStandardOutputFile(QProcess::nullDevice());
    const double childrenBefore = BenchSupport::endedChildrenCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    mpv.start(QStringLiteral("mpv"), {"--no-config", "--really-quiet", "--vo=x11", "--ao=null", "--osc=no",
                                      QStringLiteral("--geometry=%1x%2").arg(kSize.width()).arg(kSize.height()),
                                      streamUrl});
    if (!mpv.waitForStarted())
        return false;
    const qint64 pid = mpv.processId();
    PeakSampler memory([pid] { return BenchSupport::residentMegabytesOf(pid); });
    QEventLoop loop;
    QObject::connect(&mpv, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    QTimer::singleShot(kPlayTimeoutMs, &loop, &QEventLoop::quit);
    if (mpv.state() != QProcess::NotRunning)
        loop.exec();
    if (mpv.state() != QProcess::NotRunning || mpv.exitCode() != 0)
        return false;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    played->cpuShare = (BenchSupport::endedChildrenCpuSeconds() - childrenBefore) / seconds;
    played->peakMegabytes = memory.peak();
    return true;
}

void BM_Hd720BesideMpv(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs an X display: run it under xvfb-run");
        return;
    }
    const QString video = hd720Video();
    if (video.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the 720p video");
        return;
    }
    PlayerPageFixture page(kSize);
    const QString streamUrl = page.site.addStreamFile("hd720.mp4", video) + QStringLiteral("?itag=%1").arg(kHd720Itag);
    page.site.route("/watch?v=hd720",
                    TestSupport::HttpRoute::text(TestSupport::VideoSiteServer::watchPage(
                                                     QStringLiteral("Bench"), page.site.thumbnailUrl("hd720"), streamUrl),
                                                 "text/html; charset=utf-8"));
    if (!page.open()) {
        state.SkipWithError("the player page did not load");
        return;
    }
    Played ours;
    Played peer;
    for (auto _ : state) {
        if (!playInCorvane(page, &ours)) {
            state.SkipWithError("Corvane did not play the video to its end");
            break;
        }
        if (!playInMpv(streamUrl, &peer)) {
            state.SkipWithError("mpv did not play the video to its end");
            break;
        }
    }
    state.counters["cpu_pct"] = 100.0 * ours.cpuShare;
    state.counters["mpv_cpu_pct"] = 100.0 * peer.cpuShare;
    state.counters["x_mpv_cpu"] = ours.cpuShare / peer.cpuShare;
    state.counters["rss_MB"] = ours.peakMegabytes;
    state.counters["mpv_rss_MB"] = peer.peakMegabytes;
    state.counters["x_mpv_rss"] = ours.peakMegabytes / peer.peakMegabytes;
}
BENCHMARK(BM_Hd720BesideMpv)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    // Both sides draw to the same kind of window: an X one where there is a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
