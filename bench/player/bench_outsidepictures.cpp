// Pictures from outside (a file's cover, a downloaded cover, a downloaded
// station logo): a worker reads each, and the GUI thread makes the pixmap
// it shows from the image. A 16384 square PNG of about 1 MB is refused from
// its header. Goal for the GUI thread's share: under 50 ms in every case.
#include "bench/support/widgetbenchmarkmain.h"
#include "qtextlib/picturereader.h"
#include "tests/support/mediafixtures.h"

#include <QLoggingCategory>

using QT_EXT::PictureReader;
using TestSupport::MediaFixtures;

namespace {

QByteArray picture(int which)
{
    switch (which) {
    case 0:
        return MediaFixtures::blackPng(16384);
    case 1:
        return MediaFixtures::blackPng(4096);
    default:
        return MediaFixtures::gradientCover(500);
    }
}

const char* pictureName(int which)
{
    static const char* names[] = {"16384 square PNG", "4096 square PNG", "500 square JPEG"};
    return names[which];
}

void BM_PixmapOnTheGuiThread(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
    const QImage image = PictureReader::imageFromData(picture(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(QPixmap::fromImage(image).isNull());
    state.SetLabel(pictureName(int(state.range(0))));
}
BENCHMARK(BM_PixmapOnTheGuiThread)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ReadOnAWorker(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
    const QByteArray bytes = picture(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureReader::imageFromData(bytes).isNull());
    state.SetLabel(pictureName(int(state.range(0))));
}
BENCHMARK(BM_ReadOnAWorker)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN();
