#include "bassqt/crecord.h"
#include "tests/support/testmain.h"

using BASS::CRecord;

namespace {

// No encoder of the library has this handle; stopping it fails quietly.
const DWORD kSomeEncoder = 0x7fff0001;

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCRecord : public QObject
{
    Q_OBJECT
private slots:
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
        record.AddRecordedBytes(0xffffffff);
        record.IncRecordedSeconds();
        record.IncSongSeconds();
        record.IncSongSeconds();
        record.IncBufferedSeconds();
        QCOMPARE(record.GetRecordedBytes(), quint64(0xffffffff) + 3);
        QCOMPARE(record.GetSongSeconds(), 2);
        QCOMPARE(record.GetBufferedSeconds(), 1);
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
        record.Write("early", 5);
        const QString path = folder.filePath("song.mp3");
        QVERIFY(record.OpenFile(path));
        QVERIFY(record.IsRecording());
        QCOMPARE(record.GetRecordedSeconds(), 0);
        QCOMPARE(record.GetSongSeconds(), 0);
        QVERIFY(record.Write("late", 4));
        record.Stop();
        QVERIFY(!record.IsRecording());
        QCOMPARE(fileContents(path), QByteArray("earlylate"));
    }

    void whileEncodingTheFileGetsOnlyTheEncodersOutput()
    {
        QTemporaryDir folder;
        CRecord record;
        record.Write("stream", 6);
        record.SetEncoder(kSomeEncoder);
        QVERIFY(record.IsEncoding());
        QVERIFY(record.IsRecording());
        const QString path = folder.filePath("encoded.mp3");
        QVERIFY(record.OpenFile(path));
        QVERIFY(record.Write("encoded", 7));
        record.Stop();
        QCOMPARE(fileContents(path), QByteArray("encoded"));
        QVERIFY(record.HasBufferedData());
    }

    void stopReturnsToIdleAndASecondStopDoesNothing()
    {
        QTemporaryDir folder;
        CRecord record;
        record.SetEncoder(kSomeEncoder);
        record.SetWmaEncoder(kSomeEncoder + 1);
        QVERIFY(record.OpenFile(folder.filePath("stopped.wma")));
        record.Stop();
        QCOMPARE(record.GetEncoder(), DWORD(0));
        QCOMPARE(record.GetWmaEncoder(), DWORD(0));
        QVERIFY(!record.IsRecording());
        record.Stop();
        QVERIFY(!record.IsRecording());
    }

    void aNewEncoderReplacesTheOldOne()
    {
        CRecord record;
        record.SetEncoder(kSomeEncoder);
        record.SetEncoder(kSomeEncoder + 2);
        QCOMPARE(record.GetEncoder(), kSomeEncoder + 2);
        record.SetWmaEncoder(kSomeEncoder);
        record.SetWmaEncoder(0);
        QCOMPARE(record.GetWmaEncoder(), DWORD(0));
    }

    void keepsACopyOfTheSong()
    {
        CRecord record;
        BASS::Song song;
        song.SetArtist("ABBA");
        record.SetSong(song);
        song.SetArtist("other");
        QCOMPARE(record.GetSong().GetArtist(), QString("ABBA"));
    }
};

VELMORA_TEST_MAIN(TestCRecord)
#include "test_crecord.moc"
