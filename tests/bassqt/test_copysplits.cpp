/*
 * Copies a station's bytes into one file per song and checks that the splits fall on frames and
 * lose nothing. Recording starts once the second song's title is up, goes on until three files
 * exist and is then stopped. The files are read back in song order and joined, and the joined
 * bytes must appear as one unbroken stretch of the station's audio.
 */
#include "bassqt/framestart.h"
#include "tests/bassqt/icystation.h"
#include "tests/bassqt/recordingstream.h"
#include "tests/bassqt/streamprobe.h"
#include "tests/support/audioprobe.h"
#include "tests/support/filecontents.h"
#include "tests/support/testmain.h"

using BASS::CBass;
using BASS::FrameStart;
using TestSupport::AudioProbe;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;
using TestSupport::fileContents;

namespace {

// Metadata blocks that fall inside frames, wherever the songs begin.
const int kMetaInt = 1000;
// Seconds at once: the titles arrive ahead of the sound.
const int kBurstBytes = 64 * 1024;

bool startSongStation(IcyTestServer& server, MediaFixtures::Format format, const SongStation& station)
{
    IcyTestServer::Options options;
    options.contentType = format == MediaFixtures::Aac ? "audio/aac" : "audio/mpeg";
    options.metaInt = kMetaInt;
    options.burstBytes = kBurstBytes;
    options.titles = station.titles;
    return server.start(station.audio, options);
}

// The recorded file of a song, by its name without the extension.
QString songFile(const QString& folder, const QString& song)
{
    // Only the last extension is stripped, so a dot within a song name does no harm. An empty
    // result means that no file matched, which the caller checks.
    for (const QString& name : filesIn(folder)) {
        if (QFileInfo(name).completeBaseName() == song)
            return QDir(folder).filePath(name);
    }
    return QString();
}

} // namespace

// A station copied byte for byte into a file per song.
class TestCopySplits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr)); }
    void cleanupTestCase() { CBass::Free(); }

    void eachFileBeginsWithAWholeFrameAndTogetherTheyAreWhatCame_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("type");
        QTest::newRow("MP3") << int(MediaFixtures::Mp3) << 1;
        QTest::newRow("ADTS") << int(MediaFixtures::Aac) << 0;
    }

    void eachFileBeginsWithAWholeFrameAndTogetherTheyAreWhatCame()
    {
        QFETCH(int, format);
        QFETCH(int, type);
        const SongStation station = songStation(MediaFixtures::Format(format), {6, 3, 3, 8});
        IcyTestServer server;
        QVERIFY(startSongStation(server, MediaFixtures::Format(format), station));
        RecordingStream stream;
        EventRecorder events(stream);
        QVERIFY(stream.ConnectURL(server.url().toString(), 0));
        QTRY_COMPARE_WITH_TIMEOUT(stream.GetSong().GetTitle(), QStringLiteral("Song 2"), 30000);
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingSplit(folder.path(), type));
        // No encoder handle: the received bytes are written as they are.
        QCOMPARE(stream.GetRecord().GetEncoder(), HENCODE(0));
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder.path()).size(), 3, 15000);
        // The third file has only just appeared, so it is given some sound before the stop.
        QVERIFY(waitForPlayed(stream, 1.0));
        stream.StopRecording();
        QVERIFY2(stream.Errors().isEmpty(), qPrintable(stream.Errors().join('\n')));
        QTRY_COMPARE_WITH_TIMEOUT(events.Params(BASS::WM_BASS_RECORDING_STOPPED).size(), 1, 30000);

        QByteArray joined;
        // The list counts from 0, so entry 0 is the song that ended before the recording began,
        // and it has no file.
        for (int song = 1; song <= 3; ++song) {
            const QString path = songFile(folder.path(), station.fileNames.at(song));
            QVERIFY2(!path.isEmpty(), qPrintable(filesIn(folder.path()).join(", ")));
            const QByteArray data = fileContents(path);
            joined += data;
            // The first file begins where the recording did, the last ends at the stop.
            if (song == 1)
                continue;
            int settled = -1;
            QVERIFY2(FrameStart::find(data, &settled) == 0, qPrintable(path));
            // Only the middle file is cut at a title on both sides. The last one ends wherever the
            // stop fell, possibly inside a frame, so decoding it could report an error that no
            // split caused.
            const QString errors = song == 2 ? AudioProbe::decodeErrors(path) : QString();
            QVERIFY2(errors.isEmpty(), qPrintable(path + ": " + errors));
        }
        // The audio is laid end to end three times so that a stretch running past its end and on
        // from its start is found too. A byte dropped, repeated or moved at a split would break
        // the match.
        QVERIFY2((station.audio + station.audio + station.audio).contains(joined), "one stretch of what came");
    }
};

VELMORA_TEST_MAIN(TestCopySplits)
#include "test_copysplits.moc"
