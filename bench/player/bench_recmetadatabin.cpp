// Reading the side file of a 24-hour continuous recording: 400 songs, each
// with a cover picture of about 40 KB as JPEG and lyrics, as the recordings
// pane does to list the songs.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/playback/recmetadatabin.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>


namespace {

const int kSongs = 400;
const int kPictureBytes = 40000;

QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A gradient with some grain, like a photo: the side grows until the JPEG
// has the size wanted (about 300 pixels, as album covers have).
QPixmap coverOfAbout40KB()
{
    QRandomGenerator random(7);
    for (int side = 64;; side += 16) {
        QImage image(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int grain = int(random.bounded(24u));
                image.setPixel(x, y, qRgb(x * 200 / side + grain, y * 200 / side + grain, 120 + grain));
            }
        }
        if (jpegOf(image).size() >= kPictureBytes)
            return QPixmap::fromImage(image);
    }
}

// Written anew on each call: the benchmark may be called more than once.
QString writeSideFile()
{
    const QString recording = QDir::homePath() + QStringLiteral("/Radio - 18.May.2012_10.30.mp3");
    QFile::remove(RecMetaDataBin::sideFilePath(recording));
    RecMetaDataBin side;
    BASS::AlbumInfo album;
    album.SetTitle(QStringLiteral("An Album"));
    album.SetLargeImageUrl(QStringLiteral("http://127.0.0.1/cover.jpg"));
    album.GetCoverImage() = coverOfAbout40KB();
    const QString lyrics = QString(2000, QLatin1Char('l'));
    for (int n = 1; n <= kSongs; ++n) {
        BASS::Song song;
        song.SetArtist(QStringLiteral("Artist %1").arg(n));
        song.SetTitle(QStringLiteral("Title %1").arg(n));
        RecMetaDataBin::Position at;
        at.recordingPath = recording;
        at.songSeconds = 216;
        at.recordedSeconds = quint32(216 * n);
        side.setMetadata(&album, at, song, lyrics);
        side.writeEntryHeader();
        side.WriteCoverArt();
        side.writeLyrics();
    }
    return recording;
}

void BM_ReadSideFileOf24Hours(benchmark::State& state)
{
    const QString recording = writeSideFile();
    RecMetaDataBin reader;
    int entries = 0;
    for (auto _ : state) {
        QList<RecMetaDataBin::MetadataPtr> list;
        reader.readEntries(recording, list);
        entries = list.size();
    }
    if (entries != kSongs)
        state.SkipWithError("not every entry was read");
    state.counters["entries"] = entries;
    state.counters["fileMB"] = QFileInfo(RecMetaDataBin::sideFilePath(recording)).size() / 1e6;
}
BENCHMARK(BM_ReadSideFileOf24Hours)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pictures are decoded when the pane shows them: one of them here.
void BM_DecodeOneCover(benchmark::State& state)
{
    QList<RecMetaDataBin::MetadataPtr> list;
    RecMetaDataBin().readEntries(writeSideFile(), list);
    const QByteArray bytes = list.value(0) ? list.first()->coverData : QByteArray();
    for (auto _ : state) {
        RecMetaDataBin::Metadata entry;
        entry.coverData = bytes;
        benchmark::DoNotOptimize(entry.cover());
    }
    state.counters["pictureKB"] = bytes.size() / 1000.0;
    state.counters["side"] = list.value(0) ? list.first()->cover().width() : 0;
}
BENCHMARK(BM_DecodeOneCover)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Pictures need the GUI application.
VELMORA_WIDGET_BENCHMARK_MAIN()
