// The Bookmarks pane in the window with 10,000 bookmarked songs and 5,000
// bookmarked videos in the database: the pane's showing until both lists
// show their rows, the tables read as at the first showing; and the
// rebuild of the songs list after the window bookmarked one more song.
#include "bassqt/trackinfo.h"
#include "bench/player/benchdatabasefolder.h"
#include "bench/player/songbookmarksbenchdata.h"
#include "bench/support/widgetbenchmarkmain.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewishlistaudioframe.h"
#include "player/panes/treewishlistframe.h"
#include "player/panes/treewishlistvideoframe.h"
#include "player/panes/treewishlistview.h"
#include "player/storage/appdatabase.h"
#include "player/storage/video.h"

namespace {

const int kSongs = 10000;
const int kVideos = 5000;

using SongBookmarksBenchData::scrambled;

BASS::TrackInfo song(int i)
{
    return SongBookmarksBenchData::song(i, kSongs);
}

// Once per run; each row is its own write, as the window makes them.
void fillTables()
{
    SongBookmarksBenchData::addSongs(kSongs);
    for (int i = 0; i < kVideos; ++i) {
        DownloadVideo record;
        record.id = QStringLiteral("id%1").arg(i);
        record.title = scrambled("Video", i, kVideos);
        Video video;
        video.setRecord(record);
        AppDatabase::instance().addWishListVideo(video);
    }
}

bool prepareDataFolder()
{
    bool fresh = false;
    if (!BenchDatabaseFolder::prepare(&fresh))
        return false;
    if (fresh)
        fillTables();
    return true;
}

// The window with its panes open, registered as the program's.
class BookmarksBenchWindow
{
public:
    BookmarksBenchWindow()
    {
        setMainWindow(&window);
        window.tabsFrame->openPanes();
    }
    ~BookmarksBenchWindow() { setMainWindow(nullptr); }

    // As a click on the tab, or the Refresh command, makes the window read
    // the tables.
    TreeWishListFrame* showPane(bool refresh)
    {
        window.slot_treeTabsFrameSelectionChanged(TreeTabsFrame::BookmarksPane, refresh);
        return qobject_cast<TreeWishListFrame*>(window.bookmarksPane());
    }

    Saffrel window;
};

bool bothListsShow(TreeWishListFrame* pane)
{
    return pane && pane->audioPage()->listView()->model()->rowCount() == kSongs
           && pane->videoPage()->listView()->model()->rowCount() == kVideos;
}

void BM_PaneShownWithTheTablesRead(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("no bookmarks database");
        return;
    }
    BookmarksBenchWindow host;
    for (auto _ : state) {
        if (!bothListsShow(host.showPane(true))) {
            state.SkipWithError("the lists do not show every bookmark");
            return;
        }
    }
}
BENCHMARK(BM_PaneShownWithTheTablesRead)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SongListRebuiltAfterABookmark(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("no bookmarks database");
        return;
    }
    BookmarksBenchWindow host;
    TreeWishListFrame* pane = host.showPane(false);
    const BASS::TrackInfo added = song(kSongs);
    for (auto _ : state) {
        host.window.slot_addToWishList(&added);
        state.PauseTiming();
        if (pane->audioPage()->listView()->model()->rowCount() != kSongs + 1)
            state.SkipWithError("the list does not show the new bookmark");
        host.window.slot_removeFromWishList(&added);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SongListRebuiltAfterABookmark)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
