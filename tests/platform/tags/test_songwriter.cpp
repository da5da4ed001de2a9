/*
 * Exercises FileTags from recognising a file's type to writing a song's fields and clearing
 * leftover copies. The write tests put a fixture into a temporary folder, call writeSong with the
 * values of song(), and then check the result through FileTags::read, through TagLib directly, or
 * by comparing raw bytes. Going through TagLib shows where and how a field was stored, which
 * reading back with the same layer could not. The refusal tests check the other side: the file
 * keeps its bytes, an error is set and no working copy stays in the folder.
 */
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
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/xiphcomment.h>

#include <sys/stat.h>

using Tags::FileTags;
using Tags::FileTagValues;
using TestSupport::MediaFixtures;

namespace {

// The values shared by the write tests. They reach beyond ASCII (Ä, and an en dash that Latin-1
// lacks too) and hold a line break in the lyrics, so a wrong text encoding shows up on reading
// back. Genre and year stay empty here; a test that needs them sets them on its own copy.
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
    // QFile::copy also copies the permissions, so a read-only source would give a copy that cannot
    // be written. An empty result stands for a failure in any of the three steps, and callers
    // check for it before they go on.
    return !source.isEmpty() && QFile::copy(source, path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)
        ? path
        : QString();
}

// Hidden is needed because the writer's copies have names that begin with a dot; without it a
// leftover copy would go unseen. System adds entries such as FIFOs. The names come back sorted,
// which the list comparisons depend on.
QStringList folderEntries(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Counts the frames with this id. It gives -1 when the file has no ID3v2 tag at all and 0 when the
// tag lacks the frame, so a missing tag can be told from a missing field.
int id3v2Frames(const QString& path, const char* id)
{
    // The false skips reading the audio properties, as only the tag is looked at.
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
        // The enums travel as int because QVariant stores an int without any type registration;
        // the test casts the format back.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("MP3") << int(MediaFixtures::Mp3) << "a.mp3" << int(FileTags::Mpeg);
        QTest::newRow("MPEG audio named .bin") << int(MediaFixtures::Mp3) << "a.bin" << int(FileTags::Mpeg);
        // Contents and name disagree here, and the contents win: a Windows Media file called a.mp3
        // is WindowsMedia, not Mpeg.
        QTest::newRow("Windows Media named .mp3") << int(MediaFixtures::Wma) << "a.mp3" << int(FileTags::WindowsMedia);
        QTest::newRow("Ogg Vorbis") << int(MediaFixtures::OggVorbis) << "a.ogg" << int(FileTags::OggVorbis);
        QTest::newRow("FLAC") << int(MediaFixtures::Flac) << "a.flac" << int(FileTags::Flac);
        QTest::newRow("ADTS") << int(MediaFixtures::Aac) << "a.aac" << int(FileTags::Aac);
        QTest::newRow("ADTS named .mp3") << int(MediaFixtures::Aac) << "a.mp3" << int(FileTags::Aac);
        // Other means that the contents were recognised but are not one of the kinds written here.
        // The .mp3 name must not turn such a file into Mpeg, or writeSong would treat a WAV file
        // as MPEG audio.
        QTest::newRow("WAV named .mp3") << int(MediaFixtures::Wav) << "a.mp3" << int(FileTags::Other);
        QTest::newRow("M4A named .aac") << int(MediaFixtures::M4a) << "a.aac" << int(FileTags::Other);
        // Opus shares the Ogg container with Vorbis, so finding an Ogg page is not enough to call
        // the file OggVorbis.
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
        // The ending is compared without regard to case, so x.MP3 and x.Flac both count. An ending
        // that is not known gives Unknown rather than Other.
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
        // Plain text matches no audio format, which leaves the name as the only thing to go by.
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

        // From here on the stored form is checked, which FileTags::read does not show.
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        const TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
        QVERIFY(tag);
        // Major version 3 is ID3v2.3. Saving as 2.4 would break this check and the TYER check
        // below, as 2.4 stores the date in TDRC.
        QCOMPARE(tag->header()->majorVersion(), 3u);
        QCOMPARE(tag->genre().to8Bit(true), std::string("Jazz"));
        QCOMPARE(tag->year(), 2004u);
        // Searched for in the raw bytes because TagLib turns an old TYER frame into TDRC while it
        // reads, so its frame map would not show which one is in the file.
        QVERIFY(TestSupport::fileContents(path).contains("TYER"));
        const auto* comment = static_cast<TagLib::ID3v2::CommentsFrame*>(tag->frameListMap()["COMM"].front());
        QCOMPARE(comment->language(), TagLib::ByteVector("eng"));
        // Comments and lyrics frames are told apart by language and description. An empty
        // description marks the plain one, and a described frame could be passed over by a reader
        // that looks for that.
        QVERIFY(comment->description().isEmpty());
        const auto* lyrics = static_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(tag->frameListMap()["USLT"].front());
        QCOMPARE(lyrics->language(), TagLib::ByteVector("eng"));
        QVERIFY(lyrics->description().isEmpty());
        const auto* picture = static_cast<TagLib::ID3v2::AttachedPictureFrame*>(tag->frameListMap()["APIC"].front());
        // A tag can hold several pictures with different roles, so the role is checked as well as
        // the image bytes.
        QCOMPARE(picture->type(), TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    }

    // Readers that look at the old tag first find the song there too.
    void anId3v1TagTheFileHasGetsTheSameTexts()
    {
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        {
            // The braces close this TagLib file before writeSong opens the same path, so the
            // writer finds the finished tag on disk.
            TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
            // The true creates the tag when the fixture has none; without it the call could return
            // null.
            file.ID3v1Tag(true)->setArtist("Old artist");
            QVERIFY(file.save(TagLib::MPEG::File::ID3v1));
        }
        QString error;
        QVERIFY2(FileTags::writeSong(path, song(), &error), qPrintable(error));
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        QVERIFY(file.hasID3v1Tag());
        // ID3v1 text is Latin-1 by TagLib's default, so the Ä of the artist survives. The title is
        // not compared: its en dash has no place in Latin-1.
        QCOMPARE(file.ID3v1Tag()->artist(), TagLib::String(song().artist.toStdWString()));
        QCOMPARE(file.ID3v1Tag()->album(), TagLib::String("Album"));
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
        QTest::newRow("Windows Media") << int(MediaFixtures::Wma);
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
        // Taken after the first write, not before it, since the first write is meant to change the
        // file. The second must then leave every byte the same, which covers padding and the order
        // of fields as well as the texts.
        const QByteArray once = TestSupport::fileContents(path);
        QVERIFY2(FileTags::writeSong(path, song(), &error), qPrintable(error));
        QCOMPARE(TestSupport::fileContents(path), once);
        // Equal bytes alone would not reveal a duplicate that the first write had already made,
        // for instance beside a frame from the fixture, so the MP3 frames are counted too.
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
        // The false leaves lyrics and picture out of the request, so only the short texts and the
        // length are compared here.
        QVERIFY(FileTags::read(path, type, false, &read));
        QCOMPARE(read.artist, song().artist);
        QCOMPARE(read.album, song().album);
        QCOMPARE(read.title, song().title);
        QCOMPARE(read.duration, 4);
        // A FLAC file can also carry ID3 tags around its own metadata. The song has to go into the
        // Vorbis comment alone, because a second tag could later disagree with it.
        if (type == FileTags::Flac) {
            TagLib::FLAC::File file(QFile::encodeName(path).constData(), false);
            QVERIFY(!file.hasID3v1Tag());
            QVERIFY(!file.hasID3v2Tag());
            QCOMPARE(file.xiphComment()->artist(), TagLib::String(song().artist.toStdWString()));
        }
    }

    void aWindowsMediaFileGetsEveryField()
    {
        // Genre and year are empty in song(), so they take no part in this comparison.
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Wma, QStringLiteral("a.wma"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        QString error;
        QVERIFY2(FileTags::writeSong(path, song(), &error), qPrintable(error));
        FileTagValues read;
        QVERIFY(FileTags::read(path, FileTags::WindowsMedia, true, &read));
        QCOMPARE(read.artist, song().artist);
        QCOMPARE(read.album, song().album);
        QCOMPARE(read.title, song().title);
        QCOMPARE(read.comment, song().comment);
        QCOMPARE(read.lyrics, song().lyrics);
        QCOMPARE(read.picture, song().picture);
        QCOMPARE(read.duration, 4);
    }

    // The file keeps its own comment and lyrics when the song has none.
    void aWindowsMediaFileKeepsItsDescriptionWhenNoCommentComes()
    {
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Wma, QStringLiteral("a.wma"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        QString error;
        // Puts a comment, lyrics and a picture into the file first; without this write there would
        // be nothing for the second one to keep.
        QVERIFY2(FileTags::writeSong(path, song(), &error), qPrintable(error));
        // Only the title changes and three fields are emptied. An empty field means that the
        // file's value stays, not that it is to be deleted, so the result mixes "Second" with the
        // first write's comment, lyrics and picture.
        FileTagValues bare = song();
        bare.title = QStringLiteral("Second");
        bare.comment.clear();
        bare.lyrics.clear();
        bare.picture.clear();
        QVERIFY2(FileTags::writeSong(path, bare, &error), qPrintable(error));
        FileTagValues read;
        QVERIFY(FileTags::read(path, FileTags::WindowsMedia, true, &read));
        QCOMPARE(read.title, QStringLiteral("Second"));
        QCOMPARE(read.comment, song().comment);
        QCOMPARE(read.lyrics, song().lyrics);
        QCOMPARE(read.picture, song().picture);
    }

    // The audio frames stay byte for byte; the tag follows them.
    void anAdtsFileGetsAnApeTagAtItsEnd_data()
    {
        QTest::addColumn<bool>("id3Inside");
        QTest::newRow("plain") << false;
        // The tag library looks for an ID3v2 tag all through data it does
        // not know as MPEG audio, and finds one with a title here.
        QTest::newRow("audio holding the bytes of an ID3v2 tag") << true;
    }
    void anAdtsFileGetsAnApeTagAtItsEnd()
    {
        QFETCH(bool, id3Inside);
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Aac, QStringLiteral("x.aac"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        if (id3Inside) {
            QByteArray bytes = TestSupport::fileContents(path);
            const QByteArray tag = QByteArray::fromHex("49443303000000000010") + "TIT2"
                + QByteArray::fromHex("00000006000000") + "Bogus";
            // Overwrites as many bytes as the tag is long (10 + 4 + 7 + 5 = 26) in the middle of
            // the file, so the size does not change and no byte after that stretch moves.
            bytes.replace(bytes.size() / 2, tag.size(), tag);
            QVERIFY(TestSupport::writeFile(path, bytes));
        }
        // Read after the tag bytes were planted, so they count as audio that the writer must leave
        // alone.
        const QByteArray audio = TestSupport::fileContents(path);
        FileTagValues written = song();
        written.genre.clear();
        QString error;
        QVERIFY2(FileTags::writeSong(path, written, &error), qPrintable(error));
        // The second write has to find the tag of the first and replace it. If it appended
        // another, the count of APETAGEX below would be 4 instead of 2.
        QVERIFY2(FileTags::writeSong(path, written, &error), qPrintable(error));
        const QByteArray tagged = TestSupport::fileContents(path);
        // Together these two checks say that the original bytes come first and unchanged and that
        // the tag begins right after them, with nothing in between.
        QVERIFY(tagged.startsWith(audio));
        QVERIFY(tagged.mid(audio.size()).startsWith("APETAGEX"));
        QCOMPARE(tagged.count("APETAGEX"), 2); // the header and footer of one tag

        // TagLib's MPEG class serves here because it looks for an APE tag at the end of the file.
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        QVERIFY(file.APETag());
        const TagLib::APE::ItemListMap items = file.APETag()->itemListMap();
        QCOMPARE(items["ARTIST"].toString(), TagLib::String(written.artist.toStdWString()));
        QCOMPARE(items["ALBUM"].toString(), TagLib::String(written.album.toStdWString()));
        QCOMPARE(items["TITLE"].toString(), TagLib::String(written.title.toStdWString()));
        // An empty field must leave no item behind, rather than an item with an empty text.
        QVERIFY(!items.contains("GENRE"));
        FileTagValues read;
        QVERIFY(FileTags::read(path, FileTags::Aac, false, &read));
        // In the row with planted bytes a reader that trusted TagLib's ID3v2 search would give
        // "Bogus" here. The title must come from the APE tag.
        QCOMPARE(read.title, written.title);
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
        // The name promises MPEG audio and the contents deny it. Writing by name would put an ID3
        // tag on a WAV file.
        QTest::newRow("WAV named .mp3") << int(MediaFixtures::Wav) << "a.mp3";
        // A format of -1 means that the test makes a text file instead of copying a fixture. Its
        // type goes by the name and is Mpeg, so here the refusal cannot come from the type and has
        // to come on opening the file.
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
        // The message names the file, so that a failure among many files can be traced to one of
        // them.
        QVERIFY(error.contains(path));
        QCOMPARE(TestSupport::fileContents(path), before);
        // The listing includes hidden names, so a copy left by the refused write would show up as
        // a second entry.
        QCOMPARE(folderEntries(folder), QStringList{name});
    }

    void aFailedWriteLeavesTheFileAndNoCopy()
    {
        QTemporaryDir folder;
        const QString path = fixture(folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        // Read before the folder is locked, as the state that the failed write must leave.
        const QByteArray before = TestSupport::fileContents(path);
        {
            // Here the folder is what refuses, not the file, whose own permissions still let its
            // owner write. A writer that fell back to changing the file in place would succeed and
            // fail this test. The braces end the lock before the folder is listed.
            TestSupport::UnwritableFolder unwritable(folder.path());
            QString error;
            QVERIFY(!FileTags::writeSong(path, song(), &error));
            QVERIFY(!error.isEmpty());
        }
        QCOMPARE(TestSupport::fileContents(path), before);
        QCOMPARE(folderEntries(folder), QStringList{"a.mp3"});
    }

    // Only a regular file is opened: a pipe would hold the writer for ever.
    void onlyARegularFileIsWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to an MP3") << "link";
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device") << "device";
    }
    void onlyARegularFileIsWritten()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        const QString mp3 = fixture(folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        QVERIFY2(!mp3.isEmpty(), qPrintable(MediaFixtures::lastError()));
        const QByteArray before = TestSupport::fileContents(mp3);
        QString target = folder.filePath(QStringLiteral("b.mp3"));
        // The link points at a real MP3, so its target would pass every check of the contents. It
        // has to be refused for being a link.
        if (kind == "link")
            QVERIFY(QFile::link(mp3, target));
        else if (kind == "folder")
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("b.mp3")));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else
            target = QStringLiteral("/dev/null");
        QString error;
        QVERIFY(!FileTags::writeSong(target, song(), &error));
        QVERIFY(error.contains(target));
        // A write that followed the link would change this file.
        QCOMPARE(TestSupport::fileContents(mp3), before);
        // A finished copy renamed over the link would leave the MP3 unchanged but turn the link
        // into a regular file, so the kind of the target is checked as well.
        QCOMPARE(QFileInfo(target).isSymLink(), kind == "link");
        // The entries differ from kind to kind, so only the mark in the names of working copies is
        // searched for.
        QCOMPARE(folderEntries(folder).filter(".lumaset-"), QStringList());
    }

    void theWrittenFileKeepsItsPermissions_data()
    {
        QTest::addColumn<int>("mode");
        // The writer replaces the file by a copy, and a new file gets its own mode. The rows
        // differ in their group and other bits, so one fixed mode for the copy could satisfy at
        // most one of them.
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
        // Set with chmod because, unlike a mode given on creation, it is not narrowed by the
        // umask; 0660 would otherwise often become 0640.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        QString error;
        QVERIFY2(FileTags::writeSong(path, song(), &error), qPrintable(error));
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        // The mask 07777 keeps the set-user, set-group and sticky bits with the nine permission
        // bits and drops the file type, so an extra special bit would fail as well.
        QCOMPARE(int(status.st_mode & 07777), mode);
    }

    // The copy's name is cut to fit beside a name of 250 bytes.
    void aFileWithALongNameIsWritten()
    {
        QTemporaryDir folder;
        // An odd byte count: a cut by bytes would split a character.
        const QString name = QStringLiteral("x") + QString(122, QChar(0x00e4)) + QStringLiteral(".mp3");
        // In UTF-8 the name takes 1 + 122 * 2 + 4 = 249 bytes. A copy named like the stale ones
        // adds a dot, ".lumaset-" and six characters, 16 bytes in all, and 265 is beyond the 255
        // that common Linux file systems allow. The name must therefore be shortened, and between
        // characters.
        const QString path = fixture(folder, MediaFixtures::Mp3, name);
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        QString error;
        QVERIFY2(FileTags::writeSong(path, song(), &error), qPrintable(error));
        FileTagValues read;
        QVERIFY(FileTags::read(path, FileTags::Mpeg, false, &read));
        QCOMPARE(read.title, song().title);
        QCOMPARE(folderEntries(folder), QStringList{name});
    }

    void staleCopiesGoAndNothingElse()
    {
        QTemporaryDir folder;
        // A working copy's name is a dot, the file's name, ".lumaset-" and six letters or digits.
        const QStringList stale = {".a.mp3.lumaset-Ab12Cd", ".song - x.ogg.lumaset-000000"};
        // Near misses, each lacking part of that pattern: a suffix of four characters instead of
        // six, no leading dot, or no mark at all. Such files may belong to someone else, so the
        // clean-up must leave them.
        const QStringList kept = {"a.mp3", ".a.mp3.lumaset-Ab12", "a.mp3.lumaset-Ab12Cd", ".hidden", "b.lumaset-Ab12Cd"};
        for (const QString& name : stale + kept)
            QVERIFY(TestSupport::writeFile(folder.filePath(name), "x"));
        // The link's name fits the pattern completely, yet it has to stay, because the clean-up
        // removes regular files only.
        QVERIFY(QFile::link(folder.filePath("a.mp3"), folder.filePath(".b.mp3.lumaset-Ab12Cd")));
        FileTags::removeStaleCopies(folder.path());
        QStringList expected = kept + QStringList{".b.mp3.lumaset-Ab12Cd"};
        // Sorted because folderEntries returns its names in order and QCOMPARE on lists minds the
        // order.
        expected.sort();
        QCOMPARE(folderEntries(folder), expected);
    }
};

VELMORA_TEST_MAIN(TestSongWriter)
#include "test_songwriter.moc"
