#include "platform/tags/filetags.h"
#include "tests/support/filecontents.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/xiphcomment.h>

#include <sys/stat.h>

using Tags::FileTags;
using Tags::FileTagValues;
using TestSupport::MediaFixtures;

namespace {

FileTagValues song()
{
    FileTagValues values;
    values.artist = QStringLiteral("Ärtist");
    values.album = QStringLiteral("Album");
    values.title = QStringLiteral("Title – one");
    values.comment = QStringLiteral("Station");
    values.lyrics = QStringLiteral("l1\nl2 x");
    values.picture = MediaFixtures::png(QSize(16, 16));
    values.pictureMime = QStringLiteral("image/png");
    return values;
}

// A copy of the format's fixture, under the name.
QString fixture(const QTemporaryDir& folder, MediaFixtures::Format format, const QString& name)
{
    const QString path = folder.filePath(name);
    const QString source = MediaFixtures::path(format);
    return !source.isEmpty() && QFile::copy(source, path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)
        ? path
        : QString();
}

QStringList folderEntries(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

int id3v2Frames(const QString& path, const char* id)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    return file.ID3v2Tag() ? int(file.ID3v2Tag()->frameListMap()[id].size()) : -1;
}

} // namespace

class TestSongWriter : public QObject
{
    Q_OBJECT
private slots:
    void theTypeComesFromTheContentsFirst_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("MP3") << int(MediaFixtures::Mp3) << "a.mp3" << int(FileTags::Mpeg);
        QTest::newRow("MPEG audio named .bin") << int(MediaFixtures::Mp3) << "a.bin" << int(FileTags::Mpeg);
        QTest::newRow("Windows Media named .mp3") << int(MediaFixtures::Wma) << "a.mp3" << int(FileTags::WindowsMedia);
        QTest::newRow("Ogg Vorbis") << int(MediaFixtures::OggVorbis) << "a.ogg" << int(FileTags::OggVorbis);
        QTest::newRow("FLAC") << int(MediaFixtures::Flac) << "a.flac" << int(FileTags::Flac);
        QTest::newRow("ADTS") << int(MediaFixtures::Aac) << "a.aac" << int(FileTags::Aac);
        QTest::newRow("ADTS named .mp3") << int(MediaFixtures::Aac) << "a.mp3" << int(FileTags::Aac);
        QTest::newRow("WAV named .mp3") << int(MediaFixtures::Wav) << "a.mp3" << int(FileTags::Other);
        QTest::newRow("M4A named .aac") << int(MediaFixtures::M4a) << "a.aac" << int(FileTags::Other);
        QTest::newRow("Opus named .ogg") << int(MediaFixtures::Opus) << "a.ogg" << int(FileTags::Other);
    }
    void theTypeComesFromTheContentsFirst()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        QFETCH(int, type);
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Format(format), name);
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        QCOMPARE(FileTags::fileType(path), type);
    }

    void unknownContentsGoByTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("upper-case .MP3") << "x.MP3" << int(FileTags::Mpeg);
        QTest::newRow(".Flac") << "x.Flac" << int(FileTags::Flac);
        QTest::newRow(".txt") << "x.txt" << int(FileTags::Unknown);
    }
    void unknownContentsGoByTheName()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QVERIFY(TestSupport::writeFile(path, "just some text\n"));
        QCOMPARE(FileTags::fileType(path), type);
    }

    void anMp3FileGetsEveryField()
    {
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        FileTagValues written = song();
        written.genre = QStringLiteral("Jazz");
        written.year = QStringLiteral("2004");
        QString error;
        QVERIFY2(FileTags::writeSong(path, written, &error), qPrintable(error));
        FileTagValues read;
        QVERIFY(FileTags::read(path, FileTags::Mpeg, true, &read));
        QCOMPARE(read.artist, written.artist);
        QCOMPARE(read.album, written.album);
        QCOMPARE(read.title, written.title);
        QCOMPARE(read.comment, written.comment);
        QCOMPARE(read.lyrics, written.lyrics);
        QCOMPARE(read.picture, written.picture);
        QCOMPARE(read.pictureMime, QStringLiteral("image/png"));
        QCOMPARE(read.duration, 4);

        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        const TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
        QVERIFY(tag);
        QCOMPARE(tag->header()->majorVersion(), 3u);
        QCOMPARE(tag->genre().to8Bit(true), std::string("Jazz"));
        QCOMPARE(tag->year(), 2004u);
        const auto* comment = static_cast<TagLib::ID3v2::CommentsFrame*>(tag->frameListMap()["COMM"].front());
        QCOMPARE(comment->language(), TagLib::ByteVector("eng"));
        QVERIFY(comment->description().isEmpty());
        const auto* lyrics = static_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(tag->frameListMap()["USLT"].front());
        QCOMPARE(lyrics->language(), TagLib::ByteVector("eng"));
        QVERIFY(lyrics->description().isEmpty());
        const auto* picture = static_cast<TagLib::ID3v2::AttachedPictureFrame*>(tag->frameListMap()["APIC"].front());
        QCOMPARE(picture->type(), TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    }

    // Each field replaces what the file had: no second frame, and the same
    // bytes after a second write.
    void writingTwiceEqualsWritingOnce_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("MP3") << int(MediaFixtures::Mp3);
        QTest::newRow("Ogg Vorbis") << int(MediaFixtures::OggVorbis);
        QTest::newRow("FLAC") << int(MediaFixtures::Flac);
        QTest::newRow("ADTS") << int(MediaFixtures::Aac);
    }
    void writingTwiceEqualsWritingOnce()
    {
        QFETCH(int, format);
        const auto kind = MediaFixtures::Format(format);
        QTemporaryDir folder;
        const QString path = fixture(folder, kind, QStringLiteral("a.") + MediaFixtures::extension(kind));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        QString error;
        QVERIFY2(FileTags::writeSong(path, song(), &error), qPrintable(error));
        const QByteArray once = TestSupport::fileContents(path);
        QVERIFY2(FileTags::writeSong(path, song(), &error), qPrintable(error));
        QCOMPARE(TestSupport::fileContents(path), once);
        if (kind == MediaFixtures::Mp3) {
            for (const char* id : {"TPE1", "TALB", "TIT2", "COMM", "USLT", "APIC"})
                QCOMPARE(id3v2Frames(path, id), 1);
        }
    }

    void oggAndFlacFilesGetVorbisComments_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("type");
        QTest::newRow("Ogg Vorbis") << int(MediaFixtures::OggVorbis) << int(FileTags::OggVorbis);
        QTest::newRow("FLAC") << int(MediaFixtures::Flac) << int(FileTags::Flac);
    }
    void oggAndFlacFilesGetVorbisComments()
    {
        QFETCH(int, format);
        QFETCH(int, type);
        const auto kind = MediaFixtures::Format(format);
        QTemporaryDir folder;
        const QString path = fixture(folder, kind, QStringLiteral("a.") + MediaFixtures::extension(kind));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        QString error;
        QVERIFY2(FileTags::writeSong(path, song(), &error), qPrintable(error));
        FileTagValues read;
        QVERIFY(FileTags::read(path, type, false, &read));
        QCOMPARE(read.artist, song().artist);
        QCOMPARE(read.album, song().album);
        QCOMPARE(read.title, song().title);
        QCOMPARE(read.duration, 4);
        if (type == FileTags::Flac) {
            TagLib::FLAC::File file(QFile::encodeName(path).constData(), false);
            QVERIFY(!file.hasID3v1Tag());
            QVERIFY(!file.hasID3v2Tag());
            QCOMPARE(file.xiphComment()->artist(), TagLib::String(song().artist.toStdWString()));
        }
    }

    // The audio frames stay byte for byte; the tag follows them.
    void anAdtsFileGetsAnApeTagAtItsEnd()
    {
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Aac, QStringLiteral("x.aac"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        const QByteArray audio = TestSupport::fileContents(path);
        FileTagValues written = song();
        written.genre.clear();
        QString error;
        QVERIFY2(FileTags::writeSong(path, written, &error), qPrintable(error));
        QVERIFY2(FileTags::writeSong(path, written, &error), qPrintable(error));
        const QByteArray tagged = TestSupport::fileContents(path);
        QVERIFY(tagged.startsWith(audio));
        QVERIFY(tagged.mid(audio.size()).startsWith("APETAGEX"));
        QCOMPARE(tagged.count("APETAGEX"), 2); // the header and footer of one tag

        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        QVERIFY(file.APETag());
        const TagLib::APE::ItemListMap items = file.APETag()->itemListMap();
        QCOMPARE(items["ARTIST"].toString(), TagLib::String(written.artist.toStdWString()));
        QCOMPARE(items["ALBUM"].toString(), TagLib::String(written.album.toStdWString()));
        QCOMPARE(items["TITLE"].toString(), TagLib::String(written.title.toStdWString()));
        QVERIFY(!items.contains("GENRE"));
        QVERIFY(!file.hasID3v2Tag());
        FileTagValues read;
        QVERIFY(FileTags::read(path, FileTags::Aac, false, &read));
        QCOMPARE(read.duration, 4);
    }

    // Files the tag layer cannot open as a kind it writes stay as they were.
    void otherFilesAreLeftByteEqual_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("M4A") << int(MediaFixtures::M4a) << "a.m4a";
        QTest::newRow("Opus") << int(MediaFixtures::Opus) << "a.opus";
        QTest::newRow("WAV") << int(MediaFixtures::Wav) << "a.wav";
        QTest::newRow("WAV named .mp3") << int(MediaFixtures::Wav) << "a.mp3";
        QTest::newRow("text named .MP3") << -1 << "x.MP3";
    }
    void otherFilesAreLeftByteEqual()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        QTemporaryDir folder;
        QString path = folder.filePath(name);
        if (format < 0)
            QVERIFY(TestSupport::writeFile(path, QByteArray("no audio here\n").repeated(100)));
        else
            path = fixture(folder, MediaFixtures::Format(format), name);
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        const QByteArray before = TestSupport::fileContents(path);
        QString error;
        QVERIFY(!FileTags::writeSong(path, song(), &error));
        QVERIFY(error.contains(path));
        QCOMPARE(TestSupport::fileContents(path), before);
        QCOMPARE(folderEntries(folder), QStringList{name});
    }

    void aFailedWriteLeavesTheFileAndNoCopy()
    {
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        const QByteArray before = TestSupport::fileContents(path);
        {
            TestSupport::UnwritableFolder unwritable(folder.path());
            QString error;
            QVERIFY(!FileTags::writeSong(path, song(), &error));
            QVERIFY(!error.isEmpty());
        }
        QCOMPARE(TestSupport::fileContents(path), before);
        QCOMPARE(folderEntries(folder), QStringList{"a.mp3"});
    }

    void aLinkOrAFolderIsNotWritten()
    {
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        const QByteArray before = TestSupport::fileContents(path);
        const QString link = folder.filePath(QStringLiteral("link.mp3"));
        QVERIFY(QFile::link(path, link));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("d.mp3")));
        QString error;
        QVERIFY(!FileTags::writeSong(link, song(), &error));
        QVERIFY(!FileTags::writeSong(folder.filePath(QStringLiteral("d.mp3")), song(), &error));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(TestSupport::fileContents(path), before);
    }

    void theWrittenFileKeepsItsPermissions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("owner only") << 0600;
        QTest::newRow("group and others read") << 0644;
        QTest::newRow("group writes") << 0660;
    }
    void theWrittenFileKeepsItsPermissions()
    {
        QFETCH(int, mode);
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        QString error;
        QVERIFY2(FileTags::writeSong(path, song(), &error), qPrintable(error));
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), mode);
    }

    void staleCopiesGoAndNothingElse()
    {
        QTemporaryDir folder;
        const QStringList stale = {".a.mp3.lumaset-Ab12Cd", ".song - x.ogg.lumaset-000000"};
        const QStringList kept = {"a.mp3", ".a.mp3.lumaset-Ab12", "a.mp3.lumaset-Ab12Cd", ".hidden", "b.lumaset-Ab12Cd"};
        for (const QString& name : stale + kept)
            QVERIFY(TestSupport::writeFile(folder.filePath(name), "x"));
        QVERIFY(QFile::link(folder.filePath("a.mp3"), folder.filePath(".b.mp3.lumaset-Ab12Cd")));
        FileTags::removeStaleCopies(folder.path());
        QStringList expected = kept + QStringList{".b.mp3.lumaset-Ab12Cd"};
        expected.sort();
        QCOMPARE(folderEntries(folder), expected);
    }
};

VELMORA_TEST_MAIN(TestSongWriter)
#include "test_songwriter.moc"
