// The GUI thread's share of one core while eight stations play from the
// main window and their titles change every three seconds: the display
// timers, the track texts and the cover art of each new title (looked up
// on a loopback Last.fm service) on the no-sound device. The measure
// starts after the window's deferred start-up, at a title change, and is
// taken over several windows of whole title periods: the median stands
// for the panel's steady cost, the highest shows one-off work (a settings
// check, a late cover) that landed in one window.

#include "bench/support/processusage.h"
#include "bench/support/runbenchmarks.h"
#include "bassqt/coverart.h"
#include "bassqt/lastfm.h"
#include "player/mainwindow/saffrel.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetstream.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/temphome.h"
#include "tests/support/waitfor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <vector>

using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

const int kStations = 8;
const int kTimeoutMs = 20000;
const int kBytesPerSecond = 16000;
const int kSecondsPerTitle = 3;
const int kTitles = 4;
// Each window holds every station's title change the same number of
// times, wherever the stations' changes fall within a period.
const int kWindowMs = 2 * kSecondsPerTitle * 1000;
const int kWindows = 5;

IcyTestServer* g_server = nullptr;

// The busy and total time of all the machine's cores, in the kernel's
// ticks. A busy machine makes the GUI thread's own work cost more (its
// caches are cold after every wake-up), so each window tells how busy the
// machine was beside the figure: only figures of like load compare.
struct CoreTicks {
    qint64 busy = 0;
    qint64 total = 0;
};

CoreTicks coreTicks()
{
    QFile file(QStringLiteral("/proc/stat"));
    CoreTicks ticks;
    if (!file.open(QIODevice::ReadOnly))
        return ticks;
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    // cpu user nice system idle iowait irq softirq steal ...
    for (int field = 1; field < fields.size(); ++field) {
        const qint64 value = fields[field].toLongLong();
        ticks.total += value;
        ticks.busy += field == 4 || field == 5 ? 0 : value;
    }
    return ticks;
}

struct Window {
    double guiPercent = 0.0;
    double machineBusyPercent = 0.0;
};

// The GUI thread's share of one core over one window, in percent. An event
// loop of its own: a polling wait would wake the thread itself.
Window measureWindow(int windowMs)
{
    QElapsedTimer clock;
    clock.start();
    const CoreTicks machineBefore = coreTicks();
    const double before = BenchSupport::callingThreadCpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(windowMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    Window window;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    window.guiPercent = 100.0 * (BenchSupport::callingThreadCpuSeconds() - before) / seconds;
    const CoreTicks machineAfter = coreTicks();
    const qint64 total = machineAfter.total - machineBefore.total;
    window.machineBusyPercent = total > 0 ? 100.0 * double(machineAfter.busy - machineBefore.busy) / double(total) : -1.0;
    return window;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

int streamsWithCover(Saffrel& window)
{
    int count = 0;
    for (const QSharedPointer<AppStream>& stream : window.streamManager().streams())
        count += stream->coverArtPixmap().isNull() ? 0 : 1;
    return count;
}

Preset station(int i)
{
    Preset preset;
    preset.setStationName(QStringLiteral("Panel Station %1").arg(i));
    PresetStream stream;
    stream.setUrl(g_server->url(QStringLiteral("/panel%1").arg(i)).toString());
    preset.addStreamCopy(stream, true);
    preset.setStationId(makeStationId(preset.stationName()));
    return preset;
}

bool waitForPlaying(AppStream* stream)
{
    QElapsedTimer clock;
    clock.start();
    while (stream->GetStatus() != 1 && clock.elapsed() < kTimeoutMs)
        QTest::qWait(10);
    return stream->GetStatus() == 1;
}

// Argument 1 looks up the cover art of every new title, 0 does not.
void BM_GuiThreadWhileEightStationsPlay(benchmark::State& state)
{
    AppSettings::instance().SetDownloadCoverArt(state.range(0) != 0);
    for (auto _ : state) {
        Saffrel window;
        window.show();
        for (int i = 0; i < kStations; ++i) {
            AppStream* stream = window.connectStation(station(i), Saffrel::ConnectOptions());
            if (!stream || !waitForPlaying(stream)) {
                state.SkipWithError("a station did not play");
                return;
            }
        }
        // The deferred start-up (a second after the window is built, then
        // the directory's answer) is not the panel's work: the measure
        // starts once it has run, and the output tells how long that took.
        QElapsedTimer settling;
        settling.start();
        if (!TestSupport::waitFor([&window] { return window.scheduleTimer() != nullptr; }, kTimeoutMs)) {
            state.SkipWithError("the deferred start-up did not run");
            return;
        }
        state.counters["startup_waited_ms"] = double(settling.elapsed());
        // Aligned to the shown station's title change, so that runs start
        // at the same point of the title period.
        const QString firstTitle = window.lblTrack->text();
        if (!TestSupport::waitFor([&window, &firstTitle] { return window.lblTrack->text() != firstTitle; },
                                  kSecondsPerTitle * 2000)) {
            state.SkipWithError("the title did not change");
            return;
        }
        std::vector<double> guiPercents;
        std::vector<double> busyPercents;
        for (int taken = 0; taken < kWindows; ++taken) {
            const Window measured = measureWindow(kWindowMs);
            guiPercents.push_back(measured.guiPercent);
            busyPercents.push_back(measured.machineBusyPercent);
        }
        state.counters["gui_cpu_percent"] = median(guiPercents);
        state.counters["gui_cpu_percent_max"] = *std::max_element(guiPercents.begin(), guiPercents.end());
        state.counters["gui_cpu_percent_min"] = *std::min_element(guiPercents.begin(), guiPercents.end());
        state.counters["machine_busy_percent"] = median(busyPercents);
        state.counters["with_cover"] = streamsWithCover(window);
        state.counters["playing"] = window.streamManager().activeCount(false);
        window.stopStreams(false, false);
    }
}
BENCHMARK(BM_GuiThreadWhileEightStationsPlay)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray trackInfoReply(const QString& base)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><lfm status=\"ok\"><track><album>"
                          "<artist>Artist</artist><title>Album</title><image size=\"extralarge\">%1/cover.jpg</image>"
                          "</album></track></lfm>")
        .arg(base)
        .toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DatabaseTest::ProgramFolder folder;
    if (!BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr))
        return 1;
    LocalHttpServer lastFm;
    if (!lastFm.start())
        return 1;
    const QString base = lastFm.url(QString()).toString();
    lastFm.route("/2.0/", HttpRoute::text(trackInfoReply(base), "text/xml"));
    lastFm.route("/cover.jpg", HttpRoute::text(MediaFixtures::gradientCover(600), "image/jpeg"));
    // After the settings' first use, which sets the built-in hosts.
    AppSettings::instance().SetCoverArtProvider(BASS::CoverArt::SOURCE_LASTFM);
    BASS::LastFM::setServiceUrls(base, base);
    BASS::CoverArt::setServices({QStringLiteral("http://127.0.0.1:9"), QStringLiteral("key")});
    // The start-up's offline probe is refused at once instead of leaving
    // the machine.
    AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));

    TestSupport::ToneSignal signal;
    signal.seconds = kSecondsPerTitle * kTitles;
    IcyTestServer server;
    IcyTestServer::Options options;
    options.burstBytes = 64000;
    options.bytesPerSecond = kBytesPerSecond;
    for (int title = 0; title < kTitles; ++title)
        options.titles.append({qint64(title) * kSecondsPerTitle * kBytesPerSecond,
                               QByteArray("Artist - Song ") + QByteArray::number(title)});
    if (!server.start(MediaFixtures::contents(MediaFixtures::Mp3, signal), options))
        return 1;
    g_server = &server;
    const int result = runBenchmarks(argc, argv);
    g_server = nullptr;
    BASS::CBass::Free();
    return result;
}
