/*
 * Checks the side file that keeps song texts, pictures and lyrics next to a recording.
 * writeEntry() runs the four writing calls in their order, and each run adds one entry to the .bin
 * file that sideFilePath() names after the recording. readEntries() then turns that file back into
 * a list of entries. Some tests compare raw bytes or write them by hand, which pins the file
 * format itself and not just the agreement of writer and reader. All files lie in one temporary
 * folder shared by the tests.
 */
#include "player/playback/recmetadatabin.h"
#include "tests/bassqt/streamsong.h"
#include "tests/support/filecontents.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using TestSupport::fileContents;

namespace {

using Entries = QList<RecMetaDataBin::MetadataPtr>;

// The start of a song is recorded plus buffered minus song seconds, and the song seconds become
// its duration. Recorded 330 with a song of 130 and nothing buffered starts at 200.
RecMetaDataBin::Position position(const QString& recording, quint32 recorded, quint32 buffered, quint32 song)
{
    RecMetaDataBin::Position at;
    at.recordingPath = recording;
    at.recordedSeconds = recorded;
    at.bufferedSeconds = buffered;
    at.songSeconds = song;
    return at;
}

// A picture with a shape, so that a lost or swapped picture shows; on
// JPEG's 16-pixel blocks, which it keeps nearly as they were.
QPixmap cover(const QColor& color)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.fillRect(16, 16, 32, 16, Qt::white);
    return QPixmap::fromImage(image);
}

// Writes one whole entry. setMetadata() comes first because it hands over what the three others
// write, and their order is the order of the parts in the file. Without an album or lyrics those
// parts are still written, with counts of 0.
void writeEntry(RecMetaDataBin& side, const RecMetaDataBin::Position& at, const BASS::Song& ended,
                const BASS::AlbumInfo* album = nullptr, const QString& lyrics = QString())
{
    side.setMetadata(album, at, ended, lyrics);
    side.writeEntryHeader();
    side.WriteCoverArt();
    side.writeLyrics();
}

// Whether two pictures match within JPEG's losses, away from the edges.
bool samePicture(const QPixmap& a, const QPixmap& b)
{
    const QImage x = a.toImage();
    const QImage y = b.toImage();
    if (x.size() != y.size())
        return false;
    // The points lie in the top left corner, inside the white box and in the bottom right corner,
    // so both a wrong colour and a lost shape are noticed.
    for (const QPoint& at : {QPoint(4, 4), QPoint(32, 24), QPoint(60, 44)}) {
        const QColor p = x.pixelColor(at);
        const QColor q = y.pixelColor(at);
        if (qAbs(p.red() - q.red()) > 32 || qAbs(p.green() - q.green()) > 32 || qAbs(p.blue() - q.blue()) > 32) {
            qWarning() << at << p << q;
            return false;
        }
    }
    return true;
}

// QDataStream writes big-endian unless told otherwise, while the side file has the lowest byte
// first.
QByteArray le32(qint32 value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << value;
    return bytes;
}

QByteArray le64(qint64 value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << value;
    return bytes;
}

} // namespace

class TestRecMetaDataBin : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_folder.isValid()); }

    void anEntryWithoutPictureOrLyricsHasTheExactBytes()
    {
        RecMetaDataBin side;
        const QString recording = m_folder.filePath("exact.mp3");
        // The start is 300 + 5 - 125 = 180, which is b4 in the bytes below, and the duration of
        // 125 is 7d. Both take eight bytes; the counts and block numbers take four.
        writeEntry(side, position(recording, 300, 5, 125), streamSong("A", "B"));
        QCOMPARE(fileContents(m_folder.filePath("exact.bin")).toHex(' '),
                 QByteArray("b4 00 00 00 00 00 00 00 7d 00 00 00 00 00 00 00 05 00 00 00 41 20 2d 20 42 02 00 00 00 "
                            "00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00"));
    }

    void theSideFileReplacesTheLastExtension_data()
    {
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QString>("side");
        QTest::newRow("lower case") << "/r/Station - 18.May.2012_10.30.mp3" << "/r/Station - 18.May.2012_10.30.bin";
        QTest::newRow("capitals") << "/r/x.MP3" << "/r/x.bin";
        // Only the end of the file name may change, not the same extension in a folder name.
        QTest::newRow("extension in a folder name") << "/r/a.mp3/x.mp3" << "/r/a.mp3/x.bin";
        QTest::newRow("no extension") << "/r/x" << "/r/x.bin";
    }

    void theSideFileReplacesTheLastExtension()
    {
        QFETCH(QString, recording);
        QTEST(RecMetaDataBin::sideFilePath(recording), "side");
    }

    void lyricsAreKeptFrom128Characters_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("stored");
        QTest::newRow("127") << 127 << false;
        QTest::newRow("128") << 128 << true;
    }

    void lyricsAreKeptFrom128Characters()
    {
        QFETCH(int, length);
        QFETCH(bool, stored);
        RecMetaDataBin side;
        const QString recording = m_folder.filePath(QStringLiteral("lyrics%1.mp3").arg(length));
        // The limit counts characters, not bytes: 127 of these already take 254 bytes and are
        // still left out.
        const QString lyrics(length, QChar(0x00e9)); // two UTF-8 bytes each
        writeEntry(side, position(recording, 10, 0, 10), streamSong("A", "B"), nullptr, lyrics);
        const QByteArray bytes = fileContents(RecMetaDataBin::sideFilePath(recording));
        // Skips the start, the duration, the text count, the five bytes of "A - B" and a picture
        // block of a number and three zero counts. What remains is the lyrics block: 8 bytes of
        // number and count, then the text, so 8 + 2 * 128 = 264 for the longer row.
        const QByteArray lyricsBlock = bytes.mid(8 + 8 + 4 + 5 + 16);
        QCOMPARE(lyricsBlock.size(), stored ? 8 + 2 * length : 8);
        Entries entries;
        side.readEntries(recording, entries);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0)->lyrics, stored ? lyrics : QString());
    }

    void entriesComeBackWithTheirPicturesAndTexts()
    {
        RecMetaDataBin side;
        const QString recording = m_folder.filePath("three.ogg");
        BASS::AlbumInfo album;
        album.SetTitle(QStringLiteral("Album One"));
        album.SetSmallImageUrl(QStringLiteral("http://127.0.0.1/s.jpg"));
        // With both addresses set, the large one is expected back.
        album.SetLargeImageUrl(QStringLiteral("http://127.0.0.1/l.jpg"));
        album.GetCoverImage() = cover(Qt::red);
        const QString lyrics(200, QLatin1Char('l'));
        writeEntry(side, position(recording, 200, 0, 200), streamSong("Ärtist", "Søng"), &album, lyrics);
        // A known album title without a picture is not written.
        BASS::AlbumInfo titleOnly;
        titleOnly.SetTitle(QStringLiteral("No Picture"));
        writeEntry(side, position(recording, 330, 0, 130), streamSong("Artist Two", ""), &titleOnly);
        writeEntry(side, position(recording, 400, 0, 70), streamSong("", ""));

        Entries entries;
        side.readEntries(recording, entries);
        QCOMPARE(entries.size(), 3);
        const RecMetaDataBin::Metadata& first = *entries.at(0);
        QCOMPARE(first.start, 0);
        QCOMPARE(first.duration, 200);
        QCOMPARE(first.songText, QStringLiteral("Ärtist - Søng"));
        QCOMPARE(first.albumTitle, QStringLiteral("Album One"));
        QCOMPARE(first.imageUrl, QStringLiteral("http://127.0.0.1/l.jpg"));
        QCOMPARE(first.cover().size(), QSize(64, 48));
        QVERIFY(samePicture(first.cover(), cover(Qt::red)));
        QCOMPARE(first.lyrics, lyrics);
        // Starts follow from the running total: 200 - 200 = 0, 330 - 130 = 200 and 400 - 70 = 330.
        // An empty title leaves no " - " behind the artist.
        const RecMetaDataBin::Metadata& second = *entries.at(1);
        QCOMPARE(second.start, 200);
        QCOMPARE(second.duration, 130);
        QCOMPARE(second.songText, QStringLiteral("Artist Two"));
        QVERIFY(second.cover().isNull());
        QVERIFY(second.albumTitle.isEmpty());
        QVERIFY(second.lyrics.isEmpty());
        QCOMPARE(entries.at(2)->start, 330);
        QVERIFY(entries.at(2)->songText.isEmpty());
    }

    void theListIsAddedTo()
    {
        RecMetaDataBin side;
        const QString recording = m_folder.filePath("add.mp3");
        writeEntry(side, position(recording, 10, 0, 10), streamSong("A", "B"));
        // The list already holds an entry, which reading must leave in place.
        Entries entries {RecMetaDataBin::MetadataPtr::create()};
        side.readEntries(recording, entries);
        QCOMPARE(entries.size(), 2);
    }

    void readingStopsAtAnEntryOfNoLength()
    {
        RecMetaDataBin side;
        const QString recording = m_folder.filePath("stop.mp3");
        writeEntry(side, position(recording, 10, 0, 10), streamSong("A", "B"));
        // A duration of 0 ends the reading, so neither this entry nor the complete one after it
        // comes back.
        writeEntry(side, position(recording, 0, 0, 0), streamSong("Zero", "Entry"));
        writeEntry(side, position(recording, 30, 0, 20), streamSong("C", "D"));
        Entries entries;
        side.readEntries(recording, entries);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0)->songText, QStringLiteral("A - B"));
    }

    void blocksAreReadInEitherOrderAndAPictureIsDecodedWhenAsked()
    {
        const QString recording = m_folder.filePath("order.mp3");
        const QByteArray lyrics(130, 'x');
        // An entry by hand: start 5, duration 60, and the text "S" behind its count. Then come
        // block 1, the lyrics, and block 2 with title, image address and picture, each behind its
        // count. The writer puts block 2 first, so the reader has to go by the number and not by
        // the position.
        QVERIFY(TestSupport::writeFile(RecMetaDataBin::sideFilePath(recording),
                                       le64(5) + le64(60) + le32(1) + "S" + le32(1) + le32(lyrics.size()) + lyrics
                                           + le32(2) + le32(2) + "Al" + le32(0) + le32(4) + "junk"));
        Entries entries;
        RecMetaDataBin().readEntries(recording, entries);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0)->lyrics, QString::fromLatin1(lyrics));
        QCOMPARE(entries.at(0)->albumTitle, QStringLiteral("Al"));
        // Bytes that are no picture give none.
        QCOMPARE(entries.at(0)->coverData, QByteArray("junk"));
        QVERIFY(entries.at(0)->cover().isNull());
    }

    void aDamagedFileGivesTheEntriesBeforeTheDamage_data()
    {
        QTest::addColumn<QByteArray>("tail");
        // Each tail has a duration of 10, so reading goes on into the damage instead of stopping
        // at a zero. The counts are -1, then 1000 with 5 bytes left, then 99999 with none left.
        QTest::newRow("negative count") << le64(70) + le64(10) + le32(-1);
        QTest::newRow("count past the end") << le64(70) + le64(10) + le32(1000) + "short";
        QTest::newRow("picture count past the end") << le64(70) + le64(10) + le32(0) + le32(2) + le32(0) + le32(0)
                                                           + le32(99999);
    }

    void aDamagedFileGivesTheEntriesBeforeTheDamage()
    {
        QFETCH(QByteArray, tail);
        RecMetaDataBin side;
        const QString recording = m_folder.filePath("damaged.mp3");
        // The rows share one file name and writing appends, so the file of the row before has to
        // go first.
        QFile::remove(RecMetaDataBin::sideFilePath(recording));
        writeEntry(side, position(recording, 60, 0, 60), streamSong("A", "B"));
        QFile file(RecMetaDataBin::sideFilePath(recording));
        QVERIFY(file.open(QIODevice::Append));
        file.write(tail);
        file.close();
        Entries entries;
        side.readEntries(recording, entries);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0)->songText, QStringLiteral("A - B"));
    }

    void anEmptyOrMissingSideFileGivesNoEntryAndStaysAsItWas()
    {
        const QString empty = m_folder.filePath("empty.mp3");
        QVERIFY(TestSupport::writeFile(RecMetaDataBin::sideFilePath(empty), QByteArray()));
        Entries entries;
        RecMetaDataBin side;
        side.readEntries(empty, entries);
        const QString missing = m_folder.filePath("missing.mp3");
        side.readEntries(missing, entries);
        QVERIFY(entries.isEmpty());
        // Reading must not create the file it fails to find.
        QVERIFY(!QFile::exists(RecMetaDataBin::sideFilePath(missing)));
    }

    void aSideFileThatCannotBeOpenedIsNotWritten()
    {
        RecMetaDataBin side;
        // The folder does not exist, so the file cannot be opened. The writing calls must get
        // through this without creating anything.
        const QString recording = m_folder.filePath("no such folder/x.mp3");
        writeEntry(side, position(recording, 10, 0, 10), streamSong("A", "B"));
        QVERIFY(!QFile::exists(RecMetaDataBin::sideFilePath(recording)));
    }

private:
    // Removed with its contents when the test object goes. Since it outlives each single test, the
    // tests use file names of their own.
    QTemporaryDir m_folder;
};

VELMORA_TEST_MAIN(TestRecMetaDataBin)
#include "test_recmetadatabin.moc"
