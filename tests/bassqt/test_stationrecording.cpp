/*
 * Records a local test station through a RecordingStream and checks what ends up on disk: whether
 * the file is a plain copy or an encoder's output, how it is named, when it ends, and which errors
 * and stop events come with it. A test starts a server, connects a stream and records into a
 * temporary folder, then stops the recording, cuts the server off or breaks the encoder. The tests
 * share only the initialised library; server, stream and folder are built anew in each. Waits
 * follow playback or poll for a state, because data and events keep arriving while the test runs.
 */
#include "tests/bassqt/connectedstation.h"
#include "tests/bassqt/encoderfolder.h"
#include "tests/bassqt/icystation.h"
#include "tests/bassqt/recordingstream.h"
#include "tests/bassqt/streamprobe.h"
#include "tests/support/filecontents.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QElapsedTimer>

using BASS::CBass;
using TestSupport::AudioMeasure;
using TestSupport::AudioProbe;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;
using TestSupport::fileContents;

namespace {

// 320 kbit/s at 32 kHz, with padding.
const int kLongestMp3Frame = 1441;

} // namespace

// The number given to the StartRecording calls picks the format: 1 is MP3, 2 WMA, 4 Ogg Vorbis and
// 6 FLAC. With 1 on an MP3 station no encoder runs and the received bytes are copied; the same 1
// on an Ogg station needs lame. Tests choose station and number together to get one path or the
// other.
class TestStationRecording : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the tests and cleanupTestCase once after them, so the library
    // is freed when the streams local to the tests are already gone.
    void initTestCase() { QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr)); }
    void cleanupTestCase() { CBass::Free(); }

    void anMp3StationRecordedAsMp3IsItsOwnDataByteForByte()
    {
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3));
        RecordingStream stream;
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingContinuous(folder.path(), 1));
        QVERIFY(stream.IsRecording());
        // A zero encoder handle and an empty command line show that the copying path was taken; a
        // re-encoded MP3 could not match the station's bytes below.
        QCOMPARE(stream.GetRecord().GetEncoder(), HENCODE(0));
        QVERIFY(stream.EncoderCommandLine().isEmpty());
        QVERIFY(waitForPlayed(stream, 2.0));
        stream.StopRecording();
        QVERIFY(stream.Errors().isEmpty());

        const QByteArray recorded = fileContents(stream.GetOutputFilePath());
        // At 128 kbit/s a second of audio is 16000 bytes, so two seconds played must leave more
        // than one second in the file. The lower bound also keeps the search below from passing on
        // an empty file, which any data contains.
        QVERIFY(recorded.size() > 16000);
        // What arrives after the stop is counted for a later recording.
        QVERIFY(quint64(recorded.size()) <= stream.GetRecordedBytes());
        // The audio is doubled because a recording may run over its end and into its beginning
        // again. A stretch starting anywhere in the first copy is found as long as it is no longer
        // than the audio itself.
        const QByteArray audio = MediaFixtures::contents(MediaFixtures::Mp3, stationSignal());
        QVERIFY2((audio + audio).contains(recorded), "a stretch of what the station sends");
        QVERIFY(stream.GetOutputFileName().endsWith(".mp3"));
    }

    void eachTitleStartsAFileNamedAfterTheSong()
    {
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3, "First Artist - Opening Song"));
        RecordingStream stream;
        EventRecorder events(stream);
        QVERIFY(connectStarted(stream, server.url().toString()));
        // The first file takes its name from the song known when the recording starts, so the
        // title has to be there before StartRecordingSplit.
        QTRY_COMPARE(stream.GetSong().GetTitle(), QStringLiteral("Opening Song"));
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingSplit(folder.path(), 4));
        QCOMPARE(stream.GetOutputFileName(), QStringLiteral("First Artist - Opening Song.ogg"));
        QVERIFY(waitForPlayed(stream, 1.5));
        server.setTitle("AC/DC - Back In Black");
        // The slash in the title cannot stand in a file name and becomes a dash. The long timeout
        // leaves room for the new title to travel through the buffered stream before the file
        // changes.
        QTRY_COMPARE_WITH_TIMEOUT(stream.GetOutputFileName(), QStringLiteral("AC-DC - Back In Black.ogg"),
                                  10000);
        QVERIFY(waitForPlayed(stream, 1.5));
        stream.StopRecording();
        QCOMPARE(filesIn(folder.path()),
                 QStringList({"AC-DC - Back In Black.ogg", "First Artist - Opening Song.ogg"}));
        for (const QString& name : filesIn(folder.path())) {
            // About 1.5 seconds were played for each song, so a full second in each file shows
            // that the split closed the first one properly and that the second received sound of
            // its own.
            const AudioMeasure part = AudioProbe::measure(folder.filePath(name));
            QVERIFY2(part.valid && part.codec == "vorbis" && part.seconds() >= 1.0, qPrintable(name));
        }
        // The split is no stop: one stop event, at the end.
        QTRY_COMPARE_WITH_TIMEOUT(events.Params(BASS::WM_BASS_RECORDING_STOPPED).size(), 1, 30000);
        QVERIFY(stream.Errors().isEmpty());
    }

    // The counterpart of the split: a continuous recording is named after the radio instead of the
    // song, and a new title must leave both the file and its name alone.
    void oneFileKeepsRecordingAcrossTitles()
    {
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3, "First Artist - Opening Song"));
        RecordingStream stream;
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingContinuous(folder.path(), 1));
        const QString name = stream.GetOutputFileName();
        QVERIFY2(name.startsWith("Velmora Test Radio - ") && name.endsWith(".mp3"), qPrintable(name));
        server.setTitle("Second Artist - Another Song");
        QTRY_COMPARE_WITH_TIMEOUT(stream.GetSong().GetTitle(), QStringLiteral("Another Song"), 10000);
        // The stream knows the new title by now. The extra half second gives a wrongly started
        // second file time to appear in the folder before it is listed.
        QTest::qWait(500);
        stream.StopRecording();
        QCOMPARE(filesIn(folder.path()), QStringList {name});
    }

    void aSecondRecordingOfTheSameNameIsNumbered()
    {
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3, "Same Artist - Same Song"));
        RecordingStream stream;
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTRY_COMPARE(stream.GetSong().GetTitle(), QStringLiteral("Same Song"));
        QTemporaryDir folder;
        // The first round gets the plain name, the second finds it taken and gets (1), the third
        // gets (2). No earlier file is overwritten, so three files remain.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(stream.StartRecordingSplit(folder.path(), 6));
            QTest::qWait(300);
            stream.StopRecording();
        }
        // The list is in name order: the blank before the bracket sorts ahead of the dot of the
        // suffix, which puts the numbered files first.
        QCOMPARE(filesIn(folder.path()), QStringList({"Same Artist - Same Song (1).flac",
                                                      "Same Artist - Same Song (2).flac",
                                                      "Same Artist - Same Song.flac"}));
    }

    void anEncoderThatDiesStopsTheRecordingWithItsError()
    {
        EncoderFolder encoders;
        QVERIFY(encoders.addScript("lame", "head -c 4096 > /dev/null\nexit 3\n"));
        encoders.use();

        IcyTestServer server;
        // An Ogg station, because type 1 on an MP3 station would be copied and lame would not be
        // started at all.
        QVERIFY(startStation(server, MediaFixtures::OggVorbis));
        RecordingStream stream;
        EventRecorder events(stream);
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingContinuous(folder.path(), 1));
        // Kept while the encoder is running, since the error expected below quotes the command
        // line in full.
        const QString commandLine = stream.EncoderCommandLine();
        QVERIFY(commandLine.startsWith(encoders.filePath("lame") + " "));
        // The comma expression calls CheckEncoder on every poll and then tests IsRecording, so the
        // test takes the part of the player's regular check until the dead encoder is noticed.
        QTRY_VERIFY_WITH_TIMEOUT((stream.CheckEncoder(), !stream.IsRecording()), 10000);
        // Comparing the whole list also shows that the repeated checks report the failure once.
        QCOMPARE(stream.Errors(),
                 QStringList {"Recording failed - Encoder has stopped working\n" + commandLine});
        QTRY_COMPARE_WITH_TIMEOUT(events.Params(BASS::WM_BASS_RECORDING_STOPPED).size(), 1, 30000);
    }

    void anEncodersFileHoldsOnlyWhatTheEncoderMade()
    {
        EncoderFolder encoders;
        // Takes all it is given, writes its result at the end and is slow to exit.
        QVERIFY(encoders.addScript("oggenc", "cat > /dev/null\nprintf encoded\nsleep 1\n"));
        encoders.use();
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3));
        RecordingStream stream;
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingContinuous(folder.path(), 4));
        QTest::qWait(500);
        // The station's data that arrives while the encoder finishes stays out of its file.
        stream.StopRecording();
        // The script discards its input, so the file must hold exactly the seven bytes it printed.
        // Station data written after the encoder's output, during its last second of sleep, would
        // make the file longer.
        QCOMPARE(fileContents(stream.GetOutputFilePath()), QByteArray("encoded"));
    }

    void aStationThatEndsEndsItsRecordingWithIt()
    {
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3));
        RecordingStream stream;
        EventRecorder events(stream);
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        // Taken just before the recording starts and subtracted later, so that playedSeconds
        // counts only what was played since then, which is what the file should hold.
        const double startSeconds = stream.ChannelBytes2Seconds(stream.ChannelGetPosition(BASS_POS_BYTE));
        QVERIFY(stream.StartRecordingContinuous(folder.path(), 4));
        QVERIFY(waitForPlayed(stream, 1.5));
        server.dropConnections();
        // What was buffered still plays, and goes into the file.
        double playedSeconds = 0.0;
        QVERIFY(TestSupport::waitFor(
            [&] {
                // BASS returns -1 when it cannot give a position, which may happen once the stream
                // has ended. Such a reading is skipped and the last good one stays; converted to
                // seconds it would spoil the comparison with the file.
                const QWORD position = stream.ChannelGetPosition(BASS_POS_BYTE);
                if (position != QWORD(-1))
                    playedSeconds = stream.ChannelBytes2Seconds(position) - startSeconds;
                return !events.Params(BASS::WM_BASS_FINISHED).isEmpty();
            },
            30000));
        QTRY_VERIFY(!stream.IsRecording());
        // The player keeps checking the encoder; one that ended with its stream failed in nothing.
        stream.CheckEncoder();
        // Leaves time for a late error or a second event to arrive, so that the exact counts below
        // mean something.
        QTest::qWait(300);
        QVERIFY2(stream.Errors().isEmpty(), qPrintable(stream.Errors().join('\n')));
        QCOMPARE(events.Params(BASS::WM_BASS_FINISHED).size(), 1);
        QCOMPARE(events.Params(BASS::WM_BASS_RECORDING_STOPPED).size(), 1);

        const QString path = stream.GetOutputFilePath();
        QCOMPARE(AudioProbe::decodeErrors(path), QString());
        const AudioMeasure result = AudioProbe::measure(path);
        QVERIFY2(result.valid && result.codec == "vorbis", qPrintable(path));
        // Measured against what was played instead of a fixed time, since the amount still
        // buffered when the server went is not known beforehand.
        QVERIFY2(qAbs(result.seconds() - playedSeconds) <= 0.5,
                 qPrintable(QString("%1 s in the file, %2 s played").arg(result.seconds()).arg(playedSeconds)));
    }

    // A copy holds every byte the station sent: from the first, which came
    // while the stream was still being opened, to the last before the
    // server went, which the engine had received and not yet played.
    void aCopyHoldsEveryByteTheStationSent_data()
    {
        // The two rows run the same test on a station without a title and on one that sends a
        // title from the start; neither may cost the copy a byte.
        QTest::addColumn<QByteArray>("title");
        QTest::newRow("no title") << QByteArray();
        QTest::newRow("one title from the start") << QByteArray("Singer - Song");
    }

    void aCopyHoldsEveryByteTheStationSent()
    {
        QFETCH(QByteArray, title);
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3, title));
        RecordingStream stream;
        EventRecorder events(stream);
        QVERIFY(connectStarted(stream, server.url().toString()));
        // Half a second is played before the recording begins, so the copy has to reach back to
        // data received earlier to hold the station's first bytes.
        QVERIFY(waitForPlayed(stream, 0.5));
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingContinuous(folder.path(), 1));
        QVERIFY(waitForPlayed(stream, 1.5));
        server.dropConnections();
        QTRY_VERIFY_WITH_TIMEOUT(!events.Params(BASS::WM_BASS_FINISHED).isEmpty(), 30000);
        QVERIFY(!stream.IsRecording());
        const QByteArray recorded = fileContents(stream.GetOutputFilePath());
        const QByteArray audio = MediaFixtures::contents(MediaFixtures::Mp3, stationSignal());
        // The station starts at the beginning of the audio, so the position of the match is the
        // number of bytes left out at the front. It must be less than one frame; the longest has
        // 144 * 320000 / 32000 = 1440 bytes plus one of padding.
        const int start = (audio + audio).indexOf(recorded);
        // Only the bytes before the station's first whole frame are left out.
        QVERIFY2(start >= 0 && start < kLongestMp3Frame, qPrintable(QString::number(start)));
        // Bytes left out plus bytes recorded must give all that was sent: with 400 left out and
        // 63600 in the file, the server must have sent 64000. A byte lost at the end would break
        // the sum.
        QCOMPARE(qint64(start + recorded.size()), server.audioBytesSent());
    }

    // The player checks the encoder once a second; one that ended with its
    // channel failed in nothing, and the recording ends with it.
    void anEncoderFreedWithItsChannelIsNoFailure()
    {
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3));
        RecordingStream stream;
        EventRecorder events(stream);
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingContinuous(folder.path(), 4));
        QTest::qWait(500);
        // Frees the channel directly through BASS, behind the stream object's back, so the encoder
        // on it goes too while the object still believes it is recording. CheckEncoder then has to
        // end the recording without an error.
        QVERIFY(BASS_StreamFree(stream.GetHChannel()));
        stream.CheckEncoder();
        QVERIFY(!stream.IsRecording());
        QVERIFY2(stream.Errors().isEmpty(), qPrintable(stream.Errors().join('\n')));
        QTRY_COMPARE_WITH_TIMEOUT(events.Params(BASS::WM_BASS_RECORDING_STOPPED).size(), 1, 30000);
        QCOMPARE(AudioProbe::decodeErrors(stream.GetOutputFilePath()), QString());
    }

    // The file is written as the data comes, not in blocks of many seconds.
    void aCopysFileOnDiskKeepsUpWithWhatArrives()
    {
        // 32 kbit/s is 4000 bytes a second. At so low a rate a write buffer takes long to fill,
        // which makes a file that lags behind easy to see; the burst of 16000 bytes is four
        // seconds of audio.
        const int bytesPerSecond = 4000;
        TestSupport::ToneSignal signal = stationSignal();
        signal.bitrateKbps = 32;
        IcyTestServer::Options options;
        options.bitrate = "32";
        options.bytesPerSecond = bytesPerSecond;
        options.burstBytes = 16000;
        IcyTestServer server;
        QVERIFY(server.start(MediaFixtures::contents(MediaFixtures::Mp3, signal), options));
        RecordingStream stream;
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingContinuous(folder.path(), 1));
        QCOMPARE(stream.GetRecord().GetEncoder(), HENCODE(0));
        const QString path = stream.GetOutputFilePath();
        // What was received before goes in with the next block.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 1000);
        qint64 mostBehind = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            // The counter is read before the file size. Data written between the two calls can
            // then only make the lag look smaller, not report one that was not there.
            const qint64 recorded = qint64(stream.GetRecordedBytes());
            mostBehind = qMax(mostBehind, recorded - QFileInfo(path).size());
            QTest::qWait(50);
        }
        stream.StopRecording();
        // Over 12000 bytes must have been recorded, otherwise a small lag would prove nothing.
        QVERIFY(stream.GetRecordedBytes() > quint64(3 * bytesPerSecond));
        QVERIFY2(mostBehind <= bytesPerSecond, qPrintable(QString("%1 bytes behind").arg(mostBehind)));
    }

    // The library's own encoder writes its file as it goes, not in blocks of seconds.
    void aWmaRecordingsFileOnDiskGrowsEverySecond()
    {
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3));
        RecordingStream stream;
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        QVERIFY(stream.StartRecordingContinuous(folder.path(), 2));
        const QString path = stream.GetOutputFilePath();
        qint64 size = QFileInfo(path).size();
        qint64 longestStill = 0;
        QElapsedTimer clock;
        clock.start();
        // Two clocks run: one limits the loop to five seconds, the other measures how long the
        // file has kept its present size.
        QElapsedTimer still;
        still.start();
        while (clock.elapsed() < 5000) {
            QTest::qWait(50);
            const qint64 now = QFileInfo(path).size();
            // Taken before the restart below, so the pause that ends with this growth is counted
            // in full, and so is one still open when the loop ends.
            longestStill = qMax(longestStill, still.elapsed());
            if (now != size)
                still.restart();
            size = now;
        }
        stream.StopRecording();
        QVERIFY2(stream.Errors().isEmpty(), qPrintable(stream.Errors().join('\n')));
        QVERIFY2(longestStill <= 1000, qPrintable(QString("%1 ms without growing").arg(longestStill)));
    }

    void anOutputFileThatCannotBeMadeIsReported_data()
    {
        QTest::addColumn<int>("type");
        // Type 4 makes the encoder open the output, type 1 on an MP3 station makes the stream open
        // it itself; both ways have to fail alike.
        QTest::newRow("through an encoder") << 4;
        QTest::newRow("a copy") << 1;
    }

    void anOutputFileThatCannotBeMadeIsReported()
    {
        QFETCH(int, type);
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Mp3));
        RecordingStream stream;
        EventRecorder events(stream);
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        // The temporary folder exists but the path below it does not, so the output file cannot be
        // created there.
        const QString missing = folder.filePath("no/such/folder");
        QVERIFY(!stream.StartRecordingContinuous(missing, type));
        QVERIFY(!stream.IsRecording());
        QCOMPARE(stream.Errors().size(), 1);
        const QString error = stream.Errors().first();
        QVERIFY2(error.startsWith("Recording failed: Unable to create output file\n"), qPrintable(error));
        // The copy's error names the output path, the encoder's error names the program.
        QVERIFY2(error.contains(type == 1 ? stream.GetOutputFilePath() : QString("oggenc")), qPrintable(error));
        QStringList lines = error.split('\n');
        QCOMPARE(lines.removeDuplicates(), 0); // the reason is given once
        // The stop event comes even though the recording did not get going, so whoever waits for
        // it is told in this case too.
        QTRY_COMPARE_WITH_TIMEOUT(events.Params(BASS::WM_BASS_RECORDING_STOPPED).size(), 1, 30000);
    }

};

VELMORA_TEST_MAIN(TestStationRecording)
#include "test_stationrecording.moc"
