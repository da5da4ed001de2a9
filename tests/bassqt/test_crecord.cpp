/*
 * Checks how CRecord keeps its counters, its buffer, the output file and the encoder handles
 * together. Data written while no file is open is buffered, and OpenFile() puts it at the start of
 * the file unless an encoder is set. The encoders are real BASS handles, so a test can ask the
 * library itself whether Stop() or a replacement has ended them. BASS is initialised once for all
 * tests, before any stream is created.
 */
#include "bassqt/crecord.h"
#include "tests/support/filecontents.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

using BASS::CRecord;
using TestSupport::fileContents;

namespace {

// The stand-in for an encoder program: it writes what it reads.
HENCODE startCopyingEncoder(HSTREAM stream)
{
    const QString program = QStandardPaths::findExecutable("cat");
    // No wave header is sent to the program. The path is held in a variable because utf16() only
    // points into it.
    return BASS_Encode_Start(stream, program.utf16(), BASS_UNICODE | BASS_ENCODE_NOHEAD, nullptr, nullptr);
}

HSTREAM decodingWav()
{
    const QString path = TestSupport::MediaFixtures::path(TestSupport::MediaFixtures::Wav);
    // A decoding channel is not played, so it passes on no samples by itself and the encoder's
    // input stays quiet during a test.
    return BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0, BASS_UNICODE | BASS_STREAM_DECODE);
}

HWMENCODE openWmaEncoder(const QString& path)
{
    return BASS_WMA_EncodeOpenFile(44100, 2, BASS_WMA_ENCODE_STANDARD | BASS_UNICODE, 128000, path.utf16());
}

} // namespace

class TestCRecord : public QObject
{
    Q_OBJECT
private slots:
    // Device 0 is the "no sound" device, so the tests also run on a machine without a sound card.
    void initTestCase() { QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr)); }
    void cleanupTestCase() { BASS_Free(); }

    void startsIdleWithCountersAtZero()
    {
        CRecord record;
        QVERIFY(!record.IsRecording());
        QVERIFY(!record.IsEncoding());
        QVERIFY(!record.HasBufferedData());
        QCOMPARE(record.GetRecordedBytes(), quint64(0));
        QCOMPARE(record.GetRecordedSeconds(), 0);
        QCOMPARE(record.GetSongSeconds(), 0);
        QCOMPARE(record.GetBufferedSeconds(), 0);
        QCOMPARE(record.GetEncoderParams().sampleRate, 0);
    }

    void countersGrowAndResetEmptiesThemAndTheBuffer()
    {
        CRecord record;
        record.Write("abc", 3);
        record.AddRecordedBytes(3);
        // Takes the sum past 32 bits: 3 + 4294967295 = 4294967298, which a 32-bit counter would
        // turn into 2.
        record.AddRecordedBytes(0xffffffff);
        record.IncRecordedSeconds();
        record.IncSongSeconds();
        record.IncSongSeconds();
        record.IncBufferedSeconds();
        QCOMPARE(record.GetRecordedBytes(), quint64(0xffffffff) + 3);
        QCOMPARE(record.GetSongSeconds(), 2);
        QCOMPARE(record.GetBufferedSeconds(), 1);
        // Clears only the song's seconds; the seconds of the whole recording go on counting.
        record.ResetSongSeconds();
        QCOMPARE(record.GetSongSeconds(), 0);
        QCOMPARE(record.GetRecordedSeconds(), 1);
        record.Reset();
        QCOMPARE(record.GetRecordedBytes(), quint64(0));
        QCOMPARE(record.GetRecordedSeconds(), 0);
        QCOMPARE(record.GetBufferedSeconds(), 0);
        QVERIFY(!record.HasBufferedData());
    }

    void openingAFileRestartsTheSecondsAndRecords()
    {
        QTemporaryDir folder;
        CRecord record;
        record.IncRecordedSeconds();
        record.IncSongSeconds();
        // No file is open yet, so these bytes wait in the buffer.
        record.Write("early", 5);
        const QString path = folder.filePath("song.mp3");
        QVERIFY(record.OpenFile(path));
        QVERIFY(record.IsRecording());
        // Opening a file sets both second counters back but must not lose the buffered bytes.
        QCOMPARE(record.GetRecordedSeconds(), 0);
        QCOMPARE(record.GetSongSeconds(), 0);
        QVERIFY(record.Write("late", 4));
        record.Stop();
        QVERIFY(!record.IsRecording());
        // The buffered part comes first, then what was written after opening.
        QCOMPARE(fileContents(path), QByteArray("earlylate"));
    }

    void whileEncodingTheFileGetsOnlyTheEncodersOutput()
    {
        QTemporaryDir folder;
        CRecord record;
        // Buffered before the encoder is set. These are raw stream bytes, which must not end up in
        // front of encoded data.
        record.Write("stream", 6);
        const HSTREAM stream = decodingWav();
        record.SetEncoder(startCopyingEncoder(stream));
        QVERIFY(record.IsEncoding());
        // An encoder alone counts as recording, even before a file is open.
        QVERIFY(record.IsRecording());
        const QString path = folder.filePath("encoded.mp3");
        QVERIFY(record.OpenFile(path));
        QVERIFY(record.Write("encoded", 7));
        record.Stop();
        QCOMPARE(fileContents(path), QByteArray("encoded"));
        // The six early bytes were neither written to the file nor thrown away by Stop().
        QVERIFY(record.HasBufferedData());
        BASS_StreamFree(stream);
    }

    void stopEndsEncodersAndFileAndASecondStopDoesNothing()
    {
        QTemporaryDir folder;
        CRecord record;
        const HSTREAM stream = decodingWav();
        const HENCODE encoder = startCopyingEncoder(stream);
        const HWMENCODE wma = openWmaEncoder(folder.filePath("stopped.wma"));
        QVERIFY(encoder && wma);
        record.SetEncoder(encoder);
        record.SetWmaEncoder(wma);
        QVERIFY(record.OpenFile(folder.filePath("stopped.mp3")));
        record.Stop();
        QCOMPARE(record.GetEncoder(), HENCODE(0));
        QCOMPARE(record.GetWmaEncoder(), HWMENCODE(0));
        QVERIFY(!record.IsRecording());
        QCOMPARE(BASS_Encode_IsActive(encoder), DWORD(BASS_ACTIVE_STOPPED));
        // The write fails because the handle is closed. Four bytes are one frame of 16-bit stereo,
        // so the size is not the reason.
        QVERIFY(!BASS_WMA_EncodeWrite(wma, "\0\0\0\0", 4));
        // The handles are zero by now, so there must be nothing left to end a second time.
        record.Stop();
        QVERIFY(!record.IsRecording());
        BASS_StreamFree(stream);
    }

    void aNewEncoderStopsTheOldOne()
    {
        QTemporaryDir folder;
        CRecord record;
        const HSTREAM stream = decodingWav();
        const HENCODE first = startCopyingEncoder(stream);
        const HENCODE second = startCopyingEncoder(stream);
        QVERIFY(first && second);
        record.SetEncoder(first);
        record.SetEncoder(second);
        QCOMPARE(record.GetEncoder(), second);
        // Both encoders sit on the same stream, so replacing one must end just that handle and
        // leave the other active.
        QCOMPARE(BASS_Encode_IsActive(first), DWORD(BASS_ACTIVE_STOPPED));
        QCOMPARE(BASS_Encode_IsActive(second), DWORD(BASS_ACTIVE_PLAYING));

        const HWMENCODE firstWma = openWmaEncoder(folder.filePath("first.wma"));
        record.SetWmaEncoder(firstWma);
        record.SetWmaEncoder(openWmaEncoder(folder.filePath("second.wma")));
        QVERIFY(!BASS_WMA_EncodeWrite(firstWma, "\0\0\0\0", 4));
        // The same kind of write succeeds on the new handle, which shows that the failure above
        // comes from the closing.
        QVERIFY(BASS_WMA_EncodeWrite(record.GetWmaEncoder(), "\0\0\0\0", 4));
        record.Stop();
        BASS_StreamFree(stream);
    }

    void keepsACopyOfTheSong()
    {
        CRecord record;
        BASS::Song song;
        song.SetArtist("ABBA");
        record.SetSong(song);
        // Changed only after SetSong(), so a stored reference would show "other".
        song.SetArtist("other");
        QCOMPARE(record.GetSong().GetArtist(), QString("ABBA"));
    }
};

VELMORA_TEST_MAIN(TestCRecord)
#include "test_crecord.moc"
