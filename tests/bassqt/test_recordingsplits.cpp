#include "tests/bassqt/icystation.h"
#include "tests/bassqt/recordingstream.h"
#include "tests/bassqt/streamprobe.h"
#include "tests/support/filecontents.h"
#include "tests/support/testmain.h"
#include "tests/support/tonetrack.h"

#include "platform/audiolib/channel.h"

#include <QMutex>
#include <QSet>
#include <QThread>

using BASS::CBass;
using TestSupport::AudioProbe;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;
using TestSupport::ToneTrack;
using TestSupport::fileContents;

namespace {

// A metadata block after every 384 audio bytes: at 48 kHz every 128 kbit/s
// MP3 frame has 384 bytes, so the block of a new title comes right where its
// song begins.
const int kSplitMetaInt = 384;
// Four seconds at once: the titles run ahead of the sound by that much.
const int kSplitBurstBytes = 64 * 1024;
// How far a file's start or end may lie from its song's.
const double kSongEdgeSeconds = 0.2;
// How far the files' lengths together may fall short of or exceed the sound
// played while they were made, for each split.
const double kLengthSecondsPerSplit = 0.1;

// Where a station tells a new song's title.
enum TitleSource {
    AtSongStart, // by the server, from the song's first byte
    InTheOggStream, // in the comments of the song's own Ogg stream only
    // Also by the server, as Icecast does: in its next metadata block, a
    // second of sound apart.
    AfterTheSongsStart,
};

// Icecast's interval: a second of 128 kbit/s audio.
const int kIcecastMetaInt = 16000;

bool startSplitStation(IcyTestServer& server, MediaFixtures::Format format, const SongStation& station,
                      TitleSource titles = AtSongStart)
{
    IcyTestServer::Options options;
    options.contentType = format == MediaFixtures::Aac ? "audio/aac"
        : format == MediaFixtures::OggVorbis         ? "application/ogg"
                                                     : "audio/mpeg";
    options.metaInt = kSplitMetaInt;
    options.burstBytes = kSplitBurstBytes;
    options.titles = station.titles;
    options.icyMetadata = titles != InTheOggStream;
    if (titles == AfterTheSongsStart)
        options.metaInt = kIcecastMetaInt;
    return server.start(station.audio, options);
}

// Tells on which threads the splits' encoders were ended and started, and
// on which the sound went through the channel's steps.
class ThreadWatchStream : public RecordingStream
{
public:
    // The sound and the titles pass the layer's threads until the stream
    // is freed: before the notes they write into go.
    ~ThreadWatchStream() override { StreamFree(); }

    static void dsp(HDSP, DWORD, void*, DWORD, void* user)
    {
        auto* stream = static_cast<ThreadWatchStream*>(user);
        QMutexLocker lock(&stream->m_threadsLock);
        stream->m_outputThreads.insert(QThread::currentThread());
    }

    void OnTrackChanged(const BASS::Song& previous) override
    {
        note(QThread::currentThread());
        RecordingStream::OnTrackChanged(previous);
    }

    bool StartEncoder(const QString& commandLine, const QString& path, DWORD flags, int type) override
    {
        note(QThread::currentThread());
        return RecordingStream::StartEncoder(commandLine, path, flags, type);
    }

    QSet<QThread*> outputThreads() const
    {
        QMutexLocker lock(&m_threadsLock);
        return m_outputThreads;
    }
    QList<QThread*> splitThreads() const
    {
        QMutexLocker lock(&m_threadsLock);
        return m_splitThreads;
    }

private:
    void note(QThread* thread)
    {
        QMutexLocker lock(&m_threadsLock);
        m_splitThreads << thread;
    }

    mutable QMutex m_threadsLock;
    QSet<QThread*> m_outputThreads;
    QList<QThread*> m_splitThreads;
};

// Tells the song heard, which a recording's next file is named after.
class HeardSongStream : public RecordingStream
{
public:
    QString heardTitle() { return GetHeardSong().GetTitle(); }
};

} // namespace

// Recordings split at each song of a station whose titles arrive seconds
// ahead of their sound.
class TestRecordingSplits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr)); }
    void cleanupTestCase() { CBass::Free(); }

    void eachSongsFileHoldsItsSongFromStartToEnd_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("extension");
        // The first song outlasts the burst, so its title comes before the
        // stream opens and the second's after.
        QTest::addColumn<QList<int>>("songSeconds");
        // An encoder's files follow the sound; a copy's the received data,
        // which is the second song's by the time the recording starts.
        QTest::addColumn<int>("firstSong");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("titles");
        // The last file's song is long, so that a busy machine stopping late
        // does not reach the next one.
        const QList<int> songs {6, 3, 8, 3};
        QTest::newRow("MP3 station as Ogg Vorbis")
            << int(MediaFixtures::Mp3) << 4 << "ogg" << songs << 0 << 3 << int(AtSongStart);
        QTest::newRow("Ogg station as Ogg Vorbis")
            << int(MediaFixtures::OggVorbis) << 4 << "ogg" << songs << 0 << 3 << int(AtSongStart);
        QTest::newRow("chained Ogg station as Ogg Vorbis")
            << int(MediaFixtures::OggVorbis) << 4 << "ogg" << songs << 0 << 3 << int(InTheOggStream);
        QTest::newRow("chained Ogg station with late server titles as Ogg Vorbis")
            << int(MediaFixtures::OggVorbis) << 4 << "ogg" << songs << 0 << 3 << int(AfterTheSongsStart);
        QTest::newRow("MP3 station as Windows Media")
            << int(MediaFixtures::Mp3) << 2 << "wma" << songs << 0 << 3 << int(AtSongStart);
        QTest::newRow("AAC station as AAC")
            << int(MediaFixtures::Aac) << 8 << "aac" << songs << 0 << 3 << int(AtSongStart);
        QTest::newRow("MP3 station copied")
            << int(MediaFixtures::Mp3) << 1 << "mp3" << QList<int> {6, 3, 3, 8} << 1 << 3 << int(AtSongStart);
        // Two titles and more wait for their sound at once.
        QTest::newRow("MP3 station of short songs as FLAC")
            << int(MediaFixtures::Mp3) << 6 << "flac" << QList<int> {6, 2, 2, 8} << 0 << 4 << int(AtSongStart);
    }

    void eachSongsFileHoldsItsSongFromStartToEnd()
    {
        QFETCH(int, format);
        QFETCH(int, type);
        QFETCH(QString, extension);
        QFETCH(QList<int>, songSeconds);
        QFETCH(int, firstSong);
        QFETCH(int, files);
        QFETCH(int, titles);
        const bool chainedOgg = titles != AtSongStart;
        QTemporaryDir songFolder;
        const SongStation station = chainedOgg ? chainedOggStation(songSeconds, songFolder.path())
                                               : songStation(MediaFixtures::Format(format), songSeconds);
        IcyTestServer server;
        QVERIFY(startSplitStation(server, MediaFixtures::Format(format), station, TitleSource(titles)));
        RecordingStream stream;
        EventRecorder events(stream);
        QVERIFY(stream.ConnectURL(server.url().toString(), 0));
        // The second song's title comes seconds before its sound; in the
        // Ogg stream itself, only once it is decoded.
        QTRY_COMPARE(stream.GetSong().GetTitle(), chainedOgg ? QStringLiteral("Song 1") : QStringLiteral("Song 2"));
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingSplit(folder.path(), type));
        // Read once the encoder takes the sound, and before the stop, which
        // ends its input at once but takes a while to finish.
        const double startSeconds = playedUpTo(stream);
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder.path()).size(), files, 30000);
        QVERIFY(waitForPlayed(stream, 1.5)); // the last file's song at least this long
        const double playedSeconds = playedUpTo(stream) - startSeconds;
        stream.StopRecording();
        QVERIFY2(stream.Errors().isEmpty(), qPrintable(stream.Errors().join('\n')));
        QTRY_COMPARE(events.Params(BASS::WM_BASS_RECORDING_STOPPED).size(), 1);

        QStringList names;
        QStringList paths;
        for (int song = firstSong; song < firstSong + files; ++song) {
            names << station.fileNames.at(song) + "." + extension;
            paths << folder.filePath(names.last());
        }
        QStringList sortedNames = names;
        sortedNames.sort();
        const QStringList made = filesIn(folder.path());
        QVERIFY2(made == sortedNames, qPrintable(made.join(", ")));

        double recordedSeconds = 0.0;
        for (int i = 0; i < paths.size(); ++i) {
            const int song = firstSong + i;
            const ToneTrack track = ToneTrack::ofFile(paths.at(i), station.tonesHz);
            const QString& name = names.at(i);
            QVERIFY2(track.seconds() >= 1.0, qPrintable(name));
            // The first file begins where the recording began, the last ends with it.
            if (i > 0)
                QVERIFY2(track.secondsBefore(song) <= kSongEdgeSeconds,
                         qPrintable(QString("%1 begins %2 s before its song").arg(name).arg(track.secondsBefore(song))));
            if (i < paths.size() - 1)
                QVERIFY2(track.secondsAfter(song) <= kSongEdgeSeconds,
                         qPrintable(QString("%1 ends %2 s after its song").arg(name).arg(track.secondsAfter(song))));
            recordedSeconds += AudioProbe::measure(paths.at(i)).seconds();
        }
        if (type == 1) {
            QByteArray copied;
            for (const QString& path : paths)
                copied += fileContents(path);
            QVERIFY2((station.audio + station.audio).contains(copied), "one stretch of what the station sends");
        } else {
            QVERIFY2(qAbs(recordedSeconds - playedSeconds) <= kLengthSecondsPerSplit * (paths.size() - 1),
                     qPrintable(QString("%1 s in the files, %2 s played").arg(recordedSeconds).arg(playedSeconds)));
        }
    }

    // The title comes seconds before its sound; the song heard changes, and
    // a recording started then names its file after the new song, only
    // once the sound is reached.
    void theSongHeardChangesWhenItsSoundIsReached()
    {
        const QList<int> songSeconds {6, 3, 8, 3};
        const SongStation station = songStation(MediaFixtures::Mp3, songSeconds);
        IcyTestServer server;
        QVERIFY(startSplitStation(server, MediaFixtures::Mp3, station));
        HeardSongStream stream;
        QVERIFY(stream.ConnectURL(server.url().toString(), 0));
        QTRY_COMPARE(stream.GetSong().GetTitle(), QStringLiteral("Song 2"));
        QCOMPARE(stream.heardTitle(), QStringLiteral("Song 1"));
        QTRY_COMPARE_WITH_TIMEOUT(stream.heardTitle(), QStringLiteral("Song 2"), 15000);
        QVERIFY2(playedUpTo(stream) >= songSeconds.first() - kSongEdgeSeconds,
                 qPrintable(QString("heard at %1 s").arg(playedUpTo(stream))));

        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingSplit(folder.path(), 4));
        QTRY_VERIFY_WITH_TIMEOUT(!filesIn(folder.path()).isEmpty(), 15000);
        stream.StopRecording();
        QVERIFY2(stream.Errors().isEmpty(), qPrintable(stream.Errors().join('\n')));
        QCOMPARE(filesIn(folder.path()).first(), station.fileNames.at(1) + ".ogg");
    }

    void theOutputThreadWaitsForNoEncoderAtASplit_data()
    {
        QTest::addColumn<int>("type");
        // Each split's end of the old file, and for an encoder program the
        // first start and each split's start of the next.
        QTest::addColumn<int>("splitSteps");
        QTest::newRow("encoder program") << 6 << 7;
        QTest::newRow("Windows Media") << 2 << 3;
    }

    // The output thread only marks where a split goes: no encoder is
    // waited for, closed or started on it, so the sound never stalls for one.
    void theOutputThreadWaitsForNoEncoderAtASplit()
    {
        QFETCH(int, type);
        QFETCH(int, splitSteps);
        const SongStation station = songStation(MediaFixtures::Mp3, {6, 2, 2, 8});
        IcyTestServer server;
        QVERIFY(startSplitStation(server, MediaFixtures::Mp3, station));
        ThreadWatchStream stream;
        QVERIFY(stream.ConnectURL(server.url().toString(), 0));
        QVERIFY(stream.ChannelSetDSP(&ThreadWatchStream::dsp, &stream, 0));
        QTRY_COMPARE(stream.GetSong().GetTitle(), QStringLiteral("Song 2"));
        QTemporaryDir folder;
        AudioLib::Channel::mixTimeSyncTimes().reset();
        QVERIFY(stream.StartRecordingSplit(folder.path(), type));
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder.path()).size(), 4, 15000);
        stream.StopRecording();
        QVERIFY2(stream.Errors().isEmpty(), qPrintable(stream.Errors().join('\n')));

        const QSet<QThread*> output = stream.outputThreads();
        QVERIFY(!output.isEmpty());
        const QList<QThread*> splits = stream.splitThreads();
        QCOMPARE(splits.size(), splitSteps);
        for (QThread* thread : splits)
            QVERIFY(!output.contains(thread));
        const AudioLib::CallbackTimes& syncs = AudioLib::Channel::mixTimeSyncTimes();
        QVERIFY(syncs.longestWall().count() > 0);
        QVERIFY(syncs.longestCpu().count() > 0);
        qInfo("longest mix-time sync: %.3f ms, %.3f ms of CPU", syncs.longestWall().count() / 1e6,
              syncs.longestCpu().count() / 1e6);
    }
};

VELMORA_TEST_MAIN(TestRecordingSplits)
#include "test_recordingsplits.moc"
