// Loading a schedules file of 20,000 records that share one id, or have
// none: each gets a free id of its own. Goal: under 10 s (a search through
// all the others per record took close to a minute).
#include "bench/support/portablebenchmarkmain.h"
#include "player/playback/schedulelist.h"

#include <QDir>
#include <QFile>

namespace {

const int kRecords = 20000;

bool writeSchedules(const QString& path, const QByteArray& record)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<schedules>" + record.repeated(kRecords) + "</schedules>");
    return true;
}

void loadSharedIds(benchmark::State& state, const QByteArray& record)
{
    const QString path = QDir::homePath() + QStringLiteral("/shared-ids.xml");
    if (!writeSchedules(path, record)) {
        state.SkipWithError("the schedules file was not written");
        return;
    }
    for (auto _ : state) {
        ScheduleList list;
        list.setFilePath(path);
        list.load();
    }
    state.counters["records"] = kRecords;
}

void BM_LoadRecordsSharingOneId(benchmark::State& state)
{
    loadSharedIds(state, "<schedule><id>5</id></schedule>");
}
BENCHMARK(BM_LoadRecordsSharingOneId)->Unit(benchmark::kMillisecond);

void BM_LoadRecordsWithoutId(benchmark::State& state)
{
    loadSharedIds(state, "<schedule></schedule>");
}
BENCHMARK(BM_LoadRecordsWithoutId)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_PORTABLE_BENCHMARK_MAIN()
