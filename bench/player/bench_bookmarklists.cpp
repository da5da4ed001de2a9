// The bookmark lists: 10,000 bookmarked songs filled and sorted and 5,000
// bookmarked videos, each until the list has painted its first rows, and
// reading a video list file of 10,000 lines.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/panes/treewishlistvideoview.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Times the two bookmark lists from construction to painted first rows, and the reading of a saved
// video list. The generated songs and videos sit in static containers that outlive each benchmark,
// and every benchmark asks for its data once before its timed loop, so building them is not
// measured. A list counts as shown when a grab has rendered it and an item lies near its top left
// corner.
const int kSongs = 10000;
const int kVideos = 5000;
const int kListLines = 10000;

// Texts in no particular order, so the sort has work to do.
QString scrambled(const char* kind, int i, int count)
{
    // 7919 is prime and shares no factor with 10000 or 5000, so each i below count gets a number
    // of its own: with 10000, 1 gives 7919 and 2 gives 15838 % 10000 = 5838.
    return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg((i * 7919) % count);
}

const BASS::TrackInfoHash& songs()
{
    static BASS::TrackInfoHash all;
    for (int i = all.size(); i < kSongs; ++i) {
        auto track = QSharedPointer<BASS::TrackInfo>::create();
        track->SetArtistTitle(scrambled("Artist", i, kSongs) + QStringLiteral(" - Title ") + QString::number(i),
                              false);
        all.insert(track->GetID(), track);
    }
    return all;
}

const WishListVideosModel::VideoMap& videos()
{
    static WishListVideosModel::VideoMap all;
    // The ids are distinct keys, so the map holds kVideos entries after the first call and later
    // calls skip the loop.
    for (int i = all.size(); i < kVideos; ++i) {
        DownloadVideo record;
        record.id = QStringLiteral("id%1").arg(i);
        record.title = scrambled("Video", i, kVideos);
        auto video = QSharedPointer<Video>::create();
        video->setRecord(record);
        all.insert(record.id, video);
    }
    return all;
}

// Painting the list lays out and draws its first rows.
bool showsFirstRows(TreeWishListView& view)
{
    view.grab();
    return view.indexAt(QPoint(5, 5)).isValid();
}

void BM_SongListFilledAndSorted(benchmark::State& state)
{
    songs();
    for (auto _ : state) {
        TreeWishListView view(nullptr, true);
        view.resize(300, 400);
        view.setTracks(songs(), true);
        if (!showsFirstRows(view))
            state.SkipWithError("the list shows no rows");
    }
    state.counters["songs"] = kSongs;
}
BENCHMARK(BM_SongListFilledAndSorted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VideoListFilled(benchmark::State& state)
{
    videos();
    for (auto _ : state) {
        TreeWishListVideoView view(nullptr, true);
        view.resize(300, 400);
        view.setVideos(videos());
        if (!showsFirstRows(view))
            state.SkipWithError("the list shows no rows");
    }
    state.counters["videos"] = kVideos;
}
BENCHMARK(BM_VideoListFilled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VideoListFileRead(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("bookmarks_video.txt"));
    QVector<Video*> written;
    for (const auto& video : videos())
        written << video.data();
    // The 5,000 videos are repeated to reach 10,000 lines: entry 7000 is entry 2000 again. The
    // pointers stay owned by the static map.
    for (int i = written.size(); i < kListLines; ++i)
        written << written.at(i % kVideos);
    if (!Video::saveList(written, path)) {
        state.SkipWithError("the list file cannot be written");
        return;
    }
    for (auto _ : state) {
        QVector<Video*> read;
        Video::loadList(read, path);
        // Counting and deleting the loaded videos, which belong to the caller, stay out of the
        // measured time.
        state.PauseTiming();
        if (read.size() != kListLines)
            state.SkipWithError("lines lost");
        qDeleteAll(read);
        state.ResumeTiming();
    }
    state.counters["lines"] = kListLines;
}
BENCHMARK(BM_VideoListFileRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
