// The directory client with a list of 5,000 stations of two streams each:
// served from loopback in 16 KB pieces, from the call to the finished
// signal; then the same list answered from its cache file. Counters give
// the stations reported and the process's peak resident memory.
#include "bench/support/runbenchmarks.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

namespace {

const int kStations = 5000;
const int kPieceSize = 16 * 1024;
const QString kSearch = QStringLiteral("bench list");

QString stationElement(int i)
{
    const QString id = QString::number(100000 + i);
    return QStringLiteral("<RadioStations><StationID>%1</StationID><StationName>Bench Station %2</StationName>"
                          "<Website>http://www.station%2.test/</Website><Genre>Jazz, Blues</Genre>"
                          "<Country>Norway</Country><City>Bergen</City><Comment>Evening jazz and blues</Comment>"
                          "<DateAdded>2011-05-04T10:00:00</DateAdded><PlayCount>%2</PlayCount>"
                          "<RadioStreams><StreamID>%1-1</StreamID><URL>http://s%2.stream.test/live.mp3</URL>"
                          "<Bitrate>128</Bitrate><StreamType>1</StreamType><Metadata>1</Metadata></RadioStreams>"
                          "<RadioStreams><StreamID>%1-2</StreamID><URL>http://s%2.stream.test/live.aac</URL>"
                          "<Bitrate>64</Bitrate><StreamType>3</StreamType></RadioStreams></RadioStations>")
        .arg(id)
        .arg(i);
}

QByteArray stationList()
{
    QString reply = QStringLiteral("<stations>");
    for (int i = 0; i < kStations; ++i)
        reply += stationElement(i);
    return (reply + QStringLiteral("</stations>")).toUtf8();
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct Directory
{
    TestSupport::LocalHttpServer server;
    QByteArray reply = stationList();

    Directory()
    {
        server.start();
        TestSupport::HttpRoute route = TestSupport::HttpRoute::text(reply, "text/xml");
        route.pieceSize = kPieceSize;
        server.route("/radiostations3xml.aspx", route);
        AppSettings::setDirectoryUrl(server.url().toString());
    }
};

Directory& directory()
{
    static Directory theDirectory;
    return theDirectory;
}

// Runs one search and answers the stations reported up to its finish.
int search(bool refresh)
{
    BrontalRadioAPI api;
    int reported = 0;
    QObject::connect(&api, &BrontalRadioAPI::signal_presetFound, [&](Preset::PresetPtr&) { ++reported; });
    QEventLoop loop;
    int finishedId = -1;
    QObject::connect(&api, &BrontalRadioAPI::signal_requestFinished, [&](int id, bool) {
        finishedId = id;
        loop.quit();
    });
    const int id = api.searchStations(kSearch, refresh);
    if (finishedId != id) {
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return reported;
}

void BM_StationListFromLoopback(benchmark::State& state)
{
    directory();
    int reported = 0;
    for (auto _ : state)
        reported = search(true);
    state.counters["stations"] = reported;
    state.counters["reply_MB"] = double(directory().reply.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_StationListFromLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first run of the loopback benchmark wrote the cache file.
void BM_StationListFromCache(benchmark::State& state)
{
    directory();
    search(true);
    int reported = 0;
    for (auto _ : state)
        reported = search(false);
    state.counters["stations"] = reported;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_StationListFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::TempHome::setProgramFolder(home.home() + QStringLiteral("/Velmora"));
    return runBenchmarks(argc, argv);
}
