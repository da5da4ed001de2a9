// The Bookmarks pane in the window with 10,000 bookmarked songs and 5,000
// bookmarked videos in the database: the pane's showing until both lists
// show their rows, the tables read as at the first showing; the rebuild of
// the songs list after the window bookmarked one more song; and the songs
// read from the database into the shown songs page until its list has
// painted them, beside a floor: the same rows read by a bare query, their
// texts sorted and shown by a bare list view.
#include "bassqt/trackinfo.h"
#include "bench/player/benchdatabasefolder.h"
#include "bench/player/songbookmarksbenchdata.h"
#include "bench/support/paintedrun.h"
#include "bench/support/widgetbenchmarkmain.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewishlistaudioframe.h"
#include "player/panes/treewishlistframe.h"
#include "player/panes/treewishlistvideoframe.h"
#include "player/panes/treewishlistview.h"
#include "player/storage/appdatabase.h"
#include "player/storage/video.h"

#include <QListView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringListModel>

#include <algorithm>
#include <vector>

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

const int kPaintTimeoutMs = 60000;
const QSize kPageSize(300, 600);

bool showsEverySong(const QAbstractItemView* view)
{
    return view->model() && view->model()->rowCount() == kSongs;
}

BenchSupport::PaintedRun pageRun(TreeWishListAudioFrame& page)
{
    QAbstractItemView* list = page.listView();
    return BenchSupport::measureUntilPainted(
        [list](const QAbstractItemView* view) { return view == list && showsEverySong(view); },
        [&page] {
            AppDatabase::TrackMap songs;
            AppDatabase::instance().wishListTracks(songs);
            page.loadTracks(songs);
        },
        kPaintTimeoutMs);
}

// The floor: the songs' "artist - title" column read by a bare query on the
// same file, opened for the call, sorted ignoring case with one key per
// song, in a model of strings shown by a bare list view of one-line rows.
BenchSupport::PaintedRun floorRun(QSqlDatabase& file)
{
    QListView view;
    view.setUniformItemSizes(true);
    view.resize(kPageSize);
    view.show();
    QStringListModel model;
    return BenchSupport::measureUntilPainted(
        [&view](const QAbstractItemView* shown) { return shown == &view && showsEverySong(shown); },
        [&view, &model, &file] {
            file.open();
            QSqlQuery query(file);
            query.exec(QStringLiteral("select TrackName from WishListTracks"));
            std::vector<std::pair<QString, QString>> keyed;
            while (query.next()) {
                const QString text = query.value(0).toString();
                keyed.emplace_back(text.toCaseFolded(), text);
            }
            std::sort(keyed.begin(), keyed.end());
            QStringList texts;
            texts.reserve(int(keyed.size()));
            for (const auto& entry : keyed)
                texts << entry.second;
            query.finish();
            file.close();
            model.setStringList(texts);
            view.setModel(&model);
        },
        kPaintTimeoutMs);
}

void BM_SongsFromTheDatabaseBesideFloor(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("no bookmarks database");
        return;
    }
    TreeWishListAudioFrame page;
    page.initPane();
    page.resize(kPageSize);
    page.show();
    QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    file.setDatabaseName(AppDatabase::instance().filePath());
    const auto ours = [&page] {
        page.loadTracks({});
        return pageRun(page);
    };
    BenchSupport::runBesideFloor(state, "painted", ours, [&file] { return floorRun(file); });
}
BENCHMARK(BM_SongsFromTheDatabaseBesideFloor)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
