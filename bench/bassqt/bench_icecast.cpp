// Recordings split per song against a real Icecast 2.4 (Debian's icecast2,
// run here on 127.0.0.1), fed by ffmpeg with four songs, each a tone of its
// own, and a title per song: chained Ogg Vorbis, Ogg Opus and FLAC-in-Ogg
// streams (the titles in each song's own comments), and MP3 whose titles the
// operator sets through the server's admin page as each song's sound leaves
// ffmpeg, with the server's metadata interval and with a short one. Each
// station is recorded at once as Ogg Vorbis and as FLAC, one file per song;
// where each split file starts against its song is read from its tones (a
// file's end is where the next one starts). Counters per recording format:
// the worst offset in seconds (positive: the file starts after its song,
// negative: before), the number of splits measured and of files that do not
// decode. Skipped unless icecast2 and ffmpeg are installed.

#include "bassqt/stream.h"
#include "bench/audiolib/benchmain.h"
#include "bench/support/icecastserver.h"
#include "tests/support/tonetrack.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using BenchSupport::IcecastServer;
using TestSupport::ToneTrack;

namespace {

const QList<int> kIcecastSongSeconds {8, 6, 6, 8};
constexpr int kIcecastRate = 48000;
constexpr int kRecordOggVorbis = 4;
constexpr int kRecordFlac = 6;
// The last song plays this long into its file before the recordings stop.
constexpr int kLastSongMs = 2500;
constexpr int kFineMetadataInterval = 1024;

enum class Feed
{
    OggVorbis,
    OggOpus,
    OggFlac,
    Mp3,
    // With metadata every 1024 bytes (64 ms) instead of every second: the
    // server then places a title where its song begins, not up to a second
    // after it.
    Mp3FineTitles,
};

int icecastToneHz(int song)
{
    return 500 * (song + 1);
}

QString icecastSongName(int song)
{
    return QString("Singer %1 - Song %1").arg(song + 1);
}

bool runFfmpeg(const QStringList& arguments)
{
    return QProcess::execute("ffmpeg", QStringList {"-nostdin", "-v", "error", "-y"} + arguments) == 0;
}

QString makeSongWav(const QString& folder, int song)
{
    const QString path = QString("%1/song%2.wav").arg(folder).arg(song + 1);
    const QString sine = QString("sine=frequency=%1:duration=%2:sample_rate=%3")
                             .arg(icecastToneHz(song))
                             .arg(kIcecastSongSeconds.at(song))
                             .arg(kIcecastRate);
    return runFfmpeg({"-f", "lavfi", "-i", sine, "-ac", "2", path}) ? path : QString();
}

QStringList oggCodecArguments(Feed feed)
{
    switch (feed) {
    case Feed::OggOpus:
        return {"-c:a", "libopus", "-b:a", "128k"};
    case Feed::OggFlac:
        return {"-c:a", "flac"};
    default:
        return {"-c:a", "libvorbis", "-b:a", "128k"};
    }
}

// Each song its own Ogg stream with its artist and title, one after the
// other, as a source program sends a playlist: a chained stream.
bool makeChainedOgg(const QString& folder, Feed feed, const QString& chained)
{
    QFile out(chained);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (int song = 0; song < kIcecastSongSeconds.size(); ++song) {
        const QString wav = makeSongWav(folder, song);
        const QStringList artistTitle = icecastSongName(song).split(" - ");
        const QString ogg = QString("%1/song%2.ogg").arg(folder).arg(song + 1);
        QFile part(ogg);
        if (wav.isEmpty()
            || !runFfmpeg(QStringList {"-i", wav} + oggCodecArguments(feed)
                          + QStringList {"-metadata", "artist=" + artistTitle.first(), "-metadata",
                                         "title=" + artistTitle.last(), "-f", "ogg", ogg})
            || !part.open(QIODevice::ReadOnly))
            return false;
        out.write(part.readAll());
    }
    return true;
}

bool makeSongsWav(const QString& folder, const QString& all)
{
    QFile list(folder + "/songs.txt");
    if (!list.open(QIODevice::WriteOnly))
        return false;
    for (int song = 0; song < kIcecastSongSeconds.size(); ++song) {
        const QString wav = makeSongWav(folder, song);
        if (wav.isEmpty())
            return false;
        list.write(QString("file '%1'\n").arg(wav).toUtf8());
    }
    list.close();
    return runFfmpeg({"-f", "concat", "-safe", "0", "-i", list.fileName(), "-c", "copy", all});
}

int songStartMs(int song)
{
    int start = 0;
    for (int before = 0; before < song; ++before)
        start += kIcecastSongSeconds.at(before) * 1000;
    return start;
}

int totalSongSeconds()
{
    return songStartMs(kIcecastSongSeconds.size()) / 1000;
}

// ffmpeg sends the chained stream's bytes unchanged, at its mean rate: its
// own Ogg writer would join the songs into one stream and drop their titles.
QStringList chainedOggFeed(const QString& chained, const QString& target)
{
    const qint64 bytesPerSecond = QFileInfo(chained).size() / totalSongSeconds();
    return {"-nostdin", "-v", "error", "-re", "-f", "u8", "-ar", QString::number(bytesPerSecond), "-ac", "1", "-i",
            chained, "-c", "copy", "-f", "u8", "-content_type", "application/ogg", target};
}

QStringList mp3Feed(const QString& wav, const QString& target)
{
    return {"-nostdin", "-v", "error", "-progress", "pipe:1", "-stats_period", "0.02", "-re", "-i", wav,
            "-c:a", "libmp3lame", "-b:a", "128k", "-content_type", "audio/mpeg", "-f", "mp3", target};
}

void runEventLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// All at once, as soon as the mount is there: the server holds back an Ogg
// FLAC stream from a listener who comes later, until the next song's stream
// begins.
bool connectAllTo(const std::vector<std::unique_ptr<BASS::Stream>>& recorders, const QString& url)
{
    std::vector<std::unique_ptr<QThread>> workers;
    std::vector<char> connected(recorders.size(), 0);
    for (size_t i = 0; i < recorders.size(); ++i) {
        BASS::Stream* recorder = recorders.at(i).get();
        char* done = &connected.at(i);
        workers.emplace_back(QThread::create([recorder, url, done] { *done = recorder->ConnectURL(url, 0); }));
        workers.back()->start();
    }
    for (auto& worker : workers)
        worker->wait();
    return std::find(connected.begin(), connected.end(), 0) == connected.end();
}

int songOfFile(const QString& name)
{
    const QRegularExpressionMatch match = QRegularExpression("Song (\\d+)\\.").match(name);
    return match.hasMatch() ? match.captured(1).toInt() - 1 : -1;
}

bool hasLastSong(const QString& folder)
{
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (songOfFile(name) == kIcecastSongSeconds.size() - 1)
            return true;
    }
    return false;
}

struct SplitOffsets
{
    double worst = 0.0;
    int splits = 0;
    int undecodable = 0; // files ffmpeg makes no sound of
};

// At each split between two songs' files: the tail of the next song at the
// end of the earlier file (a late split), less the head of the earlier song
// at the start of the later one (an early split).
SplitOffsets measureSplits(const QString& folder)
{
    QVector<int> tones;
    for (int song = 0; song < kIcecastSongSeconds.size(); ++song)
        tones << icecastToneHz(song);
    SplitOffsets offsets;
    int previousSong = -1;
    ToneTrack previous({}, 1, kIcecastRate, tones);
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const int song = songOfFile(name);
        const ToneTrack track = ToneTrack::ofFile(QDir(folder).filePath(name), tones);
        if (track.seconds() == 0.0)
            ++offsets.undecodable;
        if (song > 0 && previousSong == song - 1) {
            const double offset = previous.secondsAfter(song - 1) - track.secondsBefore(song);
            if (std::fabs(offset) > std::fabs(offsets.worst))
                offsets.worst = offset;
            ++offsets.splits;
        }
        previousSong = song;
        previous = track;
    }
    return offsets;
}

// With `titled`, each MP3 title as its song's sound leaves the source, which
// ffmpeg reports as it sends; `titled` counts the titles set.
void startSource(QProcess& source, const IcecastServer& server, const QString& mount, const QStringList& feed,
                 int* titled)
{
    if (titled) {
        QObject::connect(&source, &QProcess::readyReadStandardOutput, [&source, &server, mount, titled] {
            while (source.canReadLine()) {
                const QByteArray line = source.readLine().trimmed();
                const qint64 sentMs = line.startsWith("out_time_us=") ? line.mid(12).toLongLong() / 1000 : -1;
                if (*titled < kIcecastSongSeconds.size() && sentMs >= songStartMs(*titled)
                    && server.setTitle(mount, icecastSongName(*titled)))
                    ++*titled;
            }
        });
    }
    source.start("ffmpeg", feed);
}

// Records the station in each type, into the folder named after the type,
// until the last song has played a while; what failed, if anything.
const char* recordSplitPerSong(const QString& url, const QTemporaryDir& folder, const QList<int>& types)
{
    std::vector<std::unique_ptr<BASS::Stream>> recorders;
    for (int i = 0; i < types.size(); ++i)
        recorders.push_back(std::make_unique<BASS::Stream>());
    if (!connectAllTo(recorders, url))
        return "cannot connect to icecast2";
    for (int i = 0; i < types.size(); ++i) {
        const QString into = folder.filePath(QString::number(types.at(i)));
        if (!QDir(into).mkpath(".") || !recorders.at(size_t(i))->StartRecordingSplit(into, types.at(i)))
            return "cannot record";
    }
    const QString lastFolder = folder.filePath(QString::number(types.last()));
    runEventLoopUntil([&] { return hasLastSong(lastFolder); }, (totalSongSeconds() + 20) * 1000);
    runEventLoopUntil([] { return false; }, kLastSongMs);
    for (auto& recorder : recorders)
        recorder->StopRecording();
    return nullptr;
}

void recordFromIcecast(benchmark::State& state, Feed feed)
{
    if (!IcecastServer::isInstalled() || QStandardPaths::findExecutable("ffmpeg").isEmpty()) {
        state.SkipWithError("icecast2 or ffmpeg is not installed");
        return;
    }
    BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr);
    for (auto _ : state) {
        QTemporaryDir folder;
        const bool mp3 = feed == Feed::Mp3 || feed == Feed::Mp3FineTitles;
        const QString mount = mp3 ? "/station.mp3" : "/station.ogg";
        const QString stream = folder.filePath(mp3 ? "songs.wav" : "chained.ogg");
        const bool made = mp3 ? makeSongsWav(folder.path(), stream) : makeChainedOgg(folder.path(), feed, stream);
        // Apart, as the server's folder is opened to the user it runs as.
        QTemporaryDir serverFolder;
        IcecastServer server;
        if (!made || !server.start(serverFolder.path(), feed == Feed::Mp3FineTitles ? kFineMetadataInterval : 0)) {
            state.SkipWithError("cannot make the songs or start icecast2");
            break;
        }
        QProcess source;
        int titled = 0;
        const QStringList arguments = mp3 ? mp3Feed(stream, server.sourceUrl(mount))
                                          : chainedOggFeed(stream, server.sourceUrl(mount));
        startSource(source, server, mount, arguments, mp3 ? &titled : nullptr);
        runEventLoopUntil([&] { return server.hasMount(mount); }, 10000);
        if (!server.hasMount(mount)) {
            state.SkipWithError("ffmpeg does not reach icecast2");
            break;
        }
        const QList<int> types {kRecordOggVorbis, kRecordFlac};
        const char* const failure = recordSplitPerSong(server.listenUrl(mount).toString(), folder, types);
        if (failure) {
            state.SkipWithError(failure);
            break;
        }
        source.kill();
        source.waitForFinished(5000);
        for (int type : types) {
            const SplitOffsets offsets = measureSplits(folder.filePath(QString::number(type)));
            const std::string format = type == kRecordFlac ? "flac" : "ogg";
            state.counters[format + "_worst_start_s"] = offsets.worst;
            state.counters[format + "_splits"] = offsets.splits;
            state.counters[format + "_undecodable"] = offsets.undecodable;
        }
    }
    BASS::CBass::Free();
}

} // namespace

BENCHMARK_CAPTURE(recordFromIcecast, oggVorbis, Feed::OggVorbis)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordFromIcecast, oggOpus, Feed::OggOpus)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordFromIcecast, oggFlac, Feed::OggFlac)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordFromIcecast, mp3IcyTitles, Feed::Mp3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recordFromIcecast, mp3FineIcyTitles, Feed::Mp3FineTitles)->Iterations(1)->Unit(benchmark::kMillisecond);

VELMORA_BENCHMARK_MAIN()
