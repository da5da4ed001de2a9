// The directory client with a list of 5,000 stations of two streams each:
// served from loopback in 16 KB pieces, from the call to the finished
// signal, beside two bare streaming parses of the same reply from the same
// server that read every element, one with Qt's reader and one with expat;
// then the same list answered from its cache file. The first list brings stations new to the program each time
// (the station map lasts as long as the process, so each run gets ids no
// run had before); the known list brings the same stations again. Counters
// give the stations reported, the bare parses' times, the list's time as a
// multiple of each, and the resident memory a list adds at its peak, also as
// a multiple of the reply's size.
#include "bench/support/runbenchmarks.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QXmlStreamReader>

#include <expat.h>

#include <malloc.h>
#include <sys/resource.h>

namespace {

const int kStations = 5000;
const int kPieceSize = 16 * 1024;
const QString kSearch = QStringLiteral("bench list");

// Ids of the known list; first lists count up from above them.
const int kKnownFirstId = 1000000;

QString stationElement(int id, int i)
{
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

QByteArray stationList(int firstId)
{
    QString reply = QStringLiteral("<stations>");
    for (int i = 0; i < kStations; ++i)
        reply += stationElement(firstId + i, i);
    return (reply + QStringLiteral("</stations>")).toUtf8();
}

// Ids of the same number of digits as long as runs last, so that every
// first list has the size of the known one.
int nextFirstId()
{
    static int lists = 0;
    return 2000000 + kStations * lists++;
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A field of /proc/self/status in kB.
qint64 statusKilobytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The resident memory an action adds at its peak, in MB: freed memory goes
// back to the system first and the peak mark starts again from now.
template <typename Action>
double addedPeakMegabytes(Action action)
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const qint64 before = statusKilobytes("VmRSS");
    action();
    return double(statusKilobytes("VmHWM") - before) / 1024.0;
}

struct Directory
{
    TestSupport::LocalHttpServer server;
    QByteArray reply;

    Directory()
    {
        server.start();
        AppSettings::setDirectoryUrl(server.url().toString());
    }

    // Answered to every list request from now on.
    void serve(const QByteArray& list)
    {
        reply = list;
        TestSupport::HttpRoute route = TestSupport::HttpRoute::text(reply, "text/xml");
        route.pieceSize = kPieceSize;
        server.route("/radiostations3xml.aspx", route);
    }
};

Directory& directory()
{
    static Directory theDirectory;
    return theDirectory;
}

// Runs one search and answers the stations reported up to its finish;
// elapsed gets the time from the call to the finished signal.
int search(bool refresh, double* elapsed = nullptr)
{
    BrontalRadioAPI api;
    int reported = 0;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&api, &BrontalRadioAPI::signal_presetFound, [&](Preset::PresetPtr&) { ++reported; });
    QEventLoop loop;
    int finishedId = -1;
    QObject::connect(&api, &BrontalRadioAPI::signal_requestFinished, [&](int id, bool) {
        if (elapsed)
            *elapsed = double(clock.nsecsElapsed()) / 1e9;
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

// Fetches the directory's reply and hands each piece to feed as it
// arrives; answers the seconds from the request to the last piece fed.
template <typename Feed>
double readReply(Feed feed)
{
    QNetworkAccessManager manager;
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = manager.get(QNetworkRequest(directory().server.url("/radiostations3xml.aspx")));
    const auto readArrived = [&] { feed(reply->readAll()); };
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, readArrived);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    readArrived();
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    delete reply;
    return elapsed;
}

// The same reply read as it arrives by a plain Qt reader that visits every
// element and copies each text; answers the elements read.
int bareParse(double* elapsed)
{
    QXmlStreamReader reader;
    int elements = 0;
    QString text;
    *elapsed = readReply([&](const QByteArray& piece) {
        reader.addData(piece);
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement)
                ++elements;
            else if (token == QXmlStreamReader::Characters)
                text = reader.text().toString();
        }
    });
    return elements;
}

// The same again through expat, the C parser, keeping each text as its
// bytes: the floor a streaming parse in C reaches.
struct ExpatCount
{
    int elements = 0;
    std::string text;
};

int expatParse(double* elapsed)
{
    ExpatCount count;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &count);
    XML_SetStartElementHandler(parser, [](void* data, const XML_Char*, const XML_Char**) {
        ++static_cast<ExpatCount*>(data)->elements;
    });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        static_cast<ExpatCount*>(data)->text.assign(text, size_t(length));
    });
    *elapsed = readReply([&](const QByteArray& piece) {
        XML_Parse(parser, piece.constData(), int(piece.size()), XML_FALSE);
    });
    XML_Parse(parser, nullptr, 0, XML_TRUE);
    XML_ParserFree(parser);
    return count.elements;
}

// Each iteration reads the list answered by the one given beside the bare
// parse, both from the server. The memory counter is the most a list adds:
// a first list keeps its new stations in the map, which grows by the same
// amount each time.
template <typename NextList>
void listFromLoopback(benchmark::State& state, NextList nextList)
{
    int reported = 0;
    double listSeconds = 0;
    double bareSeconds = 0;
    double expatSeconds = 0;
    double addedMegabytes = 0;
    for (auto _ : state) {
        directory().serve(nextList());
        double bare = 0;
        bareParse(&bare);
        double expat = 0;
        expatParse(&expat);
        double list = 0;
        addedMegabytes = qMax(addedMegabytes, addedPeakMegabytes([&] { reported = search(true, &list); }));
        state.SetIterationTime(list);
        listSeconds += list;
        bareSeconds += bare;
        expatSeconds += expat;
    }
    const double replyMegabytes = double(directory().reply.size()) / (1024.0 * 1024.0);
    state.counters["stations"] = reported;
    state.counters["reply_MB"] = replyMegabytes;
    state.counters["bare_parse_ms"] = 1000.0 * bareSeconds / double(state.iterations());
    state.counters["x_bare_parse"] = listSeconds / bareSeconds;
    state.counters["expat_parse_ms"] = 1000.0 * expatSeconds / double(state.iterations());
    state.counters["x_expat_parse"] = listSeconds / expatSeconds;
    state.counters["added_MB"] = addedMegabytes;
    state.counters["x_reply_size"] = addedMegabytes / replyMegabytes;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

// Every list brings 5,000 stations the program has not met.
void BM_StationListFromLoopback(benchmark::State& state)
{
    listFromLoopback(state, [] { return stationList(nextFirstId()); });
}
BENCHMARK(BM_StationListFromLoopback)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// Every list brings the same 5,000 stations again: the map knows them
// from the first one, read before the timed part.
void BM_KnownStationListFromLoopback(benchmark::State& state)
{
    const QByteArray known = stationList(kKnownFirstId);
    directory().serve(known);
    search(true);
    listFromLoopback(state, [&known] { return known; });
}
BENCHMARK(BM_KnownStationListFromLoopback)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The first search writes the cache file.
void BM_StationListFromCache(benchmark::State& state)
{
    directory().serve(stationList(kKnownFirstId));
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
    // One heap for every thread: a heap of its own that the server's or the
    // network's thread opens in the middle of a run showed as memory the list
    // added, and made the counter jump between runs of the same code.
    mallopt(M_ARENA_MAX, 1);
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::TempHome::setProgramFolder(home.home() + QStringLiteral("/Velmora"));
    return runBenchmarks(argc, argv);
}
