// A favourites database of 10,000 stations imported through the window,
// silently, into an empty favourites database. Goal: under 10 s.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/mainwindow/saffrel.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetstream.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/windowtesting.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

const int kStations = 10000;

// The number goes into name, address and id, so no two of the stations share any of them.
Preset station(int i)
{
    Preset preset;
    preset.setStationName(QStringLiteral("Imported Radio %1").arg(i));
    preset.setGenre(QStringLiteral("Pop"));
    PresetStream stream;
    stream.setUrl(QStringLiteral("http://s%1.bench.test/live").arg(i));
    preset.addStreamCopy(stream, true);
    preset.setStationId(QStringLiteral("I%1").arg(i));
    return preset;
}

QString sourceDatabase()
{
    return QDir::homePath() + QStringLiteral("/import-source.sqlite");
}

bool prepareSource()
{
    WindowTesting::useInstalledProgram();
    const QString path = sourceDatabase();
    // QFile::copy does not overwrite, so a file left from an earlier call has to go first.
    QFile::remove(path);
    if (!QFile::copy(StationFavoritesDatabase::instance().emptyFilePath(), path))
        return false;
    StationFavoritesDatabase source;
    source.setDatabaseFile(path);
    QList<Preset> stations;
    for (int i = 0; i < kStations; ++i)
        stations.append(station(i));
    // The addresses are taken in a second loop, once the list has its full size, because appending
    // may move elements. They point into the local list, which outlives the save.
    QList<Preset*> pointers;
    for (Preset& preset : stations)
        pointers.append(&preset);
    return source.saveStations(pointers, 1);
}

// Every run starts from an empty favourites database and list.
bool emptyFavorites()
{
    const QString current = StationFavoritesDatabase::instance().filePath();
    // The result needs no check: if the old file stays, the copy below refuses to replace it and
    // the function returns false.
    QFile::remove(current);
    // The stations in memory go too, or those of the previous run would still be there when the
    // next import starts.
    Saffrel::favoriteStations().stations().clear();
    return QFile::copy(StationFavoritesDatabase::instance().emptyFilePath(), current);
}

void BM_ImportStationDatabase(benchmark::State& state)
{
    if (!prepareSource()) {
        state.SkipWithError("the source database was not made");
        return;
    }
    // Made once before the loop, so that building the window is not part of the measured time.
    Saffrel window;
    for (auto _ : state) {
        state.PauseTiming();
        if (!emptyFavorites()) {
            state.SkipWithError("the favourites database was not emptied");
            return;
        }
        // Connected before the import starts, so the spy records the signal however early it
        // comes.
        QSignalSpy imported(&window, &Saffrel::signal_stationsImported);
        state.ResumeTiming();
        window.importStationDatabase(sourceDatabase(), false);
        imported.wait(60000);
    }
    // Read after the loop, so it counts what the last run left: the store is emptied before each
    // run, and three complete imports give 10000, not 30000.
    state.counters["stations"] = double(Saffrel::favoriteStations().stations().size());
}
BENCHMARK(BM_ImportStationDatabase)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
