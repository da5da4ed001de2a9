// The Recordings pane and the recordings dialog over 20,000 recordings in
// 50 folders: how long the pane's refresh keeps the caller, how soon its
// first rows show, how long the dialog's date search takes to its rows,
// and the longest time the GUI thread's event loop went without turning
// meanwhile.
#include "bench/support/runbenchmarks.h"
#include "player/panes/recordingsdlg.h"
#include "player/panes/treemusicrecordings.h"
#include "player/panes/treerecordingfiles.h"
#include "player/panes/treerecordingsframe.h"
#include "player/storage/appsettings.h"
#include "tests/support/filecontents.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/temphome.h"
#include "tests/support/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QToolButton>

namespace {

const int kFolders = 50;
const int kRecordingsPerFolder = 400;
const int kTimeoutMs = 60000;

// Every recording older than the dialog's one-week entry, so that all of
// them become rows.
bool makeRecordings(const QString& root)
{
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    for (int f = 0; f < kFolders; ++f) {
        for (int r = 0; r < kRecordingsPerFolder; ++r) {
            const QString path = QStringLiteral("%1/Station %2/Show %3.mp3").arg(root).arg(f).arg(r);
            if (!TestSupport::writeFile(path, "x", old.addSecs(-(f * kRecordingsPerFolder + r))))
                return false;
        }
    }
    return true;
}

void BM_RecordingsPaneRefresh(benchmark::State& state)
{
    TreeRecordingsFrame pane;
    pane.resize(600, 400);
    pane.show();
    TreeMusicRecordings* list = pane.audioList();
    qint64 refreshNs = 0;
    qint64 firstRowsNs = 0;
    qint64 longest = 0;
    int runs = 0;
    for (auto _ : state) {
        TestSupport::GuiStallProbe probe;
        QElapsedTimer timer;
        probe.start();
        timer.start();
        pane.refresh();
        refreshNs += timer.nsecsElapsed();
        const auto folderRows = [list] { return list->model()->rowCount(list->rootIndex()) == kFolders; };
        if (!TestSupport::waitFor(folderRows, kTimeoutMs)) {
            state.SkipWithError("the folders did not show");
            return;
        }
        firstRowsNs += timer.nsecsElapsed();
        probe.stop();
        longest = std::max(longest, probe.longestStallMs());
        ++runs;
    }
    state.counters["refresh_ms"] = double(refreshNs) / runs / 1e6;
    state.counters["first_rows_ms"] = double(firstRowsNs) / runs / 1e6;
    state.counters["longest_stall_ms"] = double(longest);
}
BENCHMARK(BM_RecordingsPaneRefresh)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecordingsDialogDateSearch(benchmark::State& state)
{
    RecordingsDlg dialog;
    dialog.show();
    auto* files = dialog.findChild<TreeRecordingFiles*>(QStringLiteral("twFiles"));
    QAction* oneWeek = dialog.findChild<QToolButton*>(QStringLiteral("btSearchByDate"))->menu()->actions().first();
    qint64 longest = 0;
    for (auto _ : state) {
        TestSupport::GuiStallProbe probe;
        QEventLoop loop;
        QObject::connect(files, &TreeRecordingFiles::signal_searchFinished, &loop, &QEventLoop::quit);
        probe.start();
        oneWeek->trigger();
        loop.exec();
        probe.stop();
        longest = std::max(longest, probe.longestStallMs());
        if (files->topLevelItemCount() != kFolders * kRecordingsPerFolder) {
            state.SkipWithError("recordings are missing");
            return;
        }
    }
    state.counters["longest_stall_ms"] = double(longest);
    state.counters["recordings"] = kFolders * kRecordingsPerFolder;
}
BENCHMARK(BM_RecordingsDialogDateSearch)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The settings and the recordings live in a home of the benchmark's own.
int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    TestSupport::TempHome::setProgramFolder(home.home() + QStringLiteral("/Program"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString root = home.home() + QStringLiteral("/Recordings");
    if (!makeRecordings(root))
        return 1;
    AppSettings::instance().SetMusicRecordingsFolder(root);
    return runBenchmarks(argc, argv);
}
