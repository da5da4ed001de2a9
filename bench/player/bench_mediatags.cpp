// Reading the tags of a local MP3 with its picture and lyrics, as the main
// window does before it plays the file and the recordings lists do for each
// recording: the file carries a cover of about 500 KB.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/music/cmediatags.h"
#include "tests/support/taggedfixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

using TestSupport::MediaFixtures;
using TestSupport::TaggedFixture;

namespace {

const int kCoverBytes = 500 * 1024;

// The MP3 with its cover and lyrics; empty when it could not be made.
QString taggedFile(const QTemporaryDir& folder)
{
    const QString file = TaggedFixture::copy(folder, MediaFixtures::Mp3, QStringLiteral("song.mp3"));
    const QString lyrics(2000, QLatin1Char('l'));
    if (file.isEmpty() || !TaggedFixture::addId3v2PictureAndLyrics(file, MediaFixtures::photo(kCoverBytes), lyrics))
        return QString();
    return file;
}

void readTags(benchmark::State& state, bool withPictureAndLyrics)
{
    QTemporaryDir folder;
    const QString file = taggedFile(folder);
    if (file.isEmpty()) {
        state.SkipWithError("the tagged file could not be made");
        return;
    }
    CMediaTags tags;
    BASS::Song song;
    for (auto _ : state) {
        song = BASS::Song();
        song.SetFile(file);
        tags.readFileTags(song, withPictureAndLyrics);
    }
    if (song.GetTitle().isEmpty() || withPictureAndLyrics != !song.GetPicture().isNull())
        state.SkipWithError("the tags were not read as asked");
    state.counters["fileKB"] = QFileInfo(file).size() / 1024.0;
    state.counters["side"] = song.GetPicture() ? song.GetPicture()->width() : 0;
}

void BM_ReadTagsWithPictureAndLyrics(benchmark::State& state)
{
    readTags(state, true);
}
BENCHMARK(BM_ReadTagsWithPictureAndLyrics)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file without its picture: what the picture's decoding costs.
void BM_ReadTagsOnly(benchmark::State& state)
{
    readTags(state, false);
}
BENCHMARK(BM_ReadTagsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Pictures need the GUI application.
VELMORA_WIDGET_BENCHMARK_MAIN()
