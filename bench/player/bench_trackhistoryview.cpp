// The HTML track list with 10,000 tracks while the window holds 10,000
// song bookmarks: the fill until page 1 has loaded. Every track asks the
// window whether it is bookmarked; half of them are bookmarked songs heard
// again, known by their artist and title only, the rest are not.
#include "bench/player/benchdatabasefolder.h"
#include "bench/player/songbookmarksbenchdata.h"
#include "bench/support/widgetbenchmarkmain.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/trackhistoryview.h"
#include "player/panes/treetabsframe.h"

#include <QSignalSpy>

namespace {

const int kBookmarks = 10000;
const int kTracks = 10000;

// Heard songs carry no bookmark id: the window knows them by their text.
QList<TrackHistoryView::TrackPtr> heardSongs()
{
    QList<TrackHistoryView::TrackPtr> tracks;
    tracks.reserve(kTracks);
    for (int i = 0; i < kTracks; ++i) {
        auto track = TrackHistoryView::TrackPtr::create();
        const BASS::TrackInfo bookmarked = SongBookmarksBenchData::song(i, kBookmarks);
        track->SetArtist(i % 2 ? bookmarked.GetArtist().toUpper() : QStringLiteral("Unknown %1").arg(i));
        track->SetTitle(bookmarked.GetTitle());
        track->SetStation(QStringLiteral("Station %1").arg(i % 300));
        track->SetUniqueID(QString::number(i));
        tracks << track;
    }
    return tracks;
}

// The window with its song bookmarks read, registered as the program's.
class BookmarkingWindow
{
public:
    BookmarkingWindow()
    {
        setMainWindow(&window);
        window.tabsFrame->openPanes();
        window.slot_treeTabsFrameSelectionChanged(TreeTabsFrame::BookmarksPane, true);
    }
    ~BookmarkingWindow() { setMainWindow(nullptr); }

    Saffrel window;
};

bool prepareDataFolder()
{
    bool fresh = false;
    if (!BenchDatabaseFolder::prepare(&fresh))
        return false;
    if (fresh)
        SongBookmarksBenchData::addSongs(kBookmarks);
    return true;
}

void BM_FillUntilPageOneShows(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("no bookmarks database");
        return;
    }
    BookmarkingWindow host;
    if (host.window.songBookmarks().size() != kBookmarks) {
        state.SkipWithError("the window did not read the bookmarks");
        return;
    }
    const auto tracks = heardSongs();
    TrackHistoryView view;
    view.resize(600, 800);
    view.show();
    for (auto _ : state) {
        QSignalSpy loaded(&view, &QWebView::loadFinished);
        view.setTracks(tracks);
        if (loaded.isEmpty() && !loaded.wait()) {
            state.SkipWithError("page 1 did not load");
            return;
        }
    }
    int bookmarked = 0;
    for (const auto& track : tracks)
        bookmarked += track->IsWishList() ? 1 : 0;
    state.counters["bookmarked"] = bookmarked;
}
BENCHMARK(BM_FillUntilPageOneShows)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
