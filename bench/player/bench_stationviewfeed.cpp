// The HTML station list fed by the directory: a reply of 10,000 stations
// from the end of the request to page 1 loaded, and a click on a page link
// to that page shown.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/panes/treestationview.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

namespace {

// Runs the view against a directory on a local server that answers with one prepared XML reply.
// feedDirectory() starts that server and enters its address in the settings, so both benchmarks
// call it before they make a view. From there a query goes through the view's own directory
// client, and an event loop waits for the web view to report a loaded page. The first benchmark
// sets its time by hand from a clock started at the end of the download; the second times whole
// clicks.
const int kFeedStations = 10000;

QByteArray feedReply()
{
    QString reply = QStringLiteral("<stations>");
    for (int i = 0; i < kFeedStations; ++i) {
        const QString id = QString::number(200000 + i);
        // The first arg() replaces all three %1 and the second replaces %2: i = 1 gives the id
        // 200001 and the name "Feed Station 7919".
        reply += QStringLiteral("<RadioStations><StationID>%1</StationID><StationName>Feed Station %2</StationName>"
                                "<Genre>Jazz</Genre><Country>Norway</Country>"
                                "<RadioStreams><StreamID>%1-1</StreamID><URL>http://127.0.0.1:9/%1</URL>"
                                "<Bitrate>128</Bitrate><StreamType>1</StreamType></RadioStreams></RadioStations>")
                     .arg(id)
                     .arg((i * 7919) % kFeedStations);
    }
    return (reply + QStringLiteral("</stations>")).toUtf8();
}

struct FeedDirectory
{
    TestSupport::LocalHttpServer server;

    FeedDirectory()
    {
        server.start();
        server.route("/radiostations3xml.aspx", TestSupport::HttpRoute::text(feedReply(), "text/xml"));
        AppSettings::setDirectoryUrl(server.url().toString());
    }
};

FeedDirectory& feedDirectory()
{
    // Made at the first call and kept until the program ends, so the reply is built once for both
    // benchmarks.
    static FeedDirectory theDirectory;
    return theDirectory;
}

// Page 1 follows the request's end after a fixed pause, which is not the
// view's work: the time counted leaves it out.
void BM_DirectoryReplyToFirstPage(benchmark::State& state)
{
    feedDirectory();
    int query = 0;
    for (auto _ : state) {
        TreeStationView view;
        QEventLoop loop;
        QElapsedTimer clock;
        QObject::connect(&view, &TreeStationView::signal_downloadFinished, [&clock] { clock.start(); });
        QObject::connect(&view, &QWebView::loadFinished, &loop, [&view, &loop] {
            // A page that loads while the view has no stations yet does not end the round.
            if (view.stationCount() > 0)
                loop.quit();
        });
        // Ends the wait after 60 seconds if no page comes. With loop as its context, the timer is
        // dropped when the round is over.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        view.runQuery(view.directoryClient(), QStringLiteral("SELECT bench %1").arg(++query), true);
        loop.exec();
        // In seconds: a clock reading of 0.35 is reported as 0.15.
        const double pause = 0.2;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9 - pause);
        state.counters["rows"] = view.stationCount();
    }
}
BENCHMARK(BM_DirectoryReplyToFirstPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_PageLinkToPageShown(benchmark::State& state)
{
    feedDirectory();
    TreeStationView view;
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(&view, &QWebView::loadFinished, &loop, [&loop, &loaded] {
        loaded = true;
        loop.quit();
    });
    view.runQuery(view.directoryClient(), QStringLiteral("SELECT bench pages"), true);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // A load can finish before the stations are shown, so the wait is repeated until they are.
    while (!view.areStationsShown())
        loop.exec();
    int page = 1;
    for (auto _ : state) {
        // Goes 2, 3 and on to 50, then back to 1, so each click asks for another page than the one
        // before.
        page = page % 50 + 1;
        // Cleared before the click, since the page may load within linkClicked() and the wait
        // below must then be skipped.
        loaded = false;
        bool accept = true;
        view.linkClicked(QUrl(WebBrowserPage::commandLink(LinkCommand::Page, QString::number(page))), &accept);
        if (!loaded)
            loop.exec();
    }
}
BENCHMARK(BM_PageLinkToPageShown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
