// The Search pane after a search of 5,000 stations answered from loopback:
// from the end of the reply (the search front end's finished signal) until
// the genre list shows its rows and the count line is set, and one typed
// filter character over those stations.
#include "bench/support/runbenchmarks.h"
#include "player/panes/stationsmodel.h"
#include "player/panes/treequicksearchframe.h"
#include "player/panes/treequicksearchlistframe.h"
#include "player/panes/treestations.h"
#include "player/services/stationsapi.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <memory>

namespace {

// Answers every search with one fixed reply from a loopback server and times two steps on a single
// pane: filling the genre list after the finished signal, and filtering it. Both benchmarks share
// the object from bench(), so the filter run can reuse the stations an earlier search left in its
// results.
const int kStations = 5000;
const int kGenreKind = 2;

QByteArray searchReply()
{
    QString reply = QStringLiteral("<stations>");
    for (int i = 0; i < kStations; ++i) {
        // The first arg() fills every %1, the second %2: i = 7 gives id 100007, stream 100007-1
        // and genre Rock, i = 8 gives Jazz. That makes 715 Rock stations of 5,000, whatever the
        // search asked for.
        reply += QStringLiteral("<RadioStations><StationID>%1</StationID><StationName>Station %1</StationName>"
                                "<Genre>%2</Genre><Country>Norway</Country>"
                                "<RadioStreams><StreamID>%1-1</StreamID><URL>http://s%1.stream.test/live</URL>"
                                "<Bitrate>128</Bitrate><StreamType>1</StreamType></RadioStreams></RadioStations>")
                     .arg(100000 + i)
                     .arg(i % 7 == 0 ? QStringLiteral("Rock") : QStringLiteral("Jazz"));
    }
    return (reply + QStringLiteral("</stations>")).toUtf8();
}

// One directory, one pane and one search front end for every run.
struct SearchPaneBench
{
    SearchPaneBench()
    {
        server.route("/radiostations3xml.aspx", TestSupport::HttpRoute::text(searchReply(), "text/xml"));
        server.start();
        AppSettings::setDirectoryUrl(server.url().toString());
        pane.setUp(QStringLiteral("Search Results"));
        pane.resize(900, 600);
        pane.show();
    }
    TestSupport::LocalHttpServer server;
    TreeQuickSearchFrame pane;
    StationsAPI api;
    // The result list is handed the address of this list, so it has to outlive the single
    // benchmark call.
    QList<Preset*> results;
};

SearchPaneBench& bench()
{
    // Made on first use, when main() already has its QApplication, and never deleted, so no widget
    // is destroyed after the application object.
    static auto* shared = new SearchPaneBench;
    return *shared;
}

// What the window does when the search ends, timed from that end.
void fillResults(SearchPaneBench& b)
{
    b.results.clear();
    b.api.getPresets(b.results);
    b.pane.resultList(kGenreKind)->setStationList(&b.results);
    b.pane.updateSearchCount(kGenreKind, b.results.size(), QString());
}

void BM_SearchResultsShown(benchmark::State& state)
{
    SearchPaneBench& b = bench();
    for (auto _ : state) {
        // The clock stands still during the search; the handler runs it around fillResults()
        // alone. It is resumed after the loop so that the next round starts with it running.
        state.PauseTiming();
        QEventLoop loop;
        const auto finished = QObject::connect(&b.api, &StationsAPI::signal_Finished, &loop, [&](int) {
            state.ResumeTiming();
            fillResults(b);
            state.PauseTiming();
            loop.quit();
        });
        // Ends the wait when no reply comes. The loop is the context object, so a timer left over
        // from an answered round goes with it.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        b.api.search(QStringLiteral("g:Rock"), false);
        loop.exec();
        QObject::disconnect(finished);
        state.ResumeTiming();
    }
    state.counters["rows"] = b.pane.resultList(kGenreKind)->stationsModel()->stationCount();
    if (b.pane.countLabel()->text().isEmpty())
        state.SkipWithError("no count line");
}
BENCHMARK(BM_SearchResultsShown)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneTypedFilterCharacter(benchmark::State& state)
{
    SearchPaneBench& b = bench();
    // Empty when no search has filled the list yet, as when this benchmark runs alone.
    if (b.results.isEmpty()) {
        QEventLoop loop;
        QObject::connect(&b.api, &StationsAPI::signal_Finished, &loop, [&](int) {
            fillResults(b);
            loop.quit();
        });
        b.api.search(QStringLiteral("g:Rock"), false);
        loop.exec();
    }
    TreeQuickSearchListFrame* frame = b.pane.resultFrame(kGenreKind);
    frame->slot_startFiltering(QChar());
    for (auto _ : state) {
        frame->slot_filterSearch(QStringLiteral("r"));
        // Cleared untimed, so each round filters the full list again.
        state.PauseTiming();
        frame->slot_filterSearch(QString());
        state.ResumeTiming();
    }
    state.counters["stations"] = kStations;
}
BENCHMARK(BM_OneTypedFilterCharacter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    // QApplication picks its platform while it is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::TempHome::setProgramFolder(home.home() + QStringLiteral("/Velmora"));
    return runBenchmarks(argc, argv);
}
