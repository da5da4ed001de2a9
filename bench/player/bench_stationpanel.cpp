// The station page following moves through a list: one station with ten
// streams and twenty genres and tags shown, until its page has loaded.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/dialogs/appwebbrowser.h"
#include "player/panes/stationpanel.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetstream.h"

#include <QEventLoop>
#include <QStringList>

namespace {

const int kStreams = 10;
const int kGenres = 10;
const int kTags = 10;

QString listText(const QString& prefix, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return parts.join(QStringLiteral(", "));
}

Preset pageStation(int variant)
{
    Preset preset;
    preset.setStationId(QStringLiteral("PAGE%1").arg(variant));
    preset.setStationName(QStringLiteral("Page Station %1").arg(variant));
    preset.setCountry(QStringLiteral("Germany"));
    preset.setGenre(listText(QStringLiteral("Genre"), kGenres));
    preset.setTags(listText(QStringLiteral("Tag"), kTags));
    preset.setWebsite(QStringLiteral("http://127.0.0.1:9/site"));
    preset.setComment(QStringLiteral("A station for the page benchmark"));
    preset.setFavorite(true);
    for (int i = 0; i < kStreams; ++i) {
        PresetStream stream;
        stream.setUrl(QStringLiteral("http://127.0.0.1:9/stream%1").arg(i));
        stream.setStreamType(QStringLiteral("MP3"));
        stream.setBitrateValue(32 * (i + 1));
        preset.addStreamCopy(stream, i == 0);
    }
    return preset;
}

// Two stations in turn, as a user moving through a list.
void BM_SetStationUntilLoaded(benchmark::State& state)
{
    // Stations without a logo address would ask the directory for one.
    AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));
    Preset stations[2] = {pageStation(0), pageStation(1)};
    StationPanel panel;
    panel.resize(200, 600);
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(panel.view(), &QWebView::loadFinished, &loop, [&] {
        loaded = true;
        loop.quit();
    });
    if (!panel.view()->isPageLoaded())
        loop.exec();
    int turn = 0;
    for (auto _ : state) {
        loaded = false;
        panel.setStation(&stations[turn++ % 2]);
        if (!loaded)
            loop.exec();
    }
    state.counters["streams"] = kStreams;
}
BENCHMARK(BM_SetStationUntilLoaded)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
