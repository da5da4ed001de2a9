/*
 * Runs the tag writer on real media files and checks the result by reading the tags back or
 * comparing bytes. Each test copies a fixture into a temporary folder, fills a song that points at
 * the copy, saves it and looks at the file again. The tests cover the tag kind per format, files
 * that must stay untouched, repeated writes, and which covers are embedded, kept or deleted.
 */
#include "tagwriter/cmediatags.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/tagwriter/tagjobfixtures.h"

#include <QTemporaryDir>

using namespace TagJobFixtures;
using Tags::FileTags;
using TestSupport::MediaFixtures;

namespace {

BASS::Song fullSong(const QString& file)
{
    BASS::Song song;
    song.SetFile(file);
    song.SetArtist(QStringLiteral("Artist"));
    song.SetTitle(QStringLiteral("Title"));
    song.SetAlbum(QStringLiteral("Album"));
    song.SetComment(QStringLiteral("Station"));
    // The markup is there to be converted: the tests expect the line break tag as a newline and
    // the bold tags dropped, so this reads back as "l1", a newline and "l2 x".
    song.SetLyrics(QStringLiteral("l1<br>l2 <b>x</b>"));
    return song;
}

} // namespace

class TestCMediaTags : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row. Replacing the pointer deletes the
    // previous folder with its files, so rows can reuse a name such as a.mp3.
    void init() { m_folder = std::make_unique<QTemporaryDir>(); }

    void eachFormatGetsItsOwnTagKind_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        // True where comment and lyrics are expected in the file as well as artist, title and
        // album.
        QTest::addColumn<bool>("everything");
        QTest::newRow("MP3") << int(MediaFixtures::Mp3) << "a.mp3" << int(FileTags::Mpeg) << true;
        // The same MPEG audio under a foreign extension: the row passes only if the kind is found
        // from the content, not from the name.
        QTest::newRow("MPEG audio named .bin") << int(MediaFixtures::Mp3) << "a.bin" << int(FileTags::Mpeg) << true;
        QTest::newRow("ADTS") << int(MediaFixtures::Aac) << "a.aac" << int(FileTags::Aac) << false;
        QTest::newRow("Ogg Vorbis") << int(MediaFixtures::OggVorbis) << "a.ogg" << int(FileTags::OggVorbis) << false;
        QTest::newRow("FLAC") << int(MediaFixtures::Flac) << "a.flac" << int(FileTags::Flac) << false;
    }

    void eachFormatGetsItsOwnTagKind()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(bool, everything);
        const QString file = copyOf(*m_folder, MediaFixtures::Format(format), name);
        QVERIFY(!file.isEmpty());
        BASS::Song song = fullSong(file);
        CMediaTags tags;
        QVERIFY(tags.DoSaveTags(&song));
        const Tags::FileTagValues read = readBack(file, type);
        QCOMPARE(read.artist, QStringLiteral("Artist"));
        QCOMPARE(read.title, QStringLiteral("Title"));
        QCOMPARE(read.album, QStringLiteral("Album"));
        // In the rows marked false the song still carries a comment, yet it must read back empty.
        // Their lyrics are not compared.
        QCOMPARE(read.comment, everything ? QStringLiteral("Station") : QString());
        if (everything)
            QCOMPARE(read.lyrics, QStringLiteral("l1\nl2 x"));
    }

    void filesOfNoKnownKindAreLeftByteEqual_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("M4A") << int(MediaFixtures::M4a) << "a.m4a";
        QTest::newRow("Opus") << int(MediaFixtures::Opus) << "a.opus";
        QTest::newRow("WAV") << int(MediaFixtures::Wav) << "a.wav";
        // The format -1 stands for no fixture: the test writes a plain text file instead. Its
        // extension alone must not make it count as an MP3.
        QTest::newRow("text named .MP3") << -1 << "x.MP3";
    }

    void filesOfNoKnownKindAreLeftByteEqual()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        const QString file = format < 0 ? writeFile(m_folder->filePath(name), "not audio at all\n")
                                        : copyOf(*m_folder, MediaFixtures::Format(format), name);
        QVERIFY(!file.isEmpty());
        // Taken before the save, since the refusal is judged by the bytes and not just by the
        // returned false.
        const QByteArray before = contents(file);
        BASS::Song song = fullSong(file);
        CMediaTags tags;
        QVERIFY(!tags.DoSaveTags(&song));
        QCOMPARE(contents(file), before);
        // Hidden files are counted too, so a working copy left beside the refused file would make
        // this 2 and fail.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void aJobWrittenTwiceEqualsOneWrite_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("MP3") << int(MediaFixtures::Mp3) << "mp3";
        QTest::newRow("ADTS") << int(MediaFixtures::Aac) << "aac";
        QTest::newRow("Ogg Vorbis") << int(MediaFixtures::OggVorbis) << "ogg";
    }

    void aJobWrittenTwiceEqualsOneWrite()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        const QString once = copyOf(*m_folder, MediaFixtures::Format(format), QStringLiteral("once.") + name);
        const QString twice = copyOf(*m_folder, MediaFixtures::Format(format), QStringLiteral("twice.") + name);
        CMediaTags tags;
        BASS::Song first = fullSong(once);
        QVERIFY(tags.DoSaveTags(&first));
        // One file is written once and the other twice with the same values. A writer that added
        // frames or padding on each pass would make the second file differ.
        for (int i = 0; i < 2; ++i) {
            // DoSaveTags takes a pointer to a song it may change, so each pass gets a fresh one.
            BASS::Song again = fullSong(twice);
            QVERIFY(tags.DoSaveTags(&again));
        }
        // The two files have different names, so this also fails if a file name finds its way into
        // the tags.
        QCOMPARE(contents(twice), contents(once));
    }

    // Velmora's temporary picture goes once the file is written; any other
    // picture file is the user's and stays. What is no picture is not embedded.
    void theCoverIsEmbeddedAndOnlyVelmorasTemporaryPictureGoes_data()
    {
        QTest::addColumn<QString>("coverName");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("removed");
        // Of the four rows only this one has both the Cache folder and the temp_ name. The next
        // two rows each change one of these, and the picture must then survive.
        QTest::newRow("Velmora's temporary picture") << "Cache/temp_12.jpg" << true << true;
        QTest::newRow("a picture named otherwise") << "Cache/cover.jpg" << true << false;
        QTest::newRow("a temporary name outside Cache") << "Pictures/temp_12.jpg" << true << false;
        // This has the same path as the second row but no picture inside, so the save must succeed
        // with nothing embedded and the file left in place.
        QTest::newRow("a text file") << "Cache/cover.jpg" << false << false;
    }

    void theCoverIsEmbeddedAndOnlyVelmorasTemporaryPictureGoes()
    {
        QFETCH(QString, coverName);
        QFETCH(bool, picture);
        QFETCH(bool, removed);
        const QString cover = m_folder->filePath(coverName);
        QVERIFY(QDir().mkpath(QFileInfo(cover).absolutePath()));
        const QByteArray bytes = picture ? MediaFixtures::photo(20000) : QByteArray("no picture\n");
        QVERIFY(!writeFile(cover, bytes).isEmpty());
        const QString file = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        BASS::Song song = fullSong(file);
        song.SetCoverArt(cover);
        CMediaTags tags;
        QVERIFY(tags.DoSaveTags(&song));
        // The embedded picture must be the cover file's bytes unchanged, not a re-encoded image.
        QCOMPARE(readBack(file, FileTags::Mpeg).picture, picture ? bytes : QByteArray());
        QCOMPARE(QFileInfo::exists(cover), !removed);
    }

    void aCoverTooLargeOrNotLocalIsNotEmbedded_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("file: address") << "file://%1/cover.jpg";
        QTest::newRow("ftp: address") << "ftp://127.0.0.1/cover.jpg";
        QTest::newRow("web address for an MP3") << "http://127.0.0.1:1/cover.jpg";
        QTest::newRow("relative path") << "cover.jpg";
        QTest::newRow("over 10 MB") << "%1/big.jpg";
    }

    void aCoverTooLargeOrNotLocalIsNotEmbedded()
    {
        QFETCH(QString, location);
        QVERIFY(!writeFile(m_folder->filePath(QStringLiteral("cover.jpg")), MediaFixtures::photo(20000)).isEmpty());
        QByteArray big = MediaFixtures::photo(20000);
        // Adds 10,485,760 zero bytes behind a real photo. The file still begins as a picture but
        // is over 10 MB by the length of the photo.
        big.append(QByteArray(10 * 1024 * 1024, '\0'));
        QVERIFY(!writeFile(m_folder->filePath(QStringLiteral("big.jpg")), big).isEmpty());
        const QString file = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        BASS::Song song = fullSong(file);
        // Only locations with a place marker go through arg(); the others are used as they stand.
        song.SetCoverArt(location.contains(QLatin1String("%1")) ? location.arg(m_folder->path()) : location);
        CMediaTags tags;
        // A cover that is turned down must not fail the job: the save still reports success and
        // only the picture is absent.
        QVERIFY(tags.DoSaveTags(&song));
        QVERIFY(readBack(file, FileTags::Mpeg).picture.isEmpty());
    }

    // Windows Media covers may come from the web; the file keeps its own
    // comment and lyrics when the job brings none.
    void aWindowsMediaFileGetsEveryFieldAndAWebCover()
    {
        // The server has to live through both saves, as the second one asks it for a cover as
        // well.
        TestSupport::LocalHttpServer server;
        QVERIFY(server.start());
        const QByteArray photo = MediaFixtures::photo(20000);
        TestSupport::HttpRoute cover;
        cover.body = photo;
        server.route("/cover.jpg", cover);
        const QString file = copyOf(*m_folder, MediaFixtures::Wma, QStringLiteral("a.wma"));
        BASS::Song song = fullSong(file);
        song.SetCoverArt(server.url(QStringLiteral("/cover.jpg")).toString());
        CMediaTags tags;
        QVERIFY(tags.DoSaveTags(&song));
        Tags::FileTagValues read = readBack(file, FileTags::WindowsMedia);
        QCOMPARE(read.artist, QStringLiteral("Artist"));
        QCOMPARE(read.title, QStringLiteral("Title"));
        QCOMPARE(read.album, QStringLiteral("Album"));
        QCOMPARE(read.comment, QStringLiteral("Station"));
        QCOMPARE(read.lyrics, QStringLiteral("l1\nl2 x"));
        QCOMPARE(read.picture, photo);

        // This second job sets only the file, the artist and a cover address, to show which old
        // values survive a job that leaves them out.
        BASS::Song next;
        next.SetFile(file);
        next.SetArtist(QStringLiteral("Next"));
        // No route is registered for this address, so there is no cover to fetch, and the save
        // must still succeed.
        next.SetCoverArt(server.url(QStringLiteral("/missing.jpg")).toString());
        QVERIFY(tags.DoSaveTags(&next));
        read = readBack(file, FileTags::WindowsMedia);
        QCOMPARE(read.artist, QStringLiteral("Next"));
        QCOMPARE(read.comment, QStringLiteral("Station"));
        QCOMPARE(read.lyrics, QStringLiteral("l1\nl2 x"));
        // A cover that could not be fetched leaves the picture from the first job in the file
        // instead of clearing it.
        QCOMPARE(read.picture, photo);
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

VELMORA_TEST_MAIN(TestCMediaTags)
#include "test_cmediatags.moc"
