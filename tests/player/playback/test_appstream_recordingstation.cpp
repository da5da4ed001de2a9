/*
 * Records from a local Icy server that serves a row of short songs, and checks the files, side
 * file entries and tag jobs an AppStream leaves behind. Most tests follow one path: connect, wait
 * for the first title, start recording, wait until the file name or the side file shows the wanted
 * song, then stop. The finished files are then decoded and measured against the known song
 * lengths. Tag jobs are read from a CompanionServer standing in for the tag writer. Since the
 * recording starts and stops inside a song, just the songs in between are whole.
 */
#include "player/playback/appstream.h"
#include "player/playback/recmetadatabin.h"
#include "player/storage/appsettings.h"
#include "tests/bassqt/icystation.h"
#include "tests/bassqt/playedsound.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/audioprobe.h"
#include "tests/support/companionserver.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

using namespace StreamTesting;

using TestSupport::AudioMeasure;
using TestSupport::AudioProbe;
using TestSupport::CompanionServer;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

// The recording type for which the split tests expect .flac files; type 1 gives .mp3 files there.
const int kFlac = 6;

// Serves the station's audio together with its titles. The content type has to fit the fixture,
// audio/aac for Aac and audio/mpeg for Mp3. The result is that of the server's start, so a caller
// must check it before using the address.
bool startSongStation(IcyTestServer& server, const SongStation& station, const QByteArray& contentType)
{
    IcyTestServer::Options options;
    options.contentType = contentType;
    options.titles = station.titles;
    options.burstBytes = 16000;
    return server.start(station.audio, options);
}

// The once-a-second tick the main window gives its streams.
class Ticker
{
public:
    // The timer fires while the event loop runs, so ticks come during the QTRY and qWait waits and
    // not during a blocking call. Declare the Ticker after its stream: it is then destroyed first
    // and no tick reaches a dead stream.
    explicit Ticker(AppStream& stream)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &stream, &AppStream::connectionTick);
        m_timer.start(1000);
    }

private:
    QTimer m_timer;
};

// Reads the side file afresh on each call, so that a QTRY loop can poll it while the recording
// still runs.
QList<RecMetaDataBin::MetadataPtr> sideFileEntries(const QString& recording)
{
    QList<RecMetaDataBin::MetadataPtr> entries;
    RecMetaDataBin().readEntries(recording, entries);
    return entries;
}

// Tells on which threads the sound went through the channel and on which
// the recording was told of each song's end.
class SongEndThreadStream : public AppStream
{
public:
    // Static because BASS takes a plain function pointer; the stream comes back through the user
    // pointer. The sound data is left untouched. A set is enough here, as the callback runs for
    // each block of sound and mostly on a thread already noted.
    static void noteOutputThread(HDSP, DWORD, void*, DWORD, void* user)
    {
        auto* stream = static_cast<SongEndThreadStream*>(user);
        QMutexLocker lock(&stream->m_threadsLock);
        stream->m_outputThreads.insert(QThread::currentThread());
    }

    // Notes the thread before the base class does its work. The inner block releases the lock
    // first: held across the base call, it would make the output thread wait in noteOutputThread.
    // The list keeps repeats, so its size is the number of calls.
    void OnTrackChanged(const BASS::Song& ended) override
    {
        {
            QMutexLocker lock(&m_threadsLock);
            m_songEndThreads << QThread::currentThread();
        }
        AppStream::OnTrackChanged(ended);
    }

    // Hands out a copy made under the lock, since the callback may add to the set while the test
    // reads it.
    QSet<QThread*> outputThreads() const
    {
        QMutexLocker lock(&m_threadsLock);
        return m_outputThreads;
    }
    QList<QThread*> songEndThreads() const
    {
        QMutexLocker lock(&m_threadsLock);
        return m_songEndThreads;
    }

private:
    // Mutable so that the const getters can lock it; it guards both containers below.
    mutable QMutex m_threadsLock;
    QSet<QThread*> m_outputThreads;
    QList<QThread*> m_songEndThreads;
};

} // namespace

class TestAppStreamRecordingStation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(openAudioLibrary()); }
    void cleanupTestCase() { BASS::CBass::Free(); }
    // Qt Test runs this before each test and each data row, so both settings start out the same
    // each time. The tests that wait for tag jobs need the saving of tags switched on.
    void init()
    {
        AppSettings::instance().SetSaveAudioTags(true);
        AppSettings::instance().SetCleanUpSmallRecordingsSecs(20);
    }

    // AAC keeps song files from 51,200 bytes, which each of these passes.
    void eachTitleChangeFinishesOneSongFileAndStartsTheNext()
    {
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        // The recording begins inside the first song and stops inside the fourth, so songs two and
        // three are whole. The last one lasts 30 seconds to leave time for the stop to fall within
        // it.
        const SongStation station = songStation(MediaFixtures::Aac, {6, 6, 6, 30});
        IcyTestServer server;
        QVERIFY(startSongStation(server, station, "audio/aac"));
        AppStream stream;
        Ticker ticker(stream);
        QVERIFY(stream.ConnectURL(server.url().toString(), 0));
        // The recording must start while the first song is known, or the first file would not
        // carry its name.
        QTRY_COMPARE_WITH_TIMEOUT(stream.GetSong().GetTitle(), QStringLiteral("Song 1"), 30000);
        QTemporaryDir folder;
        QElapsedTimer recording;
        recording.start();
        QVERIFY(stream.StartRecordingSplit(folder.path(), kFlac));
        // The fourth singer in the file name means that three title changes have each opened a new
        // file.
        QTRY_VERIFY_WITH_TIMEOUT(stream.GetOutputFileName().startsWith(QStringLiteral("Singer Four")), 30000);
        QVERIFY(waitForPlayed(stream, 1.0));
        stream.StopRecording();
        const double recordedSeconds = recording.elapsed() / 1000.0;

        QStringList expected;
        for (const QString& name : station.fileNames)
            expected << name + QStringLiteral(".flac");
        // The folder listing is compared with sorted names, while expected keeps the song order
        // that the index checks below rely on.
        QStringList byName = expected;
        byName.sort();
        QCOMPARE(filesIn(folder.path()), byName);
        double total = 0;
        for (int i = 0; i < expected.size(); ++i) {
            const QString path = folder.filePath(expected.at(i));
            QCOMPARE(AudioProbe::decodeErrors(path), QString());
            const AudioMeasure part = AudioProbe::measure(path);
            QVERIFY2(part.valid, qPrintable(path));
            // The first file lacks the start of its song and the last one its end, so their
            // lengths can't be foretold.
            if (i == 1 || i == 2)
                QVERIFY2(qAbs(part.seconds() - 6.0) < 1.0, qPrintable(QString::number(part.seconds())));
            total += part.seconds();
        }
        // Allows one second per file, four in all: with 20 seconds recorded, the files must add up
        // to more than 16 and less than 24. Sound lost or written twice at the splits would show
        // here.
        QVERIFY2(qAbs(total - recordedSeconds) < expected.size(),
                 qPrintable(QStringLiteral("%1 s in files, %2 s recorded").arg(total).arg(recordedSeconds)));

        // Every song, the last one ending with the user's stop.
        QTRY_COMPARE_WITH_TIMEOUT(tagJobs(tagWriter).size(), 4, 8000);
        // The jobs have to come in the order the songs ended. Artist and title joined by " - "
        // give the file name without its ending.
        for (int i = 0; i < 4; ++i) {
            const QVariantMap job = tagJobs(tagWriter).at(i);
            QCOMPARE(job.value("Artist").toString() + " - " + job.value("SongTitle").toString(),
                     station.fileNames.at(i));
            QCOMPARE(job.value("File").toString(), folder.filePath(expected.at(i)));
        }
    }

    void stopAfterSongTagsTheFinishedFileAndOpensNoOther()
    {
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        const SongStation station = songStation(MediaFixtures::Aac, {5, 30});
        IcyTestServer server;
        QVERIFY(startSongStation(server, station, "audio/aac"));
        AppStream stream;
        Ticker ticker(stream);
        QSignalSpy stopRequests(&stream, &AppStream::signal_StopRecording);
        // The stream just asks for the stop, so the test has to answer in the window's place.
        QObject::connect(&stream, &AppStream::signal_StopRecording, &stream, &AppStream::StopRecording);
        QVERIFY(stream.ConnectURL(server.url().toString(), 0));
        QTRY_COMPARE_WITH_TIMEOUT(stream.GetSong().GetTitle(), QStringLiteral("Song 1"), 30000);
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingSplit(folder.path(), kFlac));
        stream.setStopRecordingAfterSong(true);
        QTRY_COMPARE_WITH_TIMEOUT(stopRequests.count(), 1, 15000);
        // The window's stop clears the request.
        QTRY_VERIFY_WITH_TIMEOUT(!stream.isStopAfterSong(), 30000);
        QVERIFY(!stream.IsRecording());
        QCOMPARE(stopRequests.first().first().value<AppStream*>(), &stream);
        // The second song was already due when the stop came, yet no file of its own may appear.
        QCOMPARE(filesIn(folder.path()), QStringList {"Singer One - Song 1.flac"});
        QTRY_COMPARE_WITH_TIMEOUT(tagJobs(tagWriter).size(), 1, 8000);
        QCOMPARE(tagJobs(tagWriter).first().value("File").toString(), folder.filePath("Singer One - Song 1.flac"));
        // The file ends with its song, before the window's stop came.
        const double seconds = AudioProbe::measure(folder.filePath("Singer One - Song 1.flac")).seconds();
        // An upper bound alone, since the recording began some way into the 5 second song and may
        // be shorter.
        QVERIFY2(seconds <= 5.5, qPrintable(QString::number(seconds)));
    }

    // Copied from an MP3 station, whose song files are kept from 512,000
    // bytes (32 s) on: a shorter song recorded whole is kept all the same.
    void aShortSongRecordedWholeIsKeptAndTheCutOffPiecesAreNot()
    {
        MainWindowEvents main;
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        // The first song is joined late and the third is cut by the stop, so the 6 second song is
        // the one recorded whole.
        const SongStation station = songStation(MediaFixtures::Mp3, {4, 6, 30});
        IcyTestServer server;
        QVERIFY(startSongStation(server, station, "audio/mpeg"));
        AppStream stream;
        Ticker ticker(stream);
        QVERIFY(stream.ConnectURL(server.url().toString(), 0));
        QTRY_COMPARE_WITH_TIMEOUT(stream.GetSong().GetTitle(), QStringLiteral("Song 1"), 30000);
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingSplit(folder.path(), 1));
        QTRY_VERIFY_WITH_TIMEOUT(stream.GetOutputFileName().startsWith(QStringLiteral("Singer Three")), 20000);
        // Gives the third piece some sound, so that its removal is put to the test.
        QVERIFY(waitForPlayed(stream, 1.0));
        stream.StopRecording();
        const QString whole = folder.filePath(station.fileNames.at(1) + QStringLiteral(".mp3"));
        // A queued tag job goes out on a tick and may take some seconds, which is why this test
        // needs its Ticker.
        QTRY_COMPARE_WITH_TIMEOUT(tagJobs(tagWriter).size(), 1, 8000);
        QCOMPARE(tagJobs(tagWriter).first().value("File").toString(), whole);
        QCOMPARE(filesIn(folder.path()), QStringList {QFileInfo(whole).fileName()});
        // Shows that the size limit was really undercut: 512,000 bytes for 32 seconds make 16,000
        // a second, so 6 seconds are about 96,000 bytes.
        QVERIFY(QFileInfo(whole).size() < 512000);
    }

    void aContinuousRecordingIndexesItsSongsInItsSideFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("encoder program") << kFlac;
        QTest::newRow("Windows Media, fed on the output thread") << 2;
    }

    // Stopped in the third song, which ends with the stop. Each song's end
    // is told off the output thread, one after the other on one thread, as
    // a split's is: the sound never waits for the side file's entry.
    void aContinuousRecordingIndexesItsSongsInItsSideFile()
    {
        QFETCH(int, type);
        const SongStation station = songStation(MediaFixtures::Mp3, {5, 5, 30});
        IcyTestServer server;
        QVERIFY(startSongStation(server, station, "audio/mpeg"));
        // No Ticker runs in this test, so the side file's entries must come without any ticks.
        SongEndThreadStream stream;
        QVERIFY(stream.ConnectURL(server.url().toString(), 0));
        // The channel exists once ConnectURL has succeeded, so the callback is set after it. The
        // user pointer must be a SongEndThreadStream, as the callback casts it back to that type.
        QVERIFY(stream.ChannelSetDSP(&SongEndThreadStream::noteOutputThread, &stream, 0));
        QTRY_COMPARE_WITH_TIMEOUT(stream.GetSong().GetTitle(), QStringLiteral("Song 1"), 30000);
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingContinuous(folder.path(), type));
        const QString recording = stream.GetOutputFilePath();
        // Two entries mean that two songs have ended; the third gets its entry with the stop.
        QTRY_COMPARE_WITH_TIMEOUT(sideFileEntries(recording).size(), 2, 30000);
        QVERIFY(waitForPlayed(stream, 2.5));
        stream.StopRecording();

        QTRY_COMPARE_WITH_TIMEOUT(sideFileEntries(recording).size(), 3, 30000);
        // The recording itself and its side file: the title changes must not split a continuous
        // recording.
        QCOMPARE(filesIn(folder.path()).size(), 2);
        const QList<RecMetaDataBin::MetadataPtr> entries = sideFileEntries(recording);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(entries.at(i)->songText, station.fileNames.at(i));
        // Entries must follow each other without gap or overlap, give or take a second: one that
        // starts at 0 and lasts 4 must be followed by one starting at 3 to 5.
        for (int i = 1; i < 3; ++i) {
            const RecMetaDataBin::Metadata& before = *entries.at(i - 1);
            QVERIFY2(qAbs(entries.at(i)->start - (before.start + before.duration)) <= 1,
                     qPrintable(QStringLiteral("entry %1 starts at %2").arg(i).arg(entries.at(i)->start)));
        }
        QVERIFY2(qAbs(entries.at(1)->duration - 5) <= 1, qPrintable(QString::number(entries.at(1)->duration)));
        QVERIFY2(qAbs(entries.at(2)->duration - 2.5) <= 1, qPrintable(QString::number(entries.at(2)->duration)));

        const QList<QThread*> songEnds = stream.songEndThreads();
        // Two calls for three entries: the song ended by the stop is not told through
        // OnTrackChanged.
        QCOMPARE(songEnds.size(), 2);
        QCOMPARE(songEnds.at(1), songEnds.at(0));
        QVERIFY(songEnds.at(0) != QCoreApplication::instance()->thread());
        // Without this check an empty set would let the next one pass although the callback had
        // never run.
        QVERIFY(!stream.outputThreads().isEmpty());
        QVERIFY(!stream.outputThreads().contains(songEnds.at(0)));
    }

    void aTimedSplitStartsANewFileEachTimeTheRecordedSecondsAreReached()
    {
        // A single song, so that no title change can be the cause of a new file.
        const SongStation station = songStation(MediaFixtures::Mp3, {30});
        IcyTestServer server;
        QVERIFY(startSongStation(server, station, "audio/mpeg"));
        AppStream stream;
        Ticker ticker(stream);
        QVERIFY(stream.ConnectURL(server.url().toString(), 0));
        QTemporaryDir folder;
        stream.setTimedSplit(2);
        QVERIFY(stream.StartRecordingContinuous(folder.path(), 1));
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder.path()).size(), 3, 15000);
        // Zero ends the splitting. The 3.5 seconds that follow would have brought at least one
        // more file at 2 seconds each; instead they all go into the third file, which had just
        // been opened.
        stream.setTimedSplit(0);
        QTest::qWait(3500);
        stream.StopRecording();
        const QStringList files = filesIn(folder.path());
        QCOMPARE(files.size(), 3);
        for (const QString& name : files)
            QVERIFY2(AudioProbe::measure(folder.filePath(name)).seconds() >= 1.5, qPrintable(name));
    }
};

VELMORA_TEST_MAIN(TestAppStreamRecordingStation)
#include "test_appstream_recordingstation.moc"
