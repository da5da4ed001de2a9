// The Playlist pane: a playlist file of 10,000 lines opened into an empty
// pane until the list shows its first rows (read on the pane's worker),
// 10,000 songs added to a list of 10,000 (the presence test must not walk
// the list per song), and 10,000 lines pasted into the shown, empty pane
// until its list has painted them, beside a floor: the same lines in a bare
// list view.
#include "bench/support/paintedrun.h"
#include "bench/support/widgetbenchmarkmain.h"
#include "bassqt/trackinfo.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracks.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>

namespace {

const int kEntries = 10000;

QString songText(const char* artist, int i)
{
    return QStringLiteral("%1 %2 - Title %3").arg(QLatin1String(artist)).arg(i % 97).arg(i);
}

TreeArtistPlaylistFrame::TrackList songs(const char* artist)
{
    TreeArtistPlaylistFrame::TrackList all;
    for (int i = 0; i < kEntries; ++i) {
        auto track = QSharedPointer<BASS::TrackInfo>::create();
        track->SetArtistTitle(songText(artist, i), false);
        all.append(track);
    }
    return all;
}

// A pane with nothing of an earlier pane's list, which the pane keeps
// between runs and reads back on its thread.
bool waitForEmptyPane(const TreeArtistPlaylistFrame& pane)
{
    const QDeadlineTimer deadline(60000);
    while (!pane.isKeptPlaylistBack() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return pane.isKeptPlaylistBack() && pane.tracks().isEmpty();
}

void forgetKeptList()
{
    QFile::remove(TreeArtistPlaylistFrame::keptPlaylistPath());
}

bool showsFirstRows(TreeArtistPlaylistFrame& pane)
{
    pane.grab();
    return pane.trackList()->indexAt(QPoint(5, 5)).isValid();
}

void BM_PlaylistFileOpened(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("big.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("the playlist cannot be written");
        return;
    }
    for (int i = 0; i < kEntries; ++i)
        file.write((songText("Artist", i) + (i % 3 ? QStringLiteral("\n") : QStringLiteral("|V\n"))).toUtf8());
    file.close();
    for (auto _ : state) {
        forgetKeptList();
        TreeArtistPlaylistFrame pane;
        pane.resize(300, 400);
        if (!waitForEmptyPane(pane))
            state.SkipWithError("an earlier list came back");
        QSignalSpy read(&pane, &TreeArtistPlaylistFrame::signal_fileRead);
        pane.loadPlaylistFile(path);
        if (!read.wait(60000) || pane.tracks().size() != kEntries || !showsFirstRows(pane))
            state.SkipWithError("entries lost");
    }
    state.counters["lines"] = kEntries;
}
BENCHMARK(BM_PlaylistFileOpened)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SongsAddedToALongList(benchmark::State& state)
{
    const TreeArtistPlaylistFrame::TrackList listed = songs("Listed");
    const TreeArtistPlaylistFrame::TrackList added = songs("Added");
    for (auto _ : state) {
        state.PauseTiming();
        forgetKeptList();
        auto pane = std::make_unique<TreeArtistPlaylistFrame>();
        if (!waitForEmptyPane(*pane))
            state.SkipWithError("an earlier list came back");
        pane->addTracks(listed, false, false);
        state.ResumeTiming();
        pane->addTracks(added, false, false);
        state.PauseTiming();
        if (pane->tracks().size() != 2 * kEntries)
            state.SkipWithError("songs lost");
        pane.reset();
        state.ResumeTiming();
    }
    state.counters["songs"] = kEntries;
}
BENCHMARK(BM_SongsAddedToALongList)->Unit(benchmark::kMillisecond)->UseRealTime();

const int kPaintTimeoutMs = 60000;
const QSize kPaneSize(300, 600);

bool showsEveryLine(const QAbstractItemView* view)
{
    return view->model()->rowCount() == kEntries;
}

// Into the pane emptied first, as by its Clear button.
BenchSupport::PaintedRun paneRun(TreeArtistPlaylistFrame& pane)
{
    pane.slot_Remove();
    QAbstractItemView* list = pane.trackList();
    return BenchSupport::measureUntilPainted(
        [list](const QAbstractItemView* view) { return view == list && showsEveryLine(view); },
        [&pane] { pane.paste(); }, kPaintTimeoutMs);
}

// The floor: the clipboard's lines as they are, in a model of strings shown
// by a bare list view of one-line rows.
BenchSupport::PaintedRun floorRun()
{
    QListView view;
    view.setUniformItemSizes(true);
    view.resize(kPaneSize);
    view.show();
    QStringListModel model;
    return BenchSupport::measureUntilPainted(
        [&view](const QAbstractItemView* shown) { return shown == &view && showsEveryLine(shown); },
        [&view, &model] {
            QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
            lines.removeAll(QString());
            model.setStringList(lines);
            view.setModel(&model);
        },
        kPaintTimeoutMs);
}

void BM_LinesPastedBesideFloor(benchmark::State& state)
{
    QString text;
    for (int i = 0; i < kEntries; ++i)
        text += songText("Pasted", i) + QLatin1Char('\n');
    QApplication::clipboard()->setText(text);
    forgetKeptList();
    TreeArtistPlaylistFrame shownPane;
    if (!waitForEmptyPane(shownPane)) {
        state.SkipWithError("an earlier list came back");
        return;
    }
    shownPane.resize(kPaneSize);
    shownPane.show();
    BenchSupport::runBesideFloor(state, "pasted", [&shownPane] { return paneRun(shownPane); }, floorRun);
}
BENCHMARK(BM_LinesPastedBesideFloor)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
