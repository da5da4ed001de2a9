// The recordings clean-up walking 20,000 recordings in 400 folders with
// nothing old enough to move, on its worker thread, from start to result.
#include "bench/support/runbenchmarks.h"
#include "player/playback/cleanuprecordings.h"
#include "player/storage/appsettings.h"
#include "tests/support/temphome.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>


namespace {

// Builds a tree of empty recordings, sets a 30-day age limit and times repeated clean-ups of it.
// Each iteration starts the walk and waits in an event loop until the finish signal stores the
// count and quits the loop. The temporary home is set up in main before the benchmark reads the
// home path or the settings.
const int kFolders = 400;
const int kRecordingsPerFolder = 50;

void makeRecordings(const QString& root)
{
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = QStringLiteral("%1/Station %2").arg(root).arg(f);
        QDir().mkpath(folder);
        for (int r = 0; r < kRecordingsPerFolder; ++r) {
            // Opening for writing creates the file empty, and it closes when the variable leaves
            // scope.
            QFile file(QStringLiteral("%1/Show %2.mp3").arg(folder).arg(r));
            file.open(QIODevice::WriteOnly);
        }
    }
}

void BM_CleanupWalkMovesNothing(benchmark::State& state)
{
    const QString root = QDir::homePath() + QStringLiteral("/Recordings");
    makeRecordings(root);
    AppSettings& settings = AppSettings::instance();
    settings.SetMusicRecordingsFolder(root);
    settings.SetCleanUpOldRecordingsDays(30);
    CleanupRecordings cleanup;
    int moved = -1;
    QEventLoop loop;
    // With loop as context the handler runs in loop's thread, so a finish signalled by the worker
    // before exec is entered waits in the event queue and still ends the loop.
    QObject::connect(&cleanup, &CleanupRecordings::signal_finished, &loop, [&](int deleted, bool) {
        moved = deleted;
        loop.quit();
    });
    for (auto _ : state) {
        cleanup.start(false);
        loop.exec();
    }
    if (moved != 0)
        state.SkipWithError("the walk moved recordings");
    state.counters["recordings"] = kFolders * kRecordingsPerFolder;
}
BENCHMARK(BM_CleanupWalkMovesNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The settings and the recordings live in a home of the benchmark's own.
int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    TestSupport::TempHome::setProgramFolder(home.home() + QStringLiteral("/Program"));
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
