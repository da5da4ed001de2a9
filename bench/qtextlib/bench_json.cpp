// Parse and write a directory reply of 5,000 station objects (about 1 MB),
// next to QJsonDocument on the same text.
#include "qtextlib/json.h"

#include <QJsonDocument>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

// Builds the same text on each run, so figures from different runs can be compared.
QString stationReply()
{
    QString text = QStringLiteral("{\"stations\":[");
    for (int i = 0; i < 5000; ++i) {
        // JSON allows no comma after the last element, so the comma goes before each object but
        // the first.
        if (i > 0)
            text += QLatin1Char(',');
        text += QStringLiteral(
                    "{\"id\":%1,\"name\":\"Radio %1 \\\"Caf\\u00e9\\\"\",\"url\":\"http:\\/\\/s%1.example.org\\/live\","
                    "\"genre\":\"Jazz\",\"country\":\"FR\",\"bitrate\":128,\"listeners\":%2,"
                    "\"web\":\"http:\\/\\/www.example.org\",\"tags\":[\"jazz\"],\"on\":true,"
                    "\"logo\":null}")
                    .arg(i)
                    .arg(i * 7 % 1000);
    }
    return text + QStringLiteral("]}");
}

const QString& replyText()
{
    static const QString text = stationReply();
    return text;
}

// The accented letter is written as an escape, so the text is pure ASCII and has as many bytes as
// characters.
const QByteArray& replyUtf8()
{
    static const QByteArray bytes = replyText().toUtf8();
    return bytes;
}

// Called after the loop, when iterations() is final. Parsing and writing both count the size of
// the source text, so their rates share one base.
void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * replyUtf8().size());
    state.counters["MB"] = double(replyUtf8().size()) / (1024 * 1024);
}

void parseJson(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QT_EXT::parseJson(replyText()));
    setBytes(state);
}

void parseJsonFromUtf8(benchmark::State& state)
{
    // Includes the decoding to QString, to compare with QJsonDocument, which takes the UTF-8 bytes
    // directly.
    for (auto _ : state)
        benchmark::DoNotOptimize(QT_EXT::parseJson(QString::fromUtf8(replyUtf8())));
    setBytes(state);
}

void serializeJson(benchmark::State& state)
{
    const QVariant value = QT_EXT::parseJson(replyText());
    for (auto _ : state)
        benchmark::DoNotOptimize(QT_EXT::serializeJson(value));
    setBytes(state);
}

void qJsonDocumentParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(replyUtf8()));
    setBytes(state);
}

void qJsonDocumentParseToVariant(benchmark::State& state)
{
    // Converts to a QVariant tree, the form in which serializeJson takes its value, so the cost of
    // that step shows beside the plain parse.
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(replyUtf8()).toVariant());
    setBytes(state);
}

void qJsonDocumentWrite(benchmark::State& state)
{
    const QJsonDocument document = QJsonDocument::fromJson(replyUtf8());
    for (auto _ : state)
        benchmark::DoNotOptimize(document.toJson(QJsonDocument::Compact));
    setBytes(state);
}

} // namespace

BENCHMARK(parseJson)->Unit(benchmark::kMillisecond);
BENCHMARK(parseJsonFromUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(qJsonDocumentParse)->Unit(benchmark::kMillisecond);
BENCHMARK(qJsonDocumentParseToVariant)->Unit(benchmark::kMillisecond);
BENCHMARK(serializeJson)->Unit(benchmark::kMillisecond);
BENCHMARK(qJsonDocumentWrite)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
