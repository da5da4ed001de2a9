// The list page on loopback with 500 videos, thumbnails from the site:
// a list given through the bridge until every row is laid out (goal under
// 300 ms), a feed asked of the site until its rows are laid out (goal
// under 500 ms), and the GUI thread's longest stall meanwhile (goal under
// 50 ms).
#include "bench/support/widgetbenchmarkmain.h"
#include "tests/support/guistallprobe.h"
#include "tests/videoplayer/listpagefixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>

namespace {

using ListedVideo = TestSupport::VideoSiteServer::ListedVideo;

const int kVideos = 500;

QList<ListedVideo> videos(const QByteArray& prefix)
{
    QList<ListedVideo> list;
    for (int i = 0; i < kVideos; ++i)
        list.append({prefix + QByteArray::number(i), QStringLiteral("Video %1 of the list").arg(i), QString::number(60 + i)});
    return list;
}

bool openPage(ListPageFixture& page)
{
    QSignalSpy ready(&page.view, &AppBrowser::signal_browserReady);
    page.view.requestPage();
    return ready.wait(ListPageFixture::kLoadTimeoutMs);
}

// Rows there, then laid out; the count is read cheaply, so that the
// reading is not what stalls the loop.
bool waitForRows(ListPageFixture& page, int count)
{
    const QString rows = QStringLiteral("document.getElementById('videos').childNodes.length");
    return TestSupport::waitFor([&] { return TestPage::evaluate(&page.view, rows).toInt() == count; },
                                ListPageFixture::kLoadTimeoutMs) &&
           TestPage::evaluate(&page.view, QStringLiteral("document.body.offsetHeight")).toInt() > 0;
}

// Runs `show` for each iteration, then waits for the rows it brings.
template <typename Show>
void measureRows(benchmark::State& state, ListPageFixture& page, Show show)
{
    qint64 longestStall = 0;
    int round = 0;
    for (auto _ : state) {
        page.view.loadVideos(QString::fromUtf8(page.site.videoList({{"reset" + QByteArray::number(++round), "Reset", ""}})));
        if (!waitForRows(page, 1)) {
            state.SkipWithError("the list was not reset");
            break;
        }
        TestSupport::GuiStallProbe probe;
        probe.start();
        QElapsedTimer clock;
        clock.start();
        show(round);
        if (!waitForRows(page, kVideos)) {
            state.SkipWithError("the rows were not shown");
            break;
        }
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
        probe.stop();
        longestStall = qMax(longestStall, probe.longestStallMs());
    }
    state.counters["longest_stall_ms"] = double(longestStall);
}

void BM_LoadVideosToRowsShown(benchmark::State& state)
{
    ListPageFixture page;
    if (!openPage(page)) {
        state.SkipWithError("the list page did not load");
        return;
    }
    measureRows(state, page, [&page](int round) {
        page.view.loadVideos(QString::fromUtf8(page.site.videoList(videos("r" + QByteArray::number(round) + "-"))));
    });
}
BENCHMARK(BM_LoadVideosToRowsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FeedToRowsShown(benchmark::State& state)
{
    ListPageFixture page;
    page.site.addFeed("most_popular", videos("f"));
    if (!openPage(page)) {
        state.SkipWithError("the list page did not load");
        return;
    }
    measureRows(state, page, [&page](int) { page.view.showFeed(VideoListBrowser::MostPopular); });
}
BENCHMARK(BM_FeedToRowsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
