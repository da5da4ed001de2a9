/*
 * Checks the engine object through EngineProbe: its values when new, what Reset clears, how
 * library errors are kept and shown, and how files are measured, played and judged for recording.
 * The library is set up once before the first test and freed after the last, while a test that
 * needs an engine makes its own, so engine state does not carry over. The library's current error
 * code is shared, so tests that depend on it first force a failure or a success. One table of
 * members feeds both the test of defaults and the test of Reset.
 */
#include "tests/bassqt/encoderfolder.h"
#include "tests/bassqt/engineprobe.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <functional>

using BASS::CBass;
using TestSupport::MediaFixtures;
using TestSupport::ModalBoxHelper;

namespace {

// Sample data is decoded as 32-bit float, and file names are passed as UTF-16.
const DWORD kFileFlags = BASS_UNICODE | BASS_SAMPLE_FLOAT;

// One member of the engine: how a test gives it a value other than its
// default, and how it reads it back.
struct Member
{
    // Must leave a value that read can tell from the constructed one, because the reset test
    // checks that before it calls Reset.
    std::function<void(EngineProbe&)> change;
    // Returns a QVariant so that members of different types fit into one table column.
    std::function<QVariant(EngineProbe&)> read;
};

// Offset 0 and length 0 mean the whole file. The engine takes the stream as its channel, and the
// result is that handle, or 0 when the file did not open.
HSTREAM openMp3(CBass& engine)
{
    return engine.StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Mp3), 0, 0, kFileFlags);
}

// Sets the library's error code to a known value.
void failOpeningAFile()
{
    // Goes straight to the library, so no engine has noted the failure yet. The code left behind
    // is BASS_ERROR_FILEOPEN, which the connect failure test relies on.
    BASS_StreamCreateFile(FALSE, u"/no/such/file.mp3", 0, 0, BASS_UNICODE);
}

// A library call that succeeds sets the current error code back to 0. Reading a setting does that
// without changing anything else.
void succeedInTheLibrary()
{
    BASS_GetConfig(BASS_CONFIG_GVOL_STREAM);
}

// The WAV fixture cut to 3.9 seconds.
QByteArray wavOfAlmostFourSeconds()
{
    const TestSupport::ToneSignal signal;
    // The plain PCM header: 12 bytes of RIFF, 24 of format chunk and 8 that open the data chunk.
    const int headerBytes = 44;
    // Multiplying by 39 before dividing by 10 keeps the tenths in whole numbers: 44100 Hz would
    // give 171990 frames. The last factor is the two bytes of a 16-bit sample.
    const quint32 dataBytes = quint32(signal.sampleRate * 39 / 10 * signal.channels * 2);
    // The fixture must be at least this long, or the sizes written below would promise more data
    // than there is.
    QByteArray wav = MediaFixtures::wav(signal).left(headerBytes + int(dataBytes));
    QDataStream sizes(&wav, QIODevice::ReadWrite);
    // QDataStream writes big-endian unless told otherwise, but RIFF sizes are little-endian.
    sizes.setByteOrder(QDataStream::LittleEndian);
    // The RIFF size at offset 4 leaves out the first 8 bytes of the file, hence 36 and not 44 plus
    // the data.
    sizes.device()->seek(4);
    sizes << quint32(36 + dataBytes);
    // The size of the data chunk. Left as it was, it would still give the length of the uncut
    // tone.
    sizes.device()->seek(40);
    sizes << dataBytes;
    return wav;
}

} // namespace

// Lets QTest carry a Member in a table column. It has to stand at global scope and before the
// first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(Member)

class TestEngineObject : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before the first test, and a failure here keeps the tests from running at
    // all, so a missing library or fixture shows up once and not in each of them.
    void initTestCase()
    {
        QVERIFY(CBass::InitLibrary(0, nullptr, 0, false, 0, nullptr, nullptr));
        QVERIFY(!MediaFixtures::path(MediaFixtures::Mp3).isEmpty());
    }
    void cleanupTestCase() { CBass::Free(); }

    // The table also has an afterReset column, which this test leaves unread.
    void defaultsAfterConstruction_data() { engineMembers(); }
    void defaultsAfterConstruction()
    {
        QFETCH(Member, member);
        QFETCH(QVariant, constructed);
        EngineProbe engine;
        QCOMPARE(member.read(engine), constructed);
    }

    void resetClearsTheStreamAndKeepsTheSettings_data() { engineMembers(); }
    // Changes one member of a new engine, resets it and compares with the afterReset column: the
    // constructed value for what belongs to a stream, the changed value for a setting.
    void resetClearsTheStreamAndKeepsTheSettings()
    {
        QFETCH(Member, member);
        QFETCH(QVariant, constructed);
        QFETCH(QVariant, afterReset);
        EngineProbe engine;
        member.change(engine);
        // Without this check a change that had no effect would pass as a successful reset.
        QVERIFY2(member.read(engine) != constructed, "the change must show");
        engine.Reset();
        QCOMPARE(member.read(engine), afterReset);
    }

    // Engines made before and after the change see the same folder.
    void encodersComeFromTheProgramFolderUntilAnotherIsSet()
    {
        const EngineProbe engine;
        QCOMPARE(CBass::GetEncoderFolder(), QCoreApplication::applicationDirPath());
        {
            // The inner block limits the life of the folder object. Once it is gone, the program
            // folder must be in force again, which the last line checks.
            EncoderFolder folder;
            folder.use();
            const EngineProbe another;
            QCOMPARE(CBass::GetEncoderFolder(), folder.path());
        }
        QCOMPARE(CBass::GetEncoderFolder(), QCoreApplication::applicationDirPath());
    }

    void libraryErrorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("memory") << 1 << "Memory error";
        QTest::newRow("not available") << 37 << "Requested data is not available";
        QTest::newRow("timeout") << 40 << "Connection timed out";
        QTest::newRow("codec") << 44 << "Codec is not available/supported";
        QTest::newRow("windows media")
            << 1001 << "The Windows Media modules (v9 or above) are not installed.";
        QTest::newRow("no cd") << 12 << "No CD fouind in the drive";
        QTest::newRow("unknown row") << -1 << "Unknown Library Error";
        // A code without a text of its own gets the same answer as -1.
        QTest::newRow("no row") << 10 << "Unknown Library Error";
        QTest::newRow("layer's own code") << BASS_ERROR_ENDED << "Unknown Library Error";
    }

    void libraryErrorTexts()
    {
        QFETCH(int, code);
        QTEST(CBass::GetLibraryErrorText(code), "text");
    }

    // Passing 0 asks for the text of whatever error the library holds at that moment.
    void codeZeroStandsForTheLibrarysCurrentError()
    {
        // After a success the current code is 0 itself, which has no text, so the unknown text
        // comes back.
        succeedInTheLibrary();
        QCOMPARE(CBass::GetLibraryErrorText(0), QString("Unknown Library Error"));
        failOpeningAFile();
        QCOMPARE(CBass::GetLibraryErrorText(0), CBass::GetLibraryErrorText(CBass::ErrorGetCode()));
        // Asking for the text must not disturb the library's code, so it is still set after the
        // calls above.
        QVERIFY(CBass::ErrorGetCode() != 0);
    }

    // The engine holds a copy of the last error that mattered, while the library's own code
    // changes with its calls. This test follows both through a real error, an invalid handle and a
    // success.
    void updateLastErrorKeepsTheLastRealError()
    {
        EngineProbe engine;
        failOpeningAFile();
        // Read before UpdateLastError, so that the expected values do not depend on the method
        // under test.
        const int code = CBass::ErrorGetCode();
        const QString text = CBass::GetLibraryErrorText(code);
        engine.UpdateLastError();
        QCOMPARE(engine.GetLastErrorCode(), code);
        QCOMPARE(engine.Entries(), QStringList {"log Error: " + text});

        // An invalid handle and a success say nothing new.
        BASS_ChannelPlay(0, FALSE);
        QCOMPARE(CBass::ErrorGetCode(), BASS_ERROR_HANDLE);
        engine.UpdateLastError();
        succeedInTheLibrary();
        engine.UpdateLastError();
        QCOMPARE(engine.GetLastErrorCode(), code);
        // One entry in all: neither the invalid handle nor the success was logged or replaced the
        // kept code.
        QCOMPARE(engine.Entries().size(), 1);
        QCOMPARE(engine.GetErrorText(), text);
    }

    // Each shown entry is the text, a line break with the detail if there is one, and a flag after
    // the bar. The flag is 1 until the station's connect option is set, and 0 after that.
    void recordingErrorsGoToShowErrorWithTheirDetail()
    {
        EngineProbe engine;
        engine.ShowRecordingError(2, "/usr/bin/lame");
        // An unknown code with an empty detail: the text must end without a line break.
        engine.ShowRecordingError(99, QString());
        engine.GetStation().SetConnectOption(true);
        engine.ShowRecordingError(5, "lame -V 4 -");
        QCOMPARE(engine.shownErrors,
                 QStringList({"Recording failed - Missing encoder\n/usr/bin/lame|1", "Unknown Error|1",
                              "Recording failed - Encoder has stopped working\nlame -V 4 -|0"}));
    }

    void countersCountSeconds()
    {
        EngineProbe engine;
        engine.CountPlaySecond();
        engine.CountPlaySecond();
        // One recording second counts twice, in the whole recording and in the current song.
        // Buffered seconds have a counter of their own.
        engine.CountRecordingSecond();
        engine.CountBufferedSecond();
        QCOMPARE(engine.GetPlaySeconds(), quint64(2));
        QCOMPARE(engine.GetRecord().GetRecordedSeconds(), 1);
        QCOMPARE(engine.GetRecord().GetSongSeconds(), 1);
        QCOMPARE(engine.GetRecord().GetBufferedSeconds(), 1);
    }

    // Type 1 is MP3 on both sides. A copy needs both to be 1; one of them alone is not enough.
    void onlyAnMp3StreamRecordedAsMp3IsCopied_data()
    {
        QTest::addColumn<int>("streamType");
        QTest::addColumn<int>("recordingType");
        QTest::addColumn<bool>("copy");
        QTest::newRow("mp3 as mp3") << 1 << 1 << true;
        QTest::newRow("mp3 as own format") << 1 << 0 << false;
        QTest::newRow("ogg as mp3") << 4 << 1 << false;
        QTest::newRow("mp3 pro as mp3") << 7 << 1 << false;
    }

    void onlyAnMp3StreamRecordedAsMp3IsCopied()
    {
        QFETCH(int, streamType);
        QFETCH(int, recordingType);
        EngineProbe engine;
        QTEST(engine.CanRecordByCopy(streamType, recordingType), "copy");
    }

    // The same pair of types that allows a copy in the table above is refused here, because the
    // engine is connected to a local file. The answer depends on the engine's source as well as on
    // the two arguments.
    void aLocalMp3FileRecordedAsMp3IsEncodedNotCopied()
    {
        EngineProbe engine;
        QVERIFY(engine.ConnectFile(MediaFixtures::path(MediaFixtures::Mp3), 0, false));
        // Makes sure that the refusal below does not come from a stream type other than MP3.
        QCOMPARE(engine.GetStreamType(), 1);
        QVERIFY(!engine.CanRecordByCopy(engine.GetStreamType(), 1));
        engine.Stop(0);
    }

    void fileLengthInWholeSeconds()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("almost four.wav");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(wavOfAlmostFourSeconds());
        // Closing writes out what QFile still buffers. The length is read through the path, so an
        // open file could look too short.
        file.close();
        // Seconds are cut off, not rounded: 3.9 gives 3.
        QCOMPARE(CBass::GetFileSeconds(path), 3);
        QCOMPARE(CBass::GetFileSeconds(MediaFixtures::path(MediaFixtures::Mp3)), 4);
        QCOMPARE(CBass::GetFileSeconds(MediaFixtures::path(MediaFixtures::Aac)), 4);
        QCOMPARE(CBass::GetFileSeconds(MediaFixtures::path(MediaFixtures::Wma)), 4);
        // A file that cannot be opened has length 0; there is no separate error value.
        QCOMPARE(CBass::GetFileSeconds(folder.filePath("missing.mp3")), 0);
    }

    // GetFileSeconds is static and has to work on a stream of its own. The engine's handle must
    // stay the same and still be playable afterwards.
    void measuringAFileLeavesTheEnginesChannelAlone()
    {
        EngineProbe engine;
        const HSTREAM handle = openMp3(engine);
        QVERIFY(handle);
        QCOMPARE(CBass::GetFileSeconds(MediaFixtures::path(MediaFixtures::Wav)), 4);
        QCOMPARE(engine.GetHChannel(), handle);
        QVERIFY(engine.Play(0));
        QVERIFY(engine.IsPlaying());
    }

    // The value -1 means that no fill is known. It is expected without a channel and also with one
    // that is playing.
    void bufferFillIsOnlyKnownWhileStalled()
    {
        EngineProbe engine;
        QCOMPARE(engine.GetBufferingPercent(), -1);
        QVERIFY(openMp3(engine));
        QVERIFY(engine.Play(0));
        QCOMPARE(engine.GetBufferingPercent(), -1);
    }

    void aConnectFailureIsShownWithWhatIsKnown()
    {
        EngineProbe engine;
        engine.GetStation().SetName("Radio One");
        engine.HeaderValues().SetHeaderText("ICY 200 OK\n");
        // Sets the reason that the message will name. No other library call may come between this
        // and the report.
        failOpeningAFile();
        ModalBoxHelper boxes;
        // With false the box just tells of the failure and the result is 0. With true it asks a
        // question and returns the button that was pressed.
        QCOMPARE(engine.ReportConnectFailure(false), 0);
        // The answer has to be arranged before the call, since a modal box holds up the caller
        // until it is closed.
        boxes.answer(QMessageBox::Yes);
        QCOMPARE(engine.ReportConnectFailure(true), int(QMessageBox::Yes));
        QCOMPARE(boxes.boxes().size(), 2);
        const QString told = boxes.boxes().at(0).text;
        const QString asked = boxes.boxes().at(1).text;
        QVERIFY2(told.startsWith("<html><b>Error</b>: Failed to connect at this time<br><b>Reason</b>: "
                                 + CBass::GetLibraryErrorText(BASS_ERROR_FILEOPEN)),
                 qPrintable(told));
        // No URL was set, yet its row is still there with an empty value. The tags keep the line
        // break of the header text.
        QVERIFY(told.contains("<b>Station</b>: Radio One<br><b>URL</b>: <br><b>Tags</b>: ICY 200 OK\n<br>"));
        QVERIFY(told.endsWith("<br></html>"));
        QVERIFY(!told.contains("report"));
        QVERIFY(asked.endsWith("<br><br>Would you like to report it?</html>"));
    }

private:
    // Stands outside the private slots, so QTest does not run it as a test. In the first group
    // afterReset repeats the constructed value; in the second it is the value that change has set.
    // A new row needs a change that differs from the constructed value.
    void engineMembers()
    {
        QTest::addColumn<Member>("member");
        QTest::addColumn<QVariant>("constructed");
        QTest::addColumn<QVariant>("afterReset");

        // Cleared by Reset.
        QTest::newRow("recording mode") << Member {[](EngineProbe& e) { e.SetRecordingMode(2); },
                                                   [](EngineProbe& e) { return QVariant(e.GetRecordingMode()); }}
                                        << QVariant(1) << QVariant(1);
        QTest::newRow("cancel request") << Member {[](EngineProbe& e) { e.RequestCancel(); },
                                                   [](EngineProbe& e) { return QVariant(e.IsCancelRequested()); }}
                                        << QVariant(false) << QVariant(false);
        QTest::newRow("flagged") << Member {[](EngineProbe& e) { e.SetFlagged(); },
                                            [](EngineProbe& e) { return QVariant(e.IsFlagged()); }}
                                 << QVariant(false) << QVariant(false);
        QTest::newRow("record request") << Member {[](EngineProbe& e) { e.SetRecordRequest(3); },
                                                   [](EngineProbe& e) { return QVariant(e.GetRecordRequest()); }}
                                        << QVariant(0) << QVariant(0);
        QTest::newRow("play seconds") << Member {[](EngineProbe& e) { e.CountPlaySecond(); },
                                                 [](EngineProbe& e) { return QVariant(e.GetPlaySeconds()); }}
                                      << QVariant(quint64(0)) << QVariant(quint64(0));
        // The second counter stands for the whole recording job, as one field does for the station
        // and the song in the rows below.
        QTest::newRow("recording job")
            << Member {[](EngineProbe& e) { e.CountRecordingSecond(); },
                       [](EngineProbe& e) { return QVariant(e.GetRecord().GetRecordedSeconds()); }}
            << QVariant(0) << QVariant(0);
        QTest::newRow("station") << Member {[](EngineProbe& e) { e.GetStation().SetName("Radio One"); },
                                            [](EngineProbe& e) { return QVariant(e.GetStation().GetName()); }}
                                 << QVariant(QString()) << QVariant(QString());
        QTest::newRow("now-playing song") << Member {[](EngineProbe& e) { e.GetSong().SetArtist("ABBA"); },
                                                     [](EngineProbe& e) { return QVariant(e.GetSong().GetArtist()); }}
                                          << QVariant(QString()) << QVariant(QString());
        // Written through one accessor and read through another, so the row also shows that both
        // reach the same values.
        QTest::newRow("server header values")
            << Member {[](EngineProbe& e) { e.HeaderValues().SetHeaderText("ICY 200 OK"); },
                       [](EngineProbe& e) { return QVariant(e.GetStreamHeaderInfo().GetHeaderText()); }}
            << QVariant(QString()) << QVariant(QString());
        // The call alone marks the engine as WMA; the row does not need a stream to come of it.
        QTest::newRow("codec kind") << Member {[](EngineProbe& e) { e.WMA_StreamCreateFile(FALSE, "x", 0, 0, 0); },
                                               [](EngineProbe& e) { return QVariant(e.IsWMACodec()); }}
                                    << QVariant(false) << QVariant(false);
        QTest::newRow("last error") << Member {[](EngineProbe& e) {
                                                   // Must come directly before UpdateLastError, which
                                                   // picks up the library's code of that moment.
                                                   failOpeningAFile();
                                                   e.UpdateLastError();
                                               },
                                               [](EngineProbe& e) { return QVariant(e.GetLastErrorCode()); }}
                                    << QVariant(0) << QVariant(0);
        QTest::newRow("channel muted") << Member {[](EngineProbe& e) {
                                                      openMp3(e);
                                                      e.MuteChannel(true, 0);
                                                  },
                                                  [](EngineProbe& e) { return QVariant(e.IsChannelMuted()); }}
                                       << QVariant(false) << QVariant(false);
        QTest::newRow("channel information")
            << Member {[](EngineProbe& e) {
                           // Opening comes first, because the information is taken from the
                           // engine's channel. An open stream has a sample rate above 0, which
                           // shows the change.
                           openMp3(e);
                           e.UpdateChannelInfo();
                       },
                       [](EngineProbe& e) { return QVariant(e.CachedChannelInfo().freq); }}
            << QVariant(DWORD(0)) << QVariant(DWORD(0));

        // Kept by Reset.
        QTest::newRow("stop fade") << Member {[](EngineProbe& e) { e.SetStopFade(300); },
                                              [](EngineProbe& e) { return QVariant(e.GetStopFade()); }}
                                   << QVariant(1000) << QVariant(300);
        QTest::newRow("play fade") << Member {[](EngineProbe& e) { e.SetPlayFade(500); },
                                              [](EngineProbe& e) { return QVariant(e.GetPlayFade()); }}
                                   << QVariant(0) << QVariant(500);
        QTest::newRow("unmute fade") << Member {[](EngineProbe& e) { e.SetUnmuteFade(2000); },
                                                [](EngineProbe& e) { return QVariant(e.GetUnmuteFade()); }}
                                     << QVariant(0) << QVariant(2000);
        QTest::newRow("mute fade") << Member {[](EngineProbe& e) { e.SetMuteFade(700); },
                                              [](EngineProbe& e) { return QVariant(e.GetMuteFade()); }}
                                   << QVariant(0) << QVariant(700);
        QTest::newRow("float samples") << Member {[](EngineProbe& e) { e.SetFloatSamples(false); },
                                                  [](EngineProbe& e) { return QVariant(e.GetFloatSamples()); }}
                                       << QVariant(true) << QVariant(false);
        QTest::newRow("connect attempts") << Member {[](EngineProbe& e) { e.SetConnectAttempts(2); },
                                                     [](EngineProbe& e) { return QVariant(e.GetConnectAttempts()); }}
                                          << QVariant(0) << QVariant(2);
        // Reset forgets what was known about the stream but keeps the channel handle. The row
        // compares with 0 because the library picks the handle's value at run time.
        QTest::newRow("channel") << Member {[](EngineProbe& e) { openMp3(e); },
                                            [](EngineProbe& e) { return QVariant(e.GetHChannel() != 0); }}
                                 << QVariant(false) << QVariant(true);
    }
};

// The test class is defined in a source file, so its moc code is included after it, where the
// class is complete.
VELMORA_TEST_MAIN(TestEngineObject)
#include "test_engineobject.moc"
