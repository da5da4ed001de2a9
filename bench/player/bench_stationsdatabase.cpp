// The stations database with 100,000 stations of two streams each: saving
// them in one bulk save, loading the 20 most recently played, and a search
// by name through the select template.
#include "bench/audiolib/benchmain.h"
#include "player/storage/stationfavoritesdatabase.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QVector>

namespace {

// Measures one SQLite database that all benchmarks here share through bench(). It starts as a copy
// of a template in a temporary folder, and the insert benchmark, registered first, normally fills
// it within its timed part. The two reading benchmarks take it through filledDb(), which fills it
// before their clock runs if the insert was left out of the run. Both get raw Preset pointers back
// and delete them in each round.
const int kStations = 100000;

// Padded with zeros to six digits, so 42 gives "Station 000042" and all names have one length,
// which the search needs when it cuts a prefix.
QString stationName(int i)
{
    return QStringLiteral("Station %1").arg(i, 6, 10, QLatin1Char('0'));
}

Preset makeStation(int i)
{
    Preset preset;
    preset.setStationName(stationName(i));
    preset.setGenre(QStringLiteral("Jazz, Blues"));
    preset.setCountry(QStringLiteral("Norway"));
    // One second apart, so a higher number was played later: the 20 most recent are 99999 down to
    // 99980.
    preset.setLastPlayed(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i));
    for (int s = 0; s < 2; ++s) {
        auto stream = Preset::StreamPtr::create();
        stream->setUrl(QStringLiteral("http://s%1.bench.test/%2").arg(i).arg(s));
        stream->setStreamTypeCode(1);
        stream->setBitrateValue(128);
        stream->ensureStreamId();
        preset.addStream(stream, s == 0);
    }
    preset.setStationId(QStringLiteral("B%1").arg(i));
    return preset;
}

// The database of the run, filled by the first benchmark that needs it.
struct BenchDatabase
{
    // Declared before db and so destroyed after it: the folder is removed only once the database
    // object is gone.
    QTemporaryDir dir;
    StationFavoritesDatabase db;
    bool filled = false;

    BenchDatabase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        const QString path = dir.filePath(QStringLiteral("stations.sqlite"));
        QFile::copy(QStringLiteral(VELMORA_DATABASE_TEMPLATES "/stationfavorites.sqlite"), path);
        db.setDatabaseFile(path);
    }

    // The stations to save, made before the clock runs.
    static QVector<Preset> makeStations()
    {
        QVector<Preset> presets;
        presets.reserve(kStations);
        for (int i = 0; i < kStations; ++i)
            presets.append(makeStation(i));
        return presets;
    }

    // All stations in one bulk save.
    void fill(QVector<Preset>& presets)
    {
        // The list points into presets, which must not grow or go away before the save returns.
        QList<Preset*> list;
        for (Preset& preset : presets)
            list.append(&preset);
        filled = db.saveStations(list, 1);
    }

    // A save that reports failure leaves filled false, so the next caller tries again.
    StationFavoritesDatabase& filledDb()
    {
        if (!filled) {
            QVector<Preset> presets = makeStations();
            fill(presets);
        }
        return db;
    }
};

BenchDatabase& bench()
{
    static BenchDatabase database;
    return database;
}

void BM_InsertStations(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QVector<Preset> presets = BenchDatabase::makeStations();
        state.ResumeTiming();
        bench().fill(presets);
    }
    state.SetItemsProcessed(kStations);
}
// A single round, since a second would save the same station ids into a database that already
// holds them.
BENCHMARK(BM_InsertStations)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LoadRecent20(benchmark::State& state)
{
    StationFavoritesDatabase& db = bench().filledDb();
    for (auto _ : state) {
        QList<Preset*> list;
        db.selectStations(list, 20, QStringLiteral("order by Stations.DateLastPlayed desc"), QString());
        benchmark::DoNotOptimize(list.size());
        qDeleteAll(list);
    }
}
BENCHMARK(BM_LoadRecent20)->Unit(benchmark::kMillisecond);

void BM_SearchByName(benchmark::State& state)
{
    StationFavoritesDatabase& db = bench().filledDb();
    int i = 0;
    for (auto _ : state) {
        QList<Preset*> list;
        // Twelve characters keep four of the six digits. With i at 1, "Station 007919" becomes
        // "Station 0079", which matches the 100 names from 007900 to 007999.
        const QString prefix = stationName((i++ * 7919) % kStations).left(12);
        db.selectStations(list, 0, QStringLiteral("where StationName like '%1%'").arg(prefix), QString());
        benchmark::DoNotOptimize(list.size());
        qDeleteAll(list);
    }
}
BENCHMARK(BM_SearchByName)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_BENCHMARK_MAIN();
