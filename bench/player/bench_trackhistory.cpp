// The Track History pane with a history of 100,000 songs (MaxTrackHistory
// 100,000): the whole list handed over until its rows are painted, first
// and after a new song, and one page of scrolling painted offscreen; and
// the first showing beside a floor, a bare tree view over a model of the
// same songs, in time, longest stall and heap. The rows show no bookmark
// state, so the 10,000 song bookmarks of the window stay out of the pane's
// work.
#include "bench/support/paintedrun.h"
#include "bench/support/widgetbenchmarkmain.h"
#include "bassqt/trackinfo.h"
#include "player/panes/trackhistoryframe.h"
#include "player/panes/treetrackhistory.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QScrollBar>
#include <QTreeView>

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

const QSize kPaneSize(900, 800);

std::unique_ptr<TrackHistoryFrame> shownPane()
{
    auto pane = std::make_unique<TrackHistoryFrame>();
    pane->resize(kPaneSize);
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

const int kPaintTimeoutMs = 60000;

// The floor's model: the songs newest first, four columns whose texts are
// made when a row is painted.
class BareHistoryModel : public QAbstractTableModel
{
public:
    explicit BareHistoryModel(const QList<QSharedPointer<BASS::TrackInfo>>& tracks)
        : m_tracks(tracks)
    {
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_tracks.size(); }
    int columnCount(const QModelIndex&) const override { return 4; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const BASS::TrackInfo& track = *m_tracks.at(m_tracks.size() - 1 - index.row());
        switch (index.column()) {
        case 0: return track.GetArtist();
        case 1: return track.GetTitle();
        case 2: return track.GetStation();
        default: return track.GetTimeText();
        }
    }

private:
    QList<QSharedPointer<BASS::TrackInfo>> m_tracks;
};

BenchSupport::PaintedRun paneRun(const QList<QSharedPointer<BASS::TrackInfo>>& tracks)
{
    const auto pane = shownPane();
    QAbstractItemView* list = pane->trackList();
    return BenchSupport::measureUntilPainted([list](const QAbstractItemView* view) { return view == list; },
                                             [&pane, &tracks] { pane->setTracks(tracks); }, kPaintTimeoutMs);
}

BenchSupport::PaintedRun floorRun(const QList<QSharedPointer<BASS::TrackInfo>>& tracks)
{
    QTreeView view;
    view.resize(kPaneSize);
    view.show();
    std::unique_ptr<BareHistoryModel> model;
    return BenchSupport::measureUntilPainted([&view](const QAbstractItemView* shown) { return shown == &view; },
                                             [&view, &model, &tracks] {
                                                 model = std::make_unique<BareHistoryModel>(tracks);
                                                 view.setModel(model.get());
                                             },
                                             kPaintTimeoutMs);
}

// The whole history handed to the shown, empty pane until its rows are
// painted, in alternating pairs with the floor.
void BM_HistoryPaintedBesideFloor(benchmark::State& state)
{
    const auto tracks = history();
    BenchSupport::runBesideFloor(state, "painted", [&tracks] { return paneRun(tracks); },
                                 [&tracks] { return floorRun(tracks); });
}
BENCHMARK(BM_HistoryPaintedBesideFloor)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
