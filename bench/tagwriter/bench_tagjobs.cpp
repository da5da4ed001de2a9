// Tag jobs of split recordings: 4 MB MP3 files with a 600 x 600 cover and
// 3 KB of lyrics.
// - BM_CopyTagCheckRename: one song written by the engine (copy, tags,
//   read back, rename). Goal: median under 50 ms.
// - BM_HundredJobsThroughLumaset: 100 jobs sent at once to the real
//   program, one round per iteration; latency from a job's sending to its
//   file's replacement, and the program's memory after each round. Goals:
//   each within 3 s of its job; memory after three rounds within 3 MB of
//   the first.
// - BM_IdleJobThroughLumaset: one job to the waiting program, from its
//   sending to its file's replacement. Goal: within 2.5 s.
// - BM_GuiStallOfHundredJobs: the window taking and writing 100 jobs in this
//   process. Goal: longest stall of its GUI thread under 20 ms.
#include "bench/support/widgetbenchmarkmain.h"
#include "qtextlib/ipcsocket.h"
#include "tagwriter/cmediatags.h"
#include "tagwriter/mainwindow.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/mediafixtures.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using TestSupport::MediaFixtures;

namespace {

const int kJobs = 100;
// 4 MB at 128 kbit/s.
const int kSongSeconds = 250;

QString song4MB()
{
    TestSupport::ToneSignal signal;
    signal.seconds = kSongSeconds;
    return MediaFixtures::path(MediaFixtures::Mp3, signal);
}

QString lyrics3KB()
{
    QString text;
    while (text.size() < 3000)
        text += QStringLiteral("a line of the song<br>");
    return text;
}

QString writeCover(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("cover.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(MediaFixtures::png(QSize(600, 600))) < 0)
        return QString();
    return path;
}

QStringList copies(const QTemporaryDir& folder, int count)
{
    const QString source = song4MB();
    QStringList files;
    for (int i = 0; i < count && !source.isEmpty(); ++i) {
        const QString target = folder.filePath(QStringLiteral("song%1.mp3").arg(i));
        if (!QFile::copy(source, target))
            return {};
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        files.append(target);
    }
    return files;
}

QString jobText(const QString& file, const QString& cover, int number)
{
    const QJsonObject job{{"Artist", "Bench"}, {"SongTitle", QString::number(number)}, {"Album", "Album"},
                          {"Comment", "Station"}, {"Lyrics", lyrics3KB()}, {"CoverArt", cover}, {"File", file}};
    return QString::fromUtf8(QJsonDocument(job).toJson(QJsonDocument::Compact));
}

bool send(const QString& message)
{
    return QT_EXT::IPCSocket::writeToServer(message, QStringLiteral("Lumaset"), 2000);
}

qint64 residentKB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Until every file was replaced after `since` (ms since the epoch).
bool waitForReplaced(const QStringList& files, qint64 since, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (const QString& file : files) {
        while (QFileInfo(file).lastModified().toMSecsSinceEpoch() < since) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QTest::qWait(20);
        }
    }
    return true;
}

void BM_CopyTagCheckRename(benchmark::State& state)
{
    QTemporaryDir folder;
    const QStringList files = copies(folder, 1);
    const QString cover = writeCover(folder);
    if (files.isEmpty() || cover.isEmpty()) {
        state.SkipWithError("the song could not be made");
        return;
    }
    BASS::Song song;
    song.SetFile(files.first());
    song.SetArtist(QStringLiteral("Bench"));
    song.SetTitle(QStringLiteral("Song"));
    song.SetLyrics(lyrics3KB());
    song.SetCoverArt(cover);
    CMediaTags tags;
    for (auto _ : state) {
        if (!tags.DoSaveTags(&song))
            state.SkipWithError("the song was not written");
    }
    state.counters["fileKB"] = QFileInfo(files.first()).size() / 1024.0;
}
BENCHMARK(BM_CopyTagCheckRename)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);

// The program started hidden; false when it does not listen in time.
bool startLumaset(QProcess& lumaset)
{
    lumaset.start(QStringLiteral(LUMASET_PROGRAM), {QStringLiteral("/visible=hide")});
    QElapsedTimer clock;
    clock.start();
    while (!send(QString()) && clock.elapsed() < 10000)
        QTest::qWait(50);
    return lumaset.state() == QProcess::Running;
}

void stopLumaset(QProcess& lumaset)
{
    send(QStringLiteral("1|"));
    lumaset.waitForFinished();
}

void BM_IdleJobThroughLumaset(benchmark::State& state)
{
    QTemporaryDir folder;
    const QStringList files = copies(folder, 1);
    const QString cover = writeCover(folder);
    QProcess lumaset;
    if (files.isEmpty() || cover.isEmpty() || !startLumaset(lumaset)) {
        state.SkipWithError("the song or the program could not be made ready");
        return;
    }
    qint64 worstMs = 0;
    for (auto _ : state) {
        const qint64 sent = QDateTime::currentMSecsSinceEpoch();
        send(QStringLiteral("4|") + jobText(files.first(), cover, 0));
        if (!waitForReplaced(files, sent, 10000)) {
            state.SkipWithError("the job was not written");
            break;
        }
        worstMs = std::max(worstMs, QFileInfo(files.first()).lastModified().toMSecsSinceEpoch() - sent);
    }
    stopLumaset(lumaset);
    state.counters["worstJobMs"] = double(worstMs);
}
BENCHMARK(BM_IdleJobThroughLumaset)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_HundredJobsThroughLumaset(benchmark::State& state)
{
    QTemporaryDir folder;
    const QStringList files = copies(folder, kJobs);
    const QString cover = writeCover(folder);
    QProcess lumaset;
    if (files.isEmpty() || cover.isEmpty() || !startLumaset(lumaset)) {
        state.SkipWithError("the songs or the program could not be made ready");
        return;
    }
    qint64 worstMs = 0;
    qint64 firstRoundKB = 0;
    qint64 lastRoundKB = 0;
    for (auto _ : state) {
        QList<qint64> sent;
        for (int i = 0; i < files.size(); ++i) {
            sent.append(QDateTime::currentMSecsSinceEpoch());
            send(QStringLiteral("4|") + jobText(files.at(i), cover, i));
        }
        if (!waitForReplaced(files, sent.first(), 120000)) {
            state.SkipWithError("not every job was written");
            break;
        }
        for (int i = 0; i < files.size(); ++i)
            worstMs = std::max(worstMs, QFileInfo(files.at(i)).lastModified().toMSecsSinceEpoch() - sent.at(i));
        lastRoundKB = residentKB(lumaset.processId());
        if (!firstRoundKB)
            firstRoundKB = lastRoundKB;
    }
    stopLumaset(lumaset);
    state.counters["worstJobMs"] = double(worstMs);
    state.counters["rssFirstKB"] = double(firstRoundKB);
    state.counters["rssGrowthKB"] = double(lastRoundKB - firstRoundKB);
}
BENCHMARK(BM_HundredJobsThroughLumaset)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GuiStallOfHundredJobs(benchmark::State& state)
{
    QTemporaryDir folder;
    const QStringList files = copies(folder, kJobs);
    const QString cover = writeCover(folder);
    if (files.isEmpty() || cover.isEmpty()) {
        state.SkipWithError("the songs could not be made");
        return;
    }
    qint64 longestMs = 0;
    for (auto _ : state) {
        MainWindow window(folder.filePath(QStringLiteral("data/tagjobs.json")));
        TestSupport::GuiStallProbe probe;
        probe.start();
        const qint64 since = QDateTime::currentMSecsSinceEpoch();
        // Each job comes as its own event, as messages from the socket do.
        for (int i = 0; i < files.size(); ++i) {
            QMetaObject::invokeMethod(&window, "slot_commandReceived", Qt::QueuedConnection, Q_ARG(uint, 4),
                                      Q_ARG(QString, jobText(files.at(i), cover, i)));
        }
        if (!waitForReplaced(files, since, 120000))
            state.SkipWithError("not every job was written");
        probe.stop();
        longestMs = std::max(longestMs, probe.longestStallMs());
    }
    state.counters["longestStallMs"] = double(longestMs);
}
BENCHMARK(BM_GuiStallOfHundredJobs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

// Pictures need the GUI application.
VELMORA_WIDGET_BENCHMARK_MAIN()
