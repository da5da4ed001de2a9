// Corvane's video download on loopback: 200 MB from the test video site,
// throughput against "curl -o" on the same address (goal at least 0.8×),
// memory growth (goal under 20 MB) and the GUI thread's longest stall
// (goal under 20 ms); the formats of a 1 MB watch page (goal under 20 ms),
// and of a 2.3 MB one whose stream map holds 200,000 script escapes, for
// the download's formats and for the player (goal under 50 ms each); and
// the player's watch page of 1 MB of gzip that unpacks to 1 GiB, stopped
// at the limit of a page (goal: within a second, peak memory growth under
// 64 MB, the GUI thread's longest stall under 50 ms).
#include "bench/support/widgetbenchmarkmain.h"
#include "tests/support/compressedbody.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/peakmemory.h"
#include "tests/support/videositeserver.h"
#include "videoplayer/mpvplayerwidget.h"
#include "videoplayer/videodownloadpanel.h"
#include "videoplayer/videohtmlinfo.h"
#include "videoplayer/videowatchpage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// 200 blocks of 1 MiB, 209,715,200 bytes. The saved file is later compared with this exact size.
constexpr qint64 kVideoBytes = 200LL * 1024 * 1024;
// Ten minutes, shared by curl, the panel's download and the wait for the packed page's error.
constexpr int kDownloadTimeoutMs = 600000;
constexpr int kWatchPageBytes = 1024 * 1024;
constexpr int kEscapesPerFormat = 20000;

// Writes the source file in blocks of 1 MiB, so the whole video is never held in memory. False
// when the file does not open or a block is written short.
bool writeVideo(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < kVideoBytes; written += block.size()) {
        // Byte i of block n is (n + 31 * i) mod 256: block 2, byte 3 gives 2 + 93 = 95. With 200
        // blocks, fewer than 256, no two blocks are alike.
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((written / block.size() + i * 31) & 0xff);
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// Seconds curl takes to save the address; negative when it failed.
double curlSeconds(const QString& url, const QString& target)
{
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
    // A curl that does not start fails the wait just as one that runs too long, so both give -1,
    // which the caller refuses with its test for curl <= 0.
    if (!curl.waitForFinished(kDownloadTimeoutMs) || curl.exitCode() != 0)
        return -1;
    return double(clock.elapsed()) / 1000.0;
}

// Each round saves the same address twice, first with curl and then with the panel, so both meet
// similar conditions. Speeds come from the fastest round of each, while memory growth and stall
// keep their worst round.
void BM_VideoDownload(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.mp4"));
    if (!writeVideo(source)) {
        state.SkipWithError("the video file could not be written");
        return;
    }
    TestSupport::VideoSiteServer site;
    site.start();
    const QString url = site.addStreamFile("big", source);
    // Zero stands for "no round finished yet" in both best times.
    double curlBest = 0;
    double ownBest = 0;
    qint64 growth = 0;
    qint64 longestStall = 0;
    for (auto _ : state) {
        const QString curlTarget = folder.filePath(QStringLiteral("curl.mp4"));
        const double curl = curlSeconds(url, curlTarget);
        // Removed before the result is looked at, so a partial file from a failed curl goes too.
        QFile::remove(curlTarget);
        if (curl <= 0) {
            state.SkipWithError("curl failed");
            break;
        }
        VideoDownloadPanel panel;
        VideoDownloadItem item;
        item.title = QStringLiteral("Bench");
        item.folder = folder.path();
        item.format.extension = QStringLiteral(".mp4");
        item.format.url = url;
        TestSupport::DialogAnswers dialogs;
        dialogs.accept();
        // Both spies are connected before download() is called, because a spy does not see signals
        // sent before it exists.
        QSignalSpy started(&panel, &VideoDownloadPanel::signal_downloadStarted);
        QSignalSpy finished(&panel, &VideoDownloadPanel::signal_downloadFinished);
        TestSupport::PeakMemory memory;
        TestSupport::GuiStallProbe probe;
        probe.start();
        QElapsedTimer clock;
        panel.download(item);
        clock.start();
        // The start signal must have come by the time download() returns, as nothing waits for it.
        // Waiting for the end runs the event loop. A true first argument of the finished signal
        // counts as failure, and it is read only after the wait succeeded, when the spy surely
        // holds an entry.
        if (started.isEmpty() || !finished.wait(kDownloadTimeoutMs) || finished.at(0).at(0).toBool()) {
            state.SkipWithError("the download failed");
            break;
        }
        const double own = double(clock.elapsed()) / 1000.0;
        probe.stop();
        state.SetIterationTime(own);
        growth = qMax(growth, memory.growthBytes());
        longestStall = qMax(longestStall, probe.longestStallMs());
        // The name is the item's title plus its extension. The size check keeps a download that
        // ended early from entering the best times.
        if (QFileInfo(folder.filePath(QStringLiteral("Bench.mp4"))).size() != kVideoBytes) {
            state.SkipWithError("the saved file has the wrong size");
            break;
        }
        // The next round saves under the same name, so it must not find this file.
        QFile::remove(folder.filePath(QStringLiteral("Bench.mp4")));
        // The first finished round is taken as it is; with plain qMin the starting 0 would win for
        // good.
        curlBest = curlBest == 0 ? curl : qMin(curlBest, curl);
        ownBest = ownBest == 0 ? own : qMin(ownBest, own);
    }
    // The counters are also set after a break, so those that divide by a best time test it for 0
    // first.
    const double megabytes = double(kVideoBytes) / (1024 * 1024);
    state.counters["own_mb_per_s"] = ownBest > 0 ? megabytes / ownBest : 0;
    state.counters["curl_mb_per_s"] = curlBest > 0 ? megabytes / curlBest : 0;
    // Both saved the same number of bytes, so the ratio of speeds is the inverse ratio of times:
    // curl at 0.4 s and the panel at 0.5 s give 0.8.
    state.counters["throughput_vs_curl"] = ownBest > 0 ? curlBest / ownBest : 0;
    state.counters["memory_growth_mb"] = double(growth) / (1024 * 1024);
    state.counters["longest_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_VideoDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A watch page of 1 MB whose stream map of ten formats sits at its end.
QString largeWatchPage()
{
    QStringList addresses;
    // arg() fills every %1, so each address carries its itag as the signature too, which keeps the
    // ten addresses distinct.
    for (int itag : {5, 18, 22, 34, 35, 37, 38, 43, 45, 99})
        addresses << QStringLiteral("https://r1.video.test/videoplayback?id=abc&sig=%1&itag=%1").arg(itag);
    const QByteArray map = TestSupport::VideoSiteServer::streamMap(addresses, TestSupport::VideoSiteServer::Ampersand::ScriptEscape);
    QByteArray filler;
    filler.reserve(kWatchPageBytes);
    // Fills up to the room the map needs. The last line may run over and the script tag comes on
    // top, so the page ends slightly above 1 MiB.
    while (filler.size() < kWatchPageBytes - map.size())
        filler += "<div class=\"x\">watch page text, \\\"quoted\\\" and \\u00e9scaped</div>\n";
    return QString::fromUtf8(filler + "<script>var a = {\"url_encoded_fmt_stream_map\": \"" + map + "\"};</script>");
}

// One object reads the page in every round, so the check for exactly ten formats after the loop
// would also fail if a new reading added to the old one.
void BM_FormatsOfAWatchPage(benchmark::State& state)
{
    const QString page = largeWatchPage();
    VideoHtmlInfo info;
    for (auto _ : state) {
        info.readFormats(page);
        benchmark::DoNotOptimize(info.formats().size());
    }
    if (info.formats().size() != 10)
        state.SkipWithError("the formats were not found");
}
BENCHMARK(BM_FormatsOfAWatchPage)->Unit(benchmark::kMillisecond);

// Ten formats whose addresses carry 20,000 query items each, 200,000 script
// escapes in all. Corvane's format list reads every "&" written as one;
// its player takes a script-escaped "&" to end the entry's address, so its
// page writes the "=" of the query items as escapes instead.
QString escapedWatchPage(bool forThePlayer)
{
    // Grows to "&p0=1&p1=1" and so on up to p19999, one "&" and one "=" for each item.
    QString query;
    for (int item = 0; item < kEscapesPerFormat; ++item)
        query += QStringLiteral("&p%1=1").arg(item);
    QStringList addresses;
    // The query goes in first and the itag second. That works because the query holds no percent
    // sign that the second arg() could take for a place marker.
    for (int itag : {5, 18, 22, 34, 35, 37, 38, 43, 45, 99})
        addresses << QStringLiteral("https://r1.video.test/videoplayback?id=abc%1&itag=%2").arg(query).arg(itag);
    using TestSupport::VideoSiteServer;
    QByteArray map = VideoSiteServer::streamMap(
        addresses, forThePlayer ? VideoSiteServer::Ampersand::Percent : VideoSiteServer::Ampersand::ScriptEscape);
    // The doubled backslash is one character in the page, so each %3D of three characters becomes
    // an escape of six.
    if (forThePlayer)
        map.replace("%3D", "\\u003d");
    return QString::fromUtf8("<script>var a = {\"title\": \"T\", \"url_encoded_fmt_stream_map\": \"" + map + "\"};</script>");
}

// Call it after the loop, since the growth is read here. The escaped pages are plain ASCII, so the
// QString's length equals the page's size in UTF-8 bytes, though in memory it takes twice that.
void reportPeak(benchmark::State& state, const TestSupport::PeakMemory& memory, const QString& page)
{
    state.counters["page_mb"] = double(page.size()) / (1024 * 1024);
    state.counters["peak_growth_mb"] = double(memory.growthBytes()) / (1024 * 1024);
}

void BM_FormatsOfAnEscapedStreamMap(benchmark::State& state)
{
    // Built outside the loop, so the time of putting 200,000 items together is not measured.
    const QString page = escapedWatchPage(false);
    VideoHtmlInfo info;
    TestSupport::PeakMemory memory;
    for (auto _ : state) {
        info.readFormats(page);
        benchmark::DoNotOptimize(info.formats().size());
    }
    reportPeak(state, memory, page);
    if (info.formats().size() != 10)
        state.SkipWithError("the formats were not found");
}
BENCHMARK(BM_FormatsOfAnEscapedStreamMap)->Unit(benchmark::kMillisecond);

// A new VideoWatchPage is made in every round, so the work of its constructor is timed together
// with that of streamUrl().
void BM_PlayerStreamOfAnEscapedStreamMap(benchmark::State& state)
{
    const QString page = escapedWatchPage(true);
    TestSupport::PeakMemory memory;
    QUrl stream;
    for (auto _ : state) {
        stream = VideoWatchPage(page).streamUrl();
        benchmark::DoNotOptimize(stream);
    }
    reportPeak(state, memory, page);
    // Of the ten formats, the one with itag 22 is expected. An empty URL fails this test as well,
    // so finding no stream is also reported.
    if (!stream.toString().contains(QStringLiteral("itag=22")))
        state.SkipWithError("the stream was not found");
}
BENCHMARK(BM_PlayerStreamOfAnEscapedStreamMap)->Unit(benchmark::kMillisecond);

void BM_PackedWatchPageForThePlayer(benchmark::State& state)
{
    TestSupport::VideoSiteServer site;
    site.start();
    // One block of 1 MiB of spaces repeated 1024 times makes 1 GiB. The route is prepared before
    // the loop, so packing is not timed.
    site.route("/watch?v=packed", TestSupport::CompressedBody::route(QByteArray(1024 * 1024, ' '), 1024,
                                                                      TestSupport::CompressedBody::Gzip, "text/html"));
    qint64 growth = 0;
    qint64 longestStall = 0;
    for (auto _ : state) {
        // A fresh player for each round, so nothing an earlier load left in the widget can shorten
        // this one.
        MpvPlayerWidget player(site.siteUrl(), QStringLiteral("null"));
        // Here the error is the wanted outcome: it ends the measured time, and its absence is what
        // fails the round.
        QSignalSpy errors(&player, &MpvPlayerWidget::errorOccurred);
        TestSupport::PeakMemory memory;
        TestSupport::GuiStallProbe probe;
        probe.start();
        QElapsedTimer clock;
        clock.start();
        player.load(QStringLiteral("packed"));
        if (!errors.wait(kDownloadTimeoutMs)) {
            state.SkipWithError("the page was not stopped");
            break;
        }
        // Nanoseconds keep the precision of a short stop: 250,000,000 ns is reported as 0.25 s.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        probe.stop();
        growth = qMax(growth, memory.growthBytes());
        longestStall = qMax(longestStall, probe.longestStallMs());
    }
    state.counters["peak_growth_mb"] = double(growth) / (1024 * 1024);
    state.counters["longest_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_PackedWatchPageForThePlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
