// The Track History pane with a history of 100,000 songs (MaxTrackHistory
// 100,000): the whole list handed over until its rows are painted, first
// and after a new song, and one page of scrolling painted offscreen. The rows show no bookmark state, so
// the 10,000 song bookmarks of the window stay out of the pane's work.
#include "bench/support/widgetbenchmarkmain.h"
#include "bassqt/trackinfo.h"
#include "player/panes/trackhistoryframe.h"
#include "player/panes/treetrackhistory.h"

#include <QDateTime>
#include <QScrollBar>

#include <memory>

namespace {

const int kHistorySize = 100000;
const int kNewSongs = 5;

// The songs heard, oldest first.
QList<QSharedPointer<BASS::TrackInfo>> heardSongs(int count)
{
    QList<QSharedPointer<BASS::TrackInfo>> tracks;
    tracks.reserve(count);
    const QDateTime start(QDate(2026, 3, 9), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        auto track = QSharedPointer<BASS::TrackInfo>::create();
        track->SetArtist(QStringLiteral("Artist %1").arg(i % 5000));
        track->SetTitle(QStringLiteral("Song %1").arg(i));
        track->SetStation(QStringLiteral("Station %1").arg(i % 300));
        track->SetDateTime(start.addSecs(i * 180));
        tracks << track;
    }
    return tracks;
}

QList<QSharedPointer<BASS::TrackInfo>> history()
{
    return heardSongs(kHistorySize);
}

std::unique_ptr<TrackHistoryFrame> shownPane()
{
    auto pane = std::make_unique<TrackHistoryFrame>();
    pane->resize(900, 800);
    pane->show();
    return pane;
}

// A new song while the pane shows a full history: the window drops its
// oldest song and hands the whole list again.
void BM_NewSongUntilShown(benchmark::State& state)
{
    const auto songs = heardSongs(kHistorySize + kNewSongs);
    const auto pane = shownPane();
    TreeTrackHistory* list = pane->trackList();
    pane->setTracks(songs.mid(0, kHistorySize));
    int heard = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto tracks = songs.mid(++heard, kHistorySize);
        state.ResumeTiming();
        pane->setTracks(tracks);
        list->viewport()->repaint();
    }
    state.counters["rows"] = list->model()->rowCount();
}
BENCHMARK(BM_NewSongUntilShown)->Iterations(kNewSongs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first showing: no rows to take away first.
void BM_FirstFillUntilShown(benchmark::State& state)
{
    const auto tracks = history();
    for (auto _ : state) {
        state.PauseTiming();
        auto pane = shownPane();
        state.ResumeTiming();
        pane->setTracks(tracks);
        pane->trackList()->viewport()->repaint();
        state.PauseTiming();
        pane.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFillUntilShown)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollOnePage(benchmark::State& state)
{
    const auto pane = shownPane();
    pane->setTracks(history());
    TreeTrackHistory* list = pane->trackList();
    // The view lays its rows out in a later turn of the event loop.
    list->doItemsLayout();
    QScrollBar* bar = list->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        list->viewport()->repaint();
    }
    state.counters["pageRows"] = bar->pageStep();
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
