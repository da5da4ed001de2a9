// The Last.fm pane's waits, with the Last.fm web service on a loopback
// server: the list loaded with 200 tag stations, from the load until the
// input row and every station show; and a playlist node of 500 tracks,
// from its expansion until its rows show. Goal: each under 100 ms.
#include "bassqt/lastfm.h"
#include "bench/support/widgetbenchmarkmain.h"
#include "player/panes/treelastfm.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

const int kTags = 200;
// The playlist reply gives this as its size, and the benchmark finds the node by the same number
// in its text, so both follow this constant.
const int kTracks = 500;
const int kWaitLimitMs = 60000;

// The site goes before each path as it is: startService passes the bare host, so the first tag's
// address is site.bench/tag/bench%20tag%201, without a scheme.
QByteArray topTags(const QString& site)
{
    QByteArray tags;
    for (int i = 1; i <= kTags; ++i)
        tags += "<tag><name>tag " + QByteArray::number(i) + "</name><count>" + QByteArray::number(i)
            + "</count><url>" + site.toUtf8() + "/tag/bench%20tag%20" + QByteArray::number(i) + "</url></tag>";
    return "<lfm status=\"ok\"><toptags>" + tags + "</toptags></lfm>";
}

QByteArray playlist()
{
    QByteArray tracks;
    for (int i = 1; i <= kTracks; ++i)
        tracks += "<track><title>Bench Song " + QByteArray::number(i) + "</title><creator>Bench Artist "
            + QByteArray::number(i) + "</creator><album>Bench Album</album></track>";
    return "<lfm><playlist><trackList>" + tracks + "</trackList></playlist></lfm>";
}

// Playlists of user "bench": one of kTracks tracks.
TestSupport::HttpRoute service(const QByteArray& tags, const QByteArray& tracks)
{
    TestSupport::HttpRoute route;
    // Captured by value, because the handler is called long after this function's arguments are
    // gone.
    route.handler = [tags, tracks](const TestSupport::HttpRequest& request) {
        const QByteArray target = request.target;
        // A method that none of the branches below knows gets this empty answer.
        QByteArray body = "<lfm/>";
        if (target.contains("method=tag.gettoptags"))
            body = tags;
        else if (target.contains("method=user.getplaylists"))
            body = "<lfm status=\"ok\"><playlists><playlist><id>1</id><title>Bench</title><size>"
                + QByteArray::number(kTracks) + "</size></playlist></playlists></lfm>";
        else if (target.contains("method=playlist.fetch"))
            body = tracks;
        TestSupport::HttpRoute answer = TestSupport::HttpRoute::text(body, "text/xml");
        // A kept-alive loopback connection holds the last piece back until
        // the client's delayed acknowledgement: the server's stall.
        answer.closeConnection = true;
        return answer;
    };
    return route;
}

// Runs the loop until the condition holds; false after the limit.
bool runUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &done] {
        if (done())
            loop.quit();
    });
    // The loop is the timer's context, so when the condition holds early, the pending quit goes
    // away with the loop.
    QTimer::singleShot(kWaitLimitMs, &loop, &QEventLoop::quit);
    // A zero interval checks on every pass of the event loop, so no polling step is added to the
    // measured time.
    poll.start(0);
    loop.exec();
    // Both the poll and the limit quit the loop, so the condition is asked again to tell them
    // apart; one met right at the limit still counts.
    return done();
}

bool startService(TestSupport::LocalHttpServer& server, benchmark::State& state)
{
    if (!server.start()) {
        state.SkipWithError("no loopback server");
        return false;
    }
    // Its first use sets the built-in addresses.
    AppSettings::instance();
    const QString base = server.url(QString()).toString();
    const QString site = QStringLiteral("http://site.bench");
    // Has to follow the settings' first use, or the built-in addresses would replace the loopback
    // ones.
    BASS::LastFM::setServiceUrls(base, site);
    server.route("/2.0/", service(topTags(QUrl(site).host()), playlist()));
    return true;
}

bool listLoaded(TreeLastFM& list, int stations)
{
    // The extra one is for the input row: 200 stations need at least 201 top-level rows, and
    // further rows do no harm.
    return !list.directory()->isBusy() && list.inputRow() && list.topLevelItemCount() >= stations + 1;
}

void BM_LastFMPaneWithTagStations(benchmark::State& state)
{
    // Declared before the list, so it outlives it and can answer for as long as the list exists.
    TestSupport::LocalHttpServer server;
    if (!startService(server, state))
        return;
    AppSettings::instance().SetLastFMLogin(QString(), QString());
    TreeLastFM list;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        list.loadList();
        if (!runUntil([&list] { return listLoaded(list, kTags); })) {
            state.SkipWithError("the list did not load");
            return;
        }
        // In seconds, as manual time requires: 85,000,000 ns is passed as 0.085 and reported as 85
        // ms.
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["rows"] = list.topLevelItemCount();
}
BENCHMARK(BM_LastFMPaneWithTagStations)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LastFMPlaylistNodeExpanded(benchmark::State& state)
{
    TestSupport::LocalHttpServer server;
    if (!startService(server, state))
        return;
    // Unlike the tag benchmark, this one needs a user, whose playlists the service then lists.
    AppSettings::instance().SetLastFMLogin(QStringLiteral("bench"), QStringLiteral("bench"));
    TreeLastFM list;
    int rows = 0;
    for (auto _ : state) {
        list.loadList();
        // The playlist rows have to be there as well before the search below, so the tag stations
        // alone do not end this wait.
        if (!runUntil([&list] { return listLoaded(list, kTags) && list.playlistsNode()->childCount() == 3; })) {
            state.SkipWithError("the list did not load");
            return;
        }
        // Searched on every pass, after the reload, so that no item pointer is carried over from
        // the list's earlier state. The match is recursive because the node is not at the top
        // level; its text ends with "(500 tracks)".
        const QList<QTreeWidgetItem*> found =
            list.findItems(QStringLiteral("(%1 tracks)").arg(kTracks), Qt::MatchEndsWith | Qt::MatchRecursive);
        // Gives null rather than failing when nothing was found.
        QTreeWidgetItem* node = found.value(0);
        if (!node) {
            state.SkipWithError("no playlist node");
            return;
        }
        // Started only now, so loading the list and finding the node stay out of the figure.
        QElapsedTimer clock;
        clock.start();
        node->setExpanded(true);
        // Waits for the exact count, so a partly filled node does not end the measure.
        if (!runUntil([&list, node] { return !list.directory()->isBusy() && node->childCount() == kTracks; })) {
            state.SkipWithError("the playlist did not load");
            return;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        rows = node->childCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LastFMPlaylistNodeExpanded)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
