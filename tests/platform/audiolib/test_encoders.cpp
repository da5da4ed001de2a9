/*
 * Checks the library's encoder functions by attaching command-line programs to a channel and
 * comparing what they received or wrote with the WAV fixture. A decoding channel moves only when a
 * test pulls data from it, so the usual order is to open the channel, start the encoder, pull the
 * samples through, stop or free, and only then compare. Program output comes back through a
 * callback into an Output that the test owns, and the probe program leaves its arguments and its
 * input as files in a folder named on its command line. Both the Output and the folder have to
 * outlive the encoder.
 */
#include "platform/audiolib/bass.h"
#include "platform/audiolib/bassaddons.h"
#include "tests/support/audioprobe.h"
#include "tests/support/filecontents.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <QDataStream>
#include <QMutex>
#include <atomic>
#include <thread>

using TestSupport::AudioMeasure;
using TestSupport::AudioProbe;
using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;
using TestSupport::fileContents;

namespace {

// ENCODER_PROBE has to be a string literal supplied by the build: the path of the helper program
// that most tests run in place of a real encoder.
const QString kProbe = QStringLiteral(ENCODER_PROBE);

// What an encoder's callback received.
struct Output
{
    // Guards bytes while the callback appends. The tests read bytes without it, so they do that
    // only once a stop or an auto-free has ended the output.
    QMutex mutex;
    QByteArray bytes;
    std::atomic<int> calls {0};
    std::atomic<bool> otherThread {false};
    // Taken when the Output is constructed, so it has to be constructed on the thread that runs
    // the test.
    std::thread::id testThread = std::this_thread::get_id();
    // Set this before the encoder starts, because collect looks at it on the first call only.
    std::atomic<bool> stopInCallback {false};
    std::atomic<BOOL> stopResult {FALSE};
};

// Encoder callback; user is the Output handed to startEncoder. The inner block releases the mutex
// before the possible stop, so the library is never entered with the lock held.
void collect(HENCODE handle, DWORD, const void* buffer, DWORD length, void* user)
{
    auto* output = static_cast<Output*>(user);
    {
        QMutexLocker lock(&output->mutex);
        output->bytes.append(static_cast<const char*>(buffer), int(length));
    }
    // Overwritten on each call, so after the run it tells where the last call came from.
    output->otherThread = std::this_thread::get_id() != output->testThread;
    // Counting comes first, so just the first call can stop the encoder. Later calls would still
    // raise the count, which is how a test notices output arriving after the stop.
    if (++output->calls == 1 && output->stopInCallback)
        output->stopResult = BASS_Encode_Stop(handle);
}

// Opens the WAV fixture for pulling rather than playing. Samples are floats by default, so a
// stereo frame takes 8 bytes; passing 0 gives 16-bit samples and 4 bytes.
HSTREAM decodingFixture(DWORD flags = BASS_SAMPLE_FLOAT)
{
    // Kept in a named variable because utf16() points into the string, which must live through the
    // call.
    const QString path = MediaFixtures::path(MediaFixtures::Wav);
    return BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0, BASS_UNICODE | BASS_STREAM_DECODE | flags);
}

// Returns 0 on failure, with the reason in BASS_ErrorGetCode. Without an Output no callback is
// registered; with one, the pointer goes to the library and must stay valid until the encoder has
// ended.
HENCODE startEncoder(HSTREAM stream, const QString& command, DWORD flags, Output* output)
{
    return BASS_Encode_Start(stream, command.utf16(), flags | BASS_UNICODE, output ? collect : nullptr, output);
}

// Decodes the whole stream, which feeds its encoders.
qint64 pump(HSTREAM stream)
{
    QByteArray buffer(64 * 1024, '\0');
    qint64 total = 0;
    // DWORD(-1) marks both the end and an error, so the loop cannot tell them apart; callers who
    // care compare the total. A read of 0 bytes does not end it.
    for (DWORD got; (got = BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size()))) != DWORD(-1);)
        total += got;
    return total;
}

// Decodes `bytes` of the stream (fewer at its end).
qint64 decode(HSTREAM stream, qint64 bytes)
{
    // Each read overwrites the start of the buffer, as only the count matters. The request shrinks
    // to what remains, so the channel stops exactly at the wanted byte and not at the end of some
    // larger block.
    QByteArray buffer(int(bytes), '\0');
    qint64 total = 0;
    while (total < bytes) {
        const DWORD got = BASS_ChannelGetData(stream, buffer.data(), DWORD(bytes - total));
        if (got == DWORD(-1))
            break;
        total += got;
    }
    return total;
}

// The arguments the probe was started with, read from its file, where a zero byte follows each
// one. "a\0b\0" splits into "a", "b" and an empty word, which is why the last is removed.
QStringList probeArguments(const QString& folder)
{
    QStringList arguments;
    for (const QByteArray& word : fileContents(folder + "/arguments").split('\0'))
        arguments << QString::fromUtf8(word);
    arguments.removeLast(); // after the last terminator
    return arguments;
}

// The folder goes in without quotes, so its path must hold no blanks or it would arrive as several
// arguments. The rest picks what the probe does; "echo" makes it write its input back.
QString probeCommand(const QString& folder, const QString& rest = "echo")
{
    return kProbe + " " + folder + " " + rest;
}

// Reads a little-endian word; at + 1 must lie within the bytes. The quint8 casts keep a byte such
// as 0xAC from being sign-extended: 44 AC in hex becomes 0xAC44, which is 44100.
quint16 word16(const QByteArray& bytes, int at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

// The low half comes first, so the bytes 44 AC 00 00 give 44100 again.
quint32 word32(const QByteArray& bytes, int at)
{
    return quint32(word16(bytes, at)) | quint32(word16(bytes, at + 2)) << 16;
}

// The 16-bit samples of the WAV fixture as the layer's floats would give them.
QByteArray asFloats(const QByteArray& pcm)
{
    QByteArray floats;
    // Both settings are needed: QDataStream writes big-endian by default, and float values as
    // doubles unless single precision is asked for. Dividing by 32768 maps -32768 to -1.0 and
    // 16384 to 0.5.
    QDataStream out(&floats, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (int i = 0; i + 1 < pcm.size(); i += 2)
        out << float(qint16(word16(pcm, i))) / 32768.0f;
    return floats;
}

} // namespace

class TestEncoders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Device 0 is the library's "no sound" device, so the tests need no audio hardware, yet a
        // channel can still be played in real time.
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
        // Proves once that the fixture can be made, so the tests below use its path without
        // checking it.
        QVERIFY2(!MediaFixtures::path(MediaFixtures::Wav).isEmpty(), qPrintable(MediaFixtures::lastError()));
    }
    void cleanupTestCase() { BASS_Free(); }

    void realEncodersRecordTheWholeSoundAtItsLoudness_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<DWORD>("flags");
        QTest::addColumn<QString>("codec");
        // Without a header the program cannot learn the format from its input, so the rows using
        // these flags spell out rate, width and channels on the command line as far as the
        // program's defaults do not fit.
        const DWORD raw16 = BASS_ENCODE_FP_16BIT | BASS_ENCODE_NOHEAD | BASS_ENCODE_AUTOFREE;
        QTest::newRow("lame, raw 16-bit") << "lame -V 4 -t -r -s 44.1  -" << raw16 << "mp3";
        // The DWORD cast is needed because QTest insists that a value has exactly its column's
        // type, and the flags alone do not combine to a DWORD.
        QTest::newRow("lame, 16-bit WAV") << "lame --quiet -V 4 - -" << DWORD(BASS_ENCODE_FP_16BIT | BASS_ENCODE_AUTOFREE)
                                          << "mp3";
        QTest::newRow("oggenc, float WAV") << "oggenc -Q -q5 -" << DWORD(BASS_ENCODE_FP_32BIT | BASS_ENCODE_AUTOFREE)
                                           << "vorbis";
        QTest::newRow("flac, raw 16-bit")
            << "flac -s -c --force-raw-format --endian=little --sign=signed --bps=16 --channels=2 --sample-rate=44100 -"
            << raw16 << "flac";
    }
    void realEncodersRecordTheWholeSoundAtItsLoudness()
    {
        QFETCH(QString, command);
        QFETCH(DWORD, flags);
        QFETCH(QString, codec);
        QTemporaryDir folder;
        Output output;
        const HSTREAM stream = decodingFixture();
        QVERIFY(stream);
        const HENCODE encoder = startEncoder(stream, command, flags, &output);
        QVERIFY2(encoder, qPrintable(QString::number(BASS_ErrorGetCode())));
        QCOMPARE(BASS_Encode_IsActive(encoder), DWORD(BASS_ACTIVE_PLAYING));
        pump(stream);
        // Auto-free: the encoder finishes with its channel, all its output delivered.
        QVERIFY(BASS_StreamFree(stream));
        QCOMPARE(BASS_Encode_IsActive(encoder), DWORD(BASS_ACTIVE_STOPPED));
        // The error code tells two cases apart: the handle itself is gone here, whereas an encoder
        // whose program has merely ended also counts as stopped but leaves BASS_OK.
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        QVERIFY(output.otherThread);

        // The name has no extension, so it gives no hint of the codec that is checked below.
        const QString recorded = folder.filePath("recording");
        QFile file(recorded);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(output.bytes) == output.bytes.size());
        file.close();
        const AudioMeasure result = AudioProbe::measure(recorded);
        const AudioMeasure source = AudioProbe::measure(MediaFixtures::path(MediaFixtures::Wav));
        QVERIFY(result.valid && source.valid);
        QCOMPARE(result.codec, codec);
        // Half a second leaves room for the padding of lossy codecs. Samples read with the wrong
        // width or byte order would show in the duration or in the mean volume, which is held
        // against the source's own measurement.
        QVERIFY2(qAbs(result.seconds() - ToneSignal().seconds) <= 0.5, qPrintable(QString::number(result.seconds())));
        QVERIFY2(qAbs(result.meanVolume - source.meanVolume) <= 1.0,
                 qPrintable(QString("%1 against %2").arg(result.meanVolume).arg(source.meanVolume)));
    }

    void programReceivesTheSamplesInTheAskedFormat_data()
    {
        QTest::addColumn<DWORD>("flags");
        QTest::addColumn<bool>("header");
        QTest::addColumn<int>("formatCode");
        QTest::addColumn<int>("bits");
        // In a WAV header, format code 1 is integer PCM and 3 is IEEE float.
        QTest::newRow("16-bit with header") << DWORD(BASS_ENCODE_FP_16BIT) << true << 1 << 16;
        QTest::newRow("float with header") << DWORD(BASS_ENCODE_FP_32BIT) << true << 3 << 32;
        // With no format flag nothing is converted: the fixture is decoded to floats, so floats
        // are what the program gets.
        QTest::newRow("the channel's own float") << DWORD(0) << true << 3 << 32;
        QTest::newRow("16-bit without header") << DWORD(BASS_ENCODE_FP_16BIT | BASS_ENCODE_NOHEAD) << false << 1 << 16;
    }
    void programReceivesTheSamplesInTheAskedFormat()
    {
        QFETCH(DWORD, flags);
        QFETCH(bool, header);
        QFETCH(int, formatCode);
        QFETCH(int, bits);
        QTemporaryDir folder;
        Output output;
        const HSTREAM stream = decodingFixture();
        const HENCODE encoder = startEncoder(stream, probeCommand(folder.path()), flags, &output);
        QVERIFY(encoder);
        pump(stream);
        // Stopping comes before any comparison, since it lets the program finish its input file
        // and delivers the last output.
        QVERIFY(BASS_Encode_Stop(encoder));
        BASS_StreamFree(stream);

        // The fixture's header takes 44 bytes; the rest are its 16-bit samples. They pass through
        // floats on the way, so an exact match also demands a lossless round trip.
        const QByteArray pcm = MediaFixtures::contents(MediaFixtures::Wav).mid(44);
        const QByteArray samples = bits == 16 ? pcm : asFloats(pcm);
        const QByteArray input = fileContents(folder.filePath("input"));
        QCOMPARE(output.bytes, input); // the probe echoes what it read
        const int headerSize = header ? 44 : 0;
        QCOMPARE(input.size(), headerSize + samples.size());
        QVERIFY(input.mid(headerSize) == samples);
        if (!header)
            return;
        // Offsets of the plain 44-byte header: format code at 20, channels at 22, rate at 24,
        // sample width at 34, data chunk at 36. The two size fields, at 4 and 40, are not
        // compared.
        QCOMPARE(input.left(4), QByteArray("RIFF"));
        QCOMPARE(input.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(int(word16(input, 20)), formatCode);
        QCOMPARE(int(word16(input, 22)), 2);
        QCOMPARE(word32(input, 24), quint32(44100));
        QCOMPARE(int(word16(input, 34)), bits);
        QCOMPARE(input.mid(36, 4), QByteArray("data"));
    }

    // The old program gets every sample before the split, the next all
    // after it; none is lost or doubled.
    void aSplitKeepsTheSamplesAfterItForTheNextEncoder_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("a new encoder takes them") << "start";
        QTest::newRow("the split encoder goes on") << "rejoin";
        QTest::newRow("they are dropped") << "drop";
    }
    void aSplitKeepsTheSamplesAfterItForTheNextEncoder()
    {
        QFETCH(QString, then);
        const DWORD flags = BASS_ENCODE_FP_16BIT | BASS_ENCODE_NOHEAD;
        QTemporaryDir oldFolder;
        QTemporaryDir newFolder;
        Output oldOutput;
        Output newOutput;
        const HSTREAM stream = decodingFixture();
        const HENCODE old = startEncoder(stream, probeCommand(oldFolder.path()), flags, &oldOutput);
        QVERIFY(old);
        // Two channels of 4-byte floats on the decoding side; the programs receive 16-bit samples,
        // so the same frame counts 4 bytes there.
        const qint64 floatFrame = 8;
        // Frame 44223 lies off any round second. It is byte 353784 of the decoded floats and byte
        // 176892 of what the program receives.
        const qint64 splitFrame = 44100 + 123;
        QCOMPARE(decode(stream, splitFrame * floatFrame), splitFrame * floatFrame);
        QVERIFY(BASS_Encode_Split(old));
        // An encoder that is already split refuses a second split, and the first one stays in
        // force.
        QVERIFY(!BASS_Encode_Split(old));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
        // These frames are decoded while the split holds, so no program has them yet; the three
        // rows differ in where they go.
        const qint64 heldFrames = 22050;
        QCOMPARE(decode(stream, heldFrames * floatFrame), heldFrames * floatFrame);
        HENCODE next = old;
        if (then == "rejoin") {
            QVERIFY(BASS_Encode_Rejoin(old));
        } else {
            // The held samples outlive the old encoder and belong to the channel, which is why
            // dropping them takes the stream. The drop has to come before the next start, as that
            // start hands them to the new program.
            QVERIFY(BASS_Encode_Stop(old));
            if (then == "drop")
                QVERIFY(BASS_Encode_DropHeld(stream));
            next = startEncoder(stream, probeCommand(newFolder.path()), flags, &newOutput);
            QVERIFY(next);
        }
        pump(stream);
        QVERIFY(BASS_Encode_Stop(next));
        BASS_StreamFree(stream);

        const QByteArray pcm = MediaFixtures::contents(MediaFixtures::Wav).mid(44);
        const int wordFrame = 4;
        if (then == "rejoin") {
            QVERIFY(oldOutput.bytes == pcm);
            return;
        }
        QVERIFY(oldOutput.bytes == pcm.left(int(splitFrame * wordFrame)));
        // Dropping moves the new program's first frame from 44223 to 66273, so it should start at
        // byte 265092 of the samples instead of 176892.
        const qint64 newFrom = then == "drop" ? splitFrame + heldFrames : splitFrame;
        QCOMPARE(newOutput.bytes.size(), pcm.size() - int(newFrom * wordFrame));
        QVERIFY(newOutput.bytes == pcm.mid(int(newFrom * wordFrame)));
    }

    // No shell may touch the command line. Blanks separate arguments and double quotes group them
    // and vanish; semicolons, pipes, backticks, redirections and variables arrive as typed. No
    // audio is decoded, since the stop alone lets the probe finish.
    void argumentsReachTheProgramLiterally()
    {
        QTemporaryDir folder;
        const HSTREAM stream = decodingFixture();
        const HENCODE encoder = startEncoder(
            stream, probeCommand(folder.path(), "echo ; \"$(x)\" \"two words\" a|b `y` >out $HOME"), 0, nullptr);
        QVERIFY(encoder);
        QVERIFY(BASS_Encode_Stop(encoder));
        BASS_StreamFree(stream);
        const QStringList expected {folder.path(), "echo", ";", "$(x)", "two words", "a|b", "`y`", ">out", "$HOME"};
        QCOMPARE(probeArguments(folder.path()), expected);
    }

    // Cut at the first blank, the command would name a program ending in "encoder", which does not
    // exist. The probe's argument list shows that the whole path was taken as the program and
    // nothing of it slipped into the arguments.
    void unquotedProgramPathWithBlanksIsFound()
    {
        QTemporaryDir folder;
        const QString programFolder = folder.filePath("encoder programs");
        QVERIFY(QDir().mkpath(programFolder));
        const QString program = programFolder + "/probe";
        QVERIFY(QFile::copy(kProbe, program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        const HSTREAM stream = decodingFixture();
        const QString command = program + " " + folder.path() + " echo";
        const HENCODE encoder = startEncoder(stream, command, 0, nullptr);
        QVERIFY(encoder);
        QVERIFY(BASS_Encode_Stop(encoder));
        BASS_StreamFree(stream);
        QCOMPARE(probeArguments(folder.path()), QStringList({folder.path(), "echo"}));
    }

    void startFailures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<DWORD>("flags");
        QTest::addColumn<int>("error");
        QTest::newRow("missing program") << "/nonexistent/encoder -" << DWORD(0) << BASS_ERROR_FILEOPEN;
        QTest::newRow("empty command line") << "  " << DWORD(0) << BASS_ERROR_ILLPARAM;
        QTest::newRow("24-bit samples") << probeCommand("/tmp") << DWORD(6) << BASS_ERROR_FORMAT;
    }
    void startFailures()
    {
        QFETCH(QString, command);
        QFETCH(DWORD, flags);
        QFETCH(int, error);
        const HSTREAM stream = decodingFixture();
        QCOMPARE(startEncoder(stream, command, flags, nullptr), HENCODE(0));
        // Read straight after the failed start, because the next library call may replace the
        // code.
        QCOMPARE(BASS_ErrorGetCode(), error);
        BASS_StreamFree(stream);
        // The command is a valid one here, so the freed channel is the only thing left to refuse.
        QCOMPARE(startEncoder(stream, probeCommand("/tmp"), 0, nullptr), HENCODE(0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    }

    void aProgramThatDiesIsNoLongerActiveAndTheChannelGoesOn()
    {
        QTemporaryDir folder;
        const HSTREAM stream = decodingFixture();
        const HENCODE encoder = startEncoder(stream, probeCommand(folder.path(), "exit-after 4096"), 0, nullptr);
        QVERIFY(encoder);
        // The full length must still decode after the program has quit: four seconds give 4 *
        // 44100 * 8 = 1411200 bytes.
        QCOMPARE(pump(stream), qint64(ToneSignal().seconds) * 44100 * 8);
        QTRY_COMPARE_WITH_TIMEOUT(BASS_Encode_IsActive(encoder), DWORD(BASS_ACTIVE_STOPPED), 10000);
        // BASS_OK means the handle still exists although its program is gone, so it still has to
        // be stopped.
        QCOMPARE(BASS_ErrorGetCode(), BASS_OK);
        QVERIFY(BASS_Encode_Stop(encoder));
        BASS_StreamFree(stream);
    }

    void freeingTheChannelEndsTheInputOfAnEncoderWithoutAutoFree()
    {
        QTemporaryDir folder;
        Output output;
        const HSTREAM stream = decodingFixture();
        const HENCODE encoder = startEncoder(stream, probeCommand(folder.path()), BASS_ENCODE_NOHEAD, &output);
        QVERIFY(encoder);
        pump(stream);
        QVERIFY(BASS_StreamFree(stream));
        // The program read to the end of its input and ended; the handle stays until it is stopped.
        QTRY_COMPARE_WITH_TIMEOUT(BASS_Encode_IsActive(encoder), DWORD(BASS_ACTIVE_STOPPED), 10000);
        QCOMPARE(BASS_ErrorGetCode(), BASS_OK);
        QVERIFY(BASS_Encode_Stop(encoder));
        // With neither a header nor a conversion, the echo is exactly as long as the decoded
        // floats.
        QCOMPARE(qint64(output.bytes.size()), qint64(ToneSignal().seconds) * 44100 * 8);
        QVERIFY(!BASS_Encode_Stop(encoder));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    }

    // A busy machine can make a program finish slowly: its output is all kept.
    void aStopWaitsForAProgramAsLongAsItGivesOutput()
    {
        QTemporaryDir folder;
        Output output;
        const HSTREAM stream = decodingFixture();
        const HENCODE encoder = startEncoder(stream, probeCommand(folder.path(), "trickle 12"), 0, &output);
        QVERIFY(encoder);
        pump(stream);
        QVERIFY(BASS_Encode_Stop(encoder));
        QCOMPARE(output.bytes, QByteArray(12, 'x'));
        BASS_StreamFree(stream);
    }

    // The stop has to return even though the program would never end by itself, and the handle
    // must be gone afterwards.
    void aStopEndsAProgramThatNeitherWritesNorEnds()
    {
        QTemporaryDir folder;
        const HSTREAM stream = decodingFixture();
        const HENCODE encoder = startEncoder(stream, probeCommand(folder.path(), "hang"), 0, nullptr);
        QVERIFY(encoder);
        pump(stream);
        QVERIFY(BASS_Encode_Stop(encoder));
        QCOMPARE(BASS_Encode_IsActive(encoder), DWORD(0));
        BASS_StreamFree(stream);
    }

    void stoppingFromTheEncoderCallbackEndsTheOutput()
    {
        QTemporaryDir folder;
        Output output;
        output.stopInCallback = true;
        const HSTREAM stream = decodingFixture();
        const HENCODE encoder = startEncoder(stream, probeCommand(folder.path()), 0, &output);
        QVERIFY(encoder);
        pump(stream);
        QTRY_VERIFY(output.stopResult);
        // Leaves time for a stray further callback to arrive; without the wait, the count of 1
        // would prove little.
        QTest::qWait(200);
        QCOMPARE(output.calls.load(), 1);
        QCOMPARE(BASS_Encode_IsActive(encoder), DWORD(BASS_ACTIVE_STOPPED));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        BASS_StreamFree(stream);
    }

    void aPlayingChannelFeedsItsEncoderInRealTime()
    {
        ToneSignal second;
        second.seconds = 1;
        QTemporaryDir folder;
        const QString path = MediaFixtures::path(MediaFixtures::Wav, second);
        // No decode flag, so the library pulls the data itself while playing. No float flag
        // either, so the program's input can be compared directly with the fixture's 16-bit
        // samples.
        const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0, BASS_UNICODE);
        QVERIFY(stream);
        // Atomic because the sync may run on a library thread, and declared here so that it
        // outlives the stream. The lambda captures nothing, as it must convert to a plain function
        // pointer, so the counter travels as user data.
        std::atomic<int> ends {0};
        QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, [](HSYNC, DWORD, DWORD, void* user) {
            ++*static_cast<std::atomic<int>*>(user);
        }, &ends));
        const HENCODE encoder = startEncoder(stream, probeCommand(folder.path()), BASS_ENCODE_NOHEAD, nullptr);
        QVERIFY(encoder);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QTRY_COMPARE_WITH_TIMEOUT(ends.load(), 1, 10000);
        // One second of sound may not rush through; 800 ms allows for buffering at the end.
        QVERIFY(clock.elapsed() > 800);
        QVERIFY(BASS_Encode_Stop(encoder));
        BASS_StreamFree(stream);
        QVERIFY(fileContents(folder.filePath("input")) == MediaFixtures::contents(MediaFixtures::Wav, second).mid(44));
    }
};

VELMORA_TEST_MAIN(TestEncoders)
#include "test_encoders.moc"
