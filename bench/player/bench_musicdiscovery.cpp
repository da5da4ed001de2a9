// A tag's top tracks (100 tracks, about 60 KB of XML) from a loopback
// server, from the call until signal_Ready: the music panes wait for it.
// Goal: under 50 ms.
#include "bassqt/lastfm.h"
#include "bench/support/runbenchmarks.h"
#include "player/music/lastfmtracks.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace {

const int kChartTracks = 100;

QByteArray tagChart()
{
    QString reply = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                   "<lfm status=\"ok\"><toptracks tag=\"bench\">");
    for (int i = 1; i <= kChartTracks; ++i)
        reply += QStringLiteral("<track rank=\"%1\"><name>Bench Song Number %1</name><duration>215</duration>"
                                "<playcount>%1000</playcount><listeners>%100</listeners>"
                                "<mbid>7a6d1c2e-0b9f-4c1a-9e3d-%1bench</mbid>"
                                "<url>http://www.last.test/music/Bench+Artist+%1/_/Bench+Song+Number+%1</url>"
                                "<artist><name>Bench Artist %1</name><mbid>c1f0b6a2-31d4-4e1e-8a2f-%1artist</mbid>"
                                "<url>http://www.last.test/music/Bench+Artist+%1</url></artist>"
                                "<image size=\"small\">http://images.last.test/serve/34s/%1000001.png</image>"
                                "<image size=\"medium\">http://images.last.test/serve/64s/%1000001.png</image>"
                                "<image size=\"large\">http://images.last.test/serve/126/%1000001.png</image>"
                                "</track>")
                     .arg(i);
    return (reply + QStringLiteral("</toptracks></lfm>")).toUtf8();
}

void BM_TagTopTracksUntilReady(benchmark::State& state)
{
    TestSupport::LocalHttpServer server;
    if (!server.start()) {
        state.SkipWithError("no loopback server");
        return;
    }
    const QByteArray chart = tagChart();
    TestSupport::HttpRoute route = TestSupport::HttpRoute::text(chart, "text/xml");
    // A kept-alive loopback connection holds the reply's last piece back
    // until the client's delayed acknowledgement (some 40 ms): a stall of
    // the test server, not of the client.
    route.closeConnection = true;
    server.route("/2.0/", route);
    // Its first use sets the built-in addresses.
    AppSettings::instance();
    const QString base = server.url(QString()).toString();
    BASS::LastFM::setServiceUrls(base, base);
    LastFMTracks::setDiscoveryServices({QStringLiteral("benchkey"), base, QStringLiteral("BENCHKEY")});

    LastFMTracks list(nullptr);
    int tracks = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&list, &LastFMTracks::signal_Ready, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        list.getTagTopTracks(QStringLiteral("bench"), true);
        loop.exec();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        tracks = list.trackCount();
    }
    state.counters["tracks"] = tracks;
    state.counters["reply_KB"] = chart.size() / 1024.0;
}
BENCHMARK(BM_TagTopTracksUntilReady)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
