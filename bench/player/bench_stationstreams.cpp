// Loading stations with their streams from a station list and from the
// favourites database: 10,000 stations of 3 streams each, and one station
// of 40,000 streams, of which it keeps 256. Goal for the one station:
// under 1 s from either source.
#include "bench/audiolib/benchmain.h"
#include "player/storage/presets.h"
#include "player/storage/stationfavoritesdatabase.h"

#include <QBuffer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace {

// Compares two sources of the same stations, with the size set by a Shape: the number of stations
// and of streams in each. loadList() parses an XML list built in memory, while loadDatabase()
// reads a SQLite file that BenchDatabase has filled. Both prepare their source before the clock
// runs and use the same names, ids and stream addresses. Each round loads everything afresh and
// counts the streams that the loaded stations hold, which shows how many a load kept.
struct Shape
{
    int stations;
    int streams;
};

const Shape kManyStations {10000, 3};
const Shape kOneStation {1, 40000};

QString streamUrl(int station, int stream)
{
    return QStringLiteral("http://s%1.bench.test/%2").arg(station).arg(stream);
}

// The elements nest as stations, Preset, Stream. An attribute goes to the element opened last, so
// it has to be written before the next element starts. With kOneStation this gives a single Preset
// holding 40,000 Stream elements.
QByteArray listXml(const Shape& shape)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("stations"));
    for (int s = 0; s < shape.stations; ++s) {
        writer.writeStartElement(QStringLiteral("Preset"));
        writer.writeAttribute(QStringLiteral("station_id"), QStringLiteral("B%1").arg(s));
        writer.writeAttribute(QStringLiteral("station_name"), QStringLiteral("Station %1").arg(s));
        for (int i = 0; i < shape.streams; ++i) {
            writer.writeEmptyElement(QStringLiteral("Stream"));
            writer.writeAttribute(QStringLiteral("url"), streamUrl(s, i));
            writer.writeAttribute(QStringLiteral("current"), i == 0 ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

// The shipped empty database filled by the program's own bulk save.
struct BenchDatabase
{
    QTemporaryDir dir;
    StationFavoritesDatabase db;
    bool filled = false;

    explicit BenchDatabase(const Shape& shape)
    {
        const QString path = dir.filePath(QStringLiteral("stations.sqlite"));
        QFile::copy(QStringLiteral(VELMORA_DATABASE_TEMPLATES "/stationfavorites.sqlite"), path);
        db.setDatabaseFile(path);
        // Made at full length at once: list keeps pointers to the elements, and a vector that grew
        // could move them.
        QVector<Preset> presets(shape.stations);
        QList<Preset*> list;
        for (int s = 0; s < shape.stations; ++s) {
            Preset& preset = presets[s];
            preset.setStationName(QStringLiteral("Station %1").arg(s));
            QList<PresetStream> streams;
            for (int i = 0; i < shape.streams; ++i) {
                streams << PresetStream();
                streams.last().setUrl(streamUrl(s, i));
                streams.last().setStreamTypeCode(1);
            }
            preset.addStreamCopies(streams);
            preset.setStationId(QStringLiteral("B%1").arg(s));
            list << &preset;
        }
        // Saved while presets is still alive, since list only borrows its elements. The result
        // tells loadDatabase() whether there is anything to measure.
        filled = db.saveStations(list, 1);
    }
};

void loadList(benchmark::State& state, const Shape& shape)
{
    // Two rules parted by a line break; they keep the cost of debug and warning messages out of
    // the time.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    QByteArray xml = listXml(shape);
    int streams = 0;
    for (auto _ : state) {
        Presets list;
        list.setNoCache(true);
        // A new buffer in every round starts at the first byte again; the XML itself is built
        // once.
        QBuffer buffer(&xml);
        buffer.open(QIODevice::ReadOnly);
        list.readXml(&buffer, true);
        // Reset so that the counter shows one load and not the sum of all rounds: 30,000 for the
        // many stations if no stream is dropped.
        streams = 0;
        for (const Presets::PresetPtr& preset : list.presetMap())
            streams += preset->streamCount();
    }
    state.counters["streams kept"] = streams;
}

void loadDatabase(benchmark::State& state, const Shape& shape)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    // Built anew each time the library calls this function, which it may do several times to
    // settle the number of rounds. The filling is not timed.
    BenchDatabase database(shape);
    if (!database.filled) {
        state.SkipWithError("the database was not filled");
        return;
    }
    int streams = 0;
    for (auto _ : state) {
        QList<Preset*> list;
        database.db.allStations(list);
        streams = 0;
        for (const Preset* preset : qAsConst(list))
            streams += preset->streamCount();
        // The loaded presets belong to the caller, so without this each round would leak them; the
        // time includes their deletion.
        qDeleteAll(list);
    }
    state.counters["streams kept"] = streams;
}

void BM_ListOf10000StationsOf3Streams(benchmark::State& state)
{
    loadList(state, kManyStations);
}
BENCHMARK(BM_ListOf10000StationsOf3Streams)->Unit(benchmark::kMillisecond);

void BM_ListOfOneStationOf40000Streams(benchmark::State& state)
{
    loadList(state, kOneStation);
}
BENCHMARK(BM_ListOfOneStationOf40000Streams)->Unit(benchmark::kMillisecond);

void BM_DatabaseOf10000StationsOf3Streams(benchmark::State& state)
{
    loadDatabase(state, kManyStations);
}
BENCHMARK(BM_DatabaseOf10000StationsOf3Streams)->Unit(benchmark::kMillisecond);

void BM_DatabaseOfOneStationOf40000Streams(benchmark::State& state)
{
    loadDatabase(state, kOneStation);
}
BENCHMARK(BM_DatabaseOfOneStationOf40000Streams)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_BENCHMARK_MAIN();
