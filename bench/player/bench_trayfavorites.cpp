// The tray's Favorites menu with 5,000 favourites: the time of its first
// show, when the letter menus and every station entry are made. Goal:
// under 300 ms.
#include "bench/support/runbenchmarks.h"
#include "player/mainwindow/saffrel.h"
#include "player/storage/favoritestations.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

const int kFavorites = 5000;

Preset favorite(int i)
{
    Preset preset;
    // Names spread over the letters, as a user's list is.
    preset.setStationName(QStringLiteral("%1 Radio %2").arg(QChar('A' + i % 26)).arg(i));
    auto stream = Preset::StreamPtr::create();
    stream->setUrl(QStringLiteral("http://s%1.bench.test/live").arg(i));
    preset.addStream(stream, true);
    preset.setStationId(QStringLiteral("T%1").arg(i));
    return preset;
}

bool prepareDataFolder()
{
    TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
    const QString folder = StorageTest::installedFilesFolder() + QStringLiteral("/Database");
    QDir().mkpath(folder);
    const QDir templates(QStringLiteral(VELMORA_DATABASE_TEMPLATES));
    for (const QString& name : templates.entryList({QStringLiteral("*.sqlite")}, QDir::Files))
        QFile::copy(templates.filePath(name), folder + QLatin1Char('/') + name);
    FavoriteStations& favorites = Saffrel::favoriteStations();
    favorites.stations().clear();
    for (int i = 0; i < kFavorites; ++i)
        favorites.addStation(favorite(i));
    return favorites.stations().size() == kFavorites;
}

void BM_TrayFavoritesFirstShow(benchmark::State& state)
{
    if (!prepareDataFolder()) {
        state.SkipWithError("the favourites were not made");
        return;
    }
    Saffrel window;
    for (auto _ : state) {
        state.PauseTiming();
        // Marked for rebuilding, as the first show finds it.
        window.slot_treeFavsRemoveAll();
        state.ResumeTiming();
        window.slot_favsAboutToShow();
    }
    state.counters["entries"] = double(kFavorites);
}
BENCHMARK(BM_TrayFavoritesFirstShow)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
