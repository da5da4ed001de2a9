// The program as a user starts it, beside goodvibes (Debian's radio player,
// when installed) with the same stations, both on one private X server and
// session bus, in alternating pairs:
// - startToSettled/N: from the start of the process until it has settled
//   (the end of its last busy spell before 2.5 s of quiet) with N
//   favourites, signed in, the directory refused at once; after_wait_ms
//   leaves out the fixed second of the deferred start-up; and the resident
//   memory once settled.
// Each program starts once unmeasured first, to make its caches.
// - idleAfterStart: with 10,000 favourites and nothing playing, the
//   processor time each takes over the 60 s after it settled, both
//   running at once, and the wake-ups of each of our threads.
// Without goodvibes the peer's figures are 0.
#include "bench/player/favoritesbenchdata.h"
#include "bench/support/pairedfigures.h"
#include "bench/support/processwatch.h"
#include "bench/support/runbenchmarks.h"
#include "tests/player/mainwindow/velmoraprocess.h"
#include "tests/support/privatedbus.h"
#include "tests/support/temphome.h"
#include "tests/support/xvfbserver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

const int kSettleTimeoutMs = 120000;
const double kStartUpWaitMs = 1000.0;
const int kIdleSeconds = 60;

// The account's favourites database holds count stations, and goodvibes'
// station list the same names and addresses.
bool writeFavorites(int count)
{
    StorageTest::settings().setAccount(QStringLiteral("1"), QStringLiteral("bench"));
    StorageTest::settings().SetSoundDevice(0);
    StorageTest::settings().flush();
    StationFavoritesDatabase database;
    QFile::remove(database.filePath());
    QVector<Preset> presets;
    presets.reserve(count);
    for (int i = 0; i < count; ++i)
        presets.append(FavoritesBenchData::favorite(i));
    QList<Preset*> list;
    for (Preset& preset : presets)
        list.append(&preset);
    if (!StationFavoritesDatabase().saveStations(list, 1))
        return false;
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/goodvibes");
    QDir().mkpath(folder);
    QFile stations(folder + QStringLiteral("/stations.xml"));
    if (!stations.open(QIODevice::WriteOnly))
        return false;
    stations.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Stations>\n");
    for (const Preset& preset : qAsConst(presets)) {
        stations.write("  <Station>\n    <uri>" + preset.currentStream()->url().toUtf8() + "</uri>\n    <name>"
                       + preset.stationName().toUtf8() + "</name>\n  </Station>\n");
    }
    stations.write("</Stations>\n");
    return stations.flush();
}

std::unique_ptr<VelmoraProcess> startProgram()
{
    return std::make_unique<VelmoraProcess>(QStringList(), QStringLiteral(VELMORA_PROGRAM),
                                            StorageTest::installedProgramFolder(), QString(),
                                            QStringLiteral("xcb"));
}

std::unique_ptr<QProcess> startPeer(const QString& peer)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(peer, QStringList());
    process->waitForStarted(10000);
    return process;
}

struct Settled
{
    double ms = -1.0;
    double residentMb = 0.0;
};

Settled settle(qint64 pid, const QElapsedTimer& started)
{
    Settled settled;
    settled.ms = BenchSupport::SettleWatch(pid).wait(started, kSettleTimeoutMs);
    settled.residentMb = BenchSupport::residentMegabytesOf(pid);
    return settled;
}

Settled programStart()
{
    QElapsedTimer started;
    started.start();
    const auto program = startProgram();
    return settle(program->processId(), started);
}

Settled peerStart(const QString& peer)
{
    if (peer.isEmpty())
        return {};
    QElapsedTimer started;
    started.start();
    const auto process = startPeer(peer);
    const Settled settled = settle(process->processId(), started);
    process->terminate();
    process->waitForFinished(5000);
    return settled;
}

void BM_StartToSettled(benchmark::State& state)
{
    if (!writeFavorites(int(state.range(0)))) {
        state.SkipWithError("no favourites");
        return;
    }
    const QString peer = QStandardPaths::findExecutable(QStringLiteral("goodvibes"));
    // Once unmeasured: the first start of each makes its caches (GStreamer
    // scans its plug-ins in a process of its own, while goodvibes waits).
    programStart();
    peerStart(peer);
    BenchSupport::PairedFigures whole;
    BenchSupport::PairedFigures afterWait;
    BenchSupport::PairedFigures resident;
    for (auto _ : state) {
        const Settled ours = programStart();
        const Settled theirs = peerStart(peer);
        if (ours.ms < 0) {
            state.SkipWithError("the program never settled");
            return;
        }
        whole.add(ours.ms, theirs.ms);
        afterWait.add(ours.ms - kStartUpWaitMs, theirs.ms);
        resident.add(ours.residentMb, theirs.residentMb);
        state.SetIterationTime(ours.ms / 1000.0);
    }
    whole.report(state, "settled");
    afterWait.report(state, "after_wait");
    resident.report(state, "resident_MB");
}
BENCHMARK(BM_StartToSettled)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

// Thread names and their voluntary switches, the wake-ups of each.
QMap<QString, qint64> threadWakeUps(qint64 pid)
{
    QMap<QString, qint64> wakeUps;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks + QLatin1Char('/') + task + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        QString name;
        qint64 switches = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                name = QString::fromUtf8(line.mid(5).trimmed());
            else if (line.startsWith("voluntary_ctxt_switches:"))
                switches = line.mid(24).trimmed().toLongLong();
        }
        wakeUps[name + QLatin1Char('/') + task] = switches;
    }
    return wakeUps;
}

void printWakeUps(const QMap<QString, qint64>& before, const QMap<QString, qint64>& after)
{
    for (auto thread = after.cbegin(); thread != after.cend(); ++thread) {
        const qint64 woke = thread.value() - before.value(thread.key());
        if (woke > 0)
            std::printf("  %s woke %lld times\n", qPrintable(thread.key()), static_cast<long long>(woke));
    }
}

void BM_IdleAfterStart(benchmark::State& state)
{
    if (!writeFavorites(FavoritesBenchData::kFavorites)) {
        state.SkipWithError("no favourites");
        return;
    }
    const QString peerProgram = QStandardPaths::findExecutable(QStringLiteral("goodvibes"));
    for (auto _ : state) {
        QElapsedTimer started;
        started.start();
        const auto program = startProgram();
        const auto peer = peerProgram.isEmpty() ? nullptr : startPeer(peerProgram);
        const qint64 ourPid = program->processId();
        const qint64 peerPid = peer ? peer->processId() : 0;
        if (settle(ourPid, started).ms < 0 || (peer && settle(peerPid, started).ms < 0)) {
            state.SkipWithError("a program never settled");
            return;
        }
        const QMap<QString, qint64> wakeUpsBefore = threadWakeUps(ourPid);
        const double oursBefore = BenchSupport::runSeconds(ourPid);
        const double peerBefore = peer ? BenchSupport::runSeconds(peerPid) : 0.0;
        QThread::sleep(kIdleSeconds);
        const double ours = BenchSupport::runSeconds(ourPid) - oursBefore;
        const double theirs = peer ? BenchSupport::runSeconds(peerPid) - peerBefore : 0.0;
        std::printf("Our threads over %d s idle:\n", kIdleSeconds);
        printWakeUps(wakeUpsBefore, threadWakeUps(ourPid));
        state.counters["idle_percent"] = 100.0 * ours / kIdleSeconds;
        state.counters["peer_idle_percent"] = 100.0 * theirs / kIdleSeconds;
        state.SetIterationTime(kIdleSeconds);
        if (peer) {
            peer->terminate();
            peer->waitForFinished(5000);
        }
    }
}
BENCHMARK(BM_IdleAfterStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    TestSupport::XvfbServer display;
    if (!display.start("1366x768x24"))
        return 1;
    qputenv("DISPLAY", display.display().toLocal8Bit());
    TestSupport::PrivateDBus bus;
    if (!bus.start())
        return 1;
    bus.useAsSessionBus();
    // This process draws nothing; the programs it starts use the display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool fresh = false;
    if (!BenchDatabaseFolder::prepare(&fresh))
        return 1;
    return runBenchmarks(argc, argv);
}
