/*
 * Checks both directions of the song tags: reading them from media files into a BASS::Song, and
 * sending them as JSON jobs to the tag writer. The reading tests copy a fixture to a temporary
 * folder, add attributes where needed and compare the song after readFileTags(). The sending tests
 * register a main window, let a CompanionServer play the tag writer, then queue songs and send
 * them. Sending depends on the main window and on the setting for saving tags, both of which are
 * shared between tests and put back by them or by init().
 */
#include "player/mainwindow/saffrel.h"
#include "player/music/cmediatags.h"
#include "player/storage/appsettings.h"
#include "qtextlib/json.h"
#include "tests/support/companionserver.h"
#include "tests/support/taggedfixture.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using TestSupport::CompanionServer;
using TestSupport::MediaFixtures;
using TestSupport::TaggedFixture;

namespace {

// The file name follows the title, so "One" gives /music/One.mp3; nothing has to exist there, as
// these songs are only queued or turned into job text. The & in the artist shows whether a job
// escapes it.
BASS::Song song(const QString& title)
{
    BASS::Song song;
    song.SetArtist(QStringLiteral("Band & Co"));
    song.SetTitle(title);
    song.SetFile(QStringLiteral("/music/%1.mp3").arg(title));
    return song;
}

// A song with fields a reader may or may not overwrite.
BASS::Song keptSong(const QString& file)
{
    BASS::Song kept;
    // "Kept" and 1999 differ from what the fixtures and added attributes hold, so a field that
    // still has them was not touched by the reader.
    kept.SetTitle(QStringLiteral("Kept"));
    kept.SetGenre(QStringLiteral("Kept"));
    kept.SetYear(1999);
    kept.SetLyrics(QStringLiteral("Kept"));
    kept.SetFile(file);
    return kept;
}

// The titles of the jobs in the order they arrived. Messages of other kinds are left out, which
// matters because the tests wait for one message more than there are jobs.
QStringList jobTitles(const CompanionServer& tagWriter)
{
    QStringList titles;
    for (const QString& text : tagWriter.texts(4))
        titles << QT_EXT::parseJson(text).toMap().value(QStringLiteral("SongTitle")).toString();
    return titles;
}

// A song with every field set to a value of its own.
BASS::Song everyFieldSet()
{
    // Each value has to differ from that of a default-made song, as
    // aQueuedRecordIsTheSongInEveryField() checks before it compares the copy. A new field of the
    // song needs a value here and a row in that test's data.
    BASS::Song full;
    full.SetArtist(QStringLiteral("Artist"));
    full.SetAlbum(QStringLiteral("Album"));
    full.SetTitle(QStringLiteral("Title (Live)"));
    full.SetGenre(QStringLiteral("Genre"));
    full.SetComment(QStringLiteral("Comment"));
    full.SetCoverArt(QStringLiteral("/covers/c.jpg"));
    full.SetFile(QStringLiteral("/music/a.mp3"));
    full.SetLyrics(QStringLiteral("Lyrics"));
    full.SetURL(QStringLiteral("http://station.test/"));
    full.SetTrackAuth(QStringLiteral("auth"));
    full.SetDuration(215);
    full.SetBitrate(192);
    full.SetTagKind(3);
    // Negative, so a copy that lost the sign would show.
    full.SetTrackAuthHash(-77);
    full.SetTagsRead(2);
    full.SetHasEmbeddedPicture(1);
    full.SetYear(1999);
    QImage picture(2, 2, QImage::Format_RGB32);
    // A new QImage of a given size has undefined pixels; filling it gives the comparison a
    // definite content.
    picture.fill(Qt::red);
    full.SetPicture(picture);
    return full;
}

using SongField = std::function<QVariant(const BASS::Song&)>;

} // namespace

// Lets QtTest hold the function type in a data column. It has to stand outside any namespace and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(SongField)

class TestCMediaTags : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora")); }
    // Runs before each data row. The row "tags not saved" switches the shared setting off, and the
    // tests after it would otherwise send no jobs.
    void init() { AppSettings::instance().SetSaveAudioTags(true); }

    void aTagJobHoldsTheSevenFieldsOfTheSong()
    {
        BASS::Song full = song(QStringLiteral("Long Title (Live)"));
        full.SetCoverArt(QStringLiteral("/cache/temp_1.jpg"));
        full.SetLyrics(QStringLiteral("la la"));
        full.SetComment(QStringLiteral("Radio X"));
        const QVariantMap job = QT_EXT::parseJson(CMediaTags::tagJobText(full)).toMap();
        // QVariantMap sorts its keys, so this list is alphabetical whatever the order in the JSON
        // text. The comparison is exact: an eighth field fails it just as a missing one does.
        QCOMPARE(job.keys(), QStringList({"Album", "Artist", "Comment", "CoverArt", "File", "Lyrics", "SongTitle"}));
        QCOMPARE(job.value("Artist").toString(), QStringLiteral("Band & Co"));
        QCOMPARE(job.value("SongTitle").toString(), QStringLiteral("Long Title (Live)"));
        QCOMPARE(job.value("CoverArt").toString(), QStringLiteral("/cache/temp_1.jpg"));
        QCOMPARE(job.value("Lyrics").toString(), QStringLiteral("la la"));
        QCOMPARE(job.value("Comment").toString(), QStringLiteral("Radio X"));
        QCOMPARE(job.value("File").toString(), QStringLiteral("/music/Long Title (Live).mp3"));
        // An empty album is still sent.
        QVERIFY(job.contains("Album"));
        // Needs the check above it, because value() gives an empty string for a missing key as
        // well.
        QVERIFY(job.value("Album").toString().isEmpty());
    }

    void queuedSongsGoOutInOrderOnce_data()
    {
        QTest::addColumn<bool>("saveTags");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("tags saved") << true << QStringList({"One", "Two", "Three"});
        QTest::newRow("tags not saved") << false << QStringList();
    }

    void queuedSongsGoOutInOrderOnce()
    {
        QFETCH(bool, saveTags);
        QFETCH(QStringList, sent);
        AppSettings::instance().SetSaveAudioTags(saveTags);
        Saffrel window;
        // Has to be set before sending, since jobs sent without a main window are lost.
        setMainWindow(&window);
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        CMediaTags queue;
        for (const char* title : {"One", "Two", "Three"})
            queue.queueSong(song(QLatin1String(title)));
        queue.sendQueuedSongs();
        // The first call must have emptied the queue; if it had not, the titles would arrive twice
        // as One, Two, Three, One, Two, Three.
        queue.sendQueuedSongs();
        // Waits for 3 + 1 messages with tags saved and for 0 + 1 without. The result is not
        // checked: the comparison of the titles decides, and running out of time does not fail the
        // test by itself.
        tagWriter.waitForMessages(sent.size() + 1, 2000);
        QCOMPARE(jobTitles(tagWriter), sent);
        // The window is a local object, so the global pointer must be cleared before it is
        // destroyed.
        setMainWindow(nullptr);
    }

    // Genre and year come from Windows Media files only; the other readers
    // leave those of the song.
    void aFileIsReadByItsTypeAndRecordsItsTagKind_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("year");
        const QString fixture = TaggedFixture::title();
        QTest::newRow("mp3") << int(MediaFixtures::Mp3) << "a.mp3" << fixture << 1 << "Kept" << 1999;
        // The same MP3 data under .bin still gets kind 1, so the type is found without the help of
        // the name.
        QTest::newRow("mp3 under another name") << int(MediaFixtures::Mp3) << "a.bin" << fixture << 1 << "Kept" << 1999;
        QTest::newRow("mp3, name in capitals") << int(MediaFixtures::Mp3) << "SONG.MP3" << fixture << 1 << "Kept" << 1999;
        QTest::newRow("adts aac with an ape tag") << int(MediaFixtures::Aac) << "a.aac" << fixture << 3 << "Kept" << 1999;
        QTest::newRow("ogg") << int(MediaFixtures::OggVorbis) << "a.ogg" << fixture << 4 << "Kept" << 1999;
        QTest::newRow("flac") << int(MediaFixtures::Flac) << "a.flac" << fixture << 6 << "Kept" << 1999;
        QTest::newRow("windows media") << int(MediaFixtures::Wma) << "a.wma" << fixture << 2 << "Ambient" << 2004;
        // An unknown type leaves the song as it was: the title remains "Kept" and the tag kind 0.
        QTest::newRow("m4a is no known type") << int(MediaFixtures::M4a) << "a.m4a" << "Kept" << 0 << "Kept" << 1999;
    }
    void aFileIsReadByItsTypeAndRecordsItsTagKind()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(int, kind);
        QFETCH(QString, genre);
        QFETCH(int, year);
        QTemporaryDir folder;
        const QString file = TaggedFixture::copy(folder, MediaFixtures::Format(format), name);
        QVERIFY2(!file.isEmpty(), qPrintable(MediaFixtures::lastError()));
        // Genre and year are written into the Windows Media copy alone. The year goes in as the
        // text "2004" and is expected back as the number 2004.
        if (format == MediaFixtures::Wma)
            QVERIFY(TaggedFixture::setWindowsMediaAttributes(file, {{"WM/Genre", "Ambient"}, {"WM/Year", "2004"}}));
        BASS::Song read = keptSong(file);
        CMediaTags().readFileTags(read, true);
        QCOMPARE(read.GetTitle(), title);
        QCOMPARE(read.GetTagKind(), kind);
        QCOMPARE(read.GetGenre(), genre);
        QCOMPARE(read.GetYear(), year);
        // None of the fixtures holds lyrics.
        QCOMPARE(read.GetLyrics(), QStringLiteral("Kept"));
        // Kind 0 means that no reader took the file. keptSong() sets no artist, duration or
        // bitrate, so there is nothing to compare in that case.
        if (kind) {
            QCOMPARE(read.GetArtist(), TaggedFixture::artist());
            QVERIFY(read.GetDuration() > 0);
            QVERIFY(read.GetBitrate() > 0);
        }
    }

    // A file the name calls AAC but that holds no AAC frames is no song.
    void aFileNamedAacWithoutAacFramesLeavesTheSong()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("a.aac"));
        QFile picture(file);
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(MediaFixtures::photo(20 * 1024));
        // Closing writes out the buffered bytes before the reader opens the file by its name.
        picture.close();
        BASS::Song read = keptSong(file);
        CMediaTags().readFileTags(read, true);
        QCOMPARE(read.GetTitle(), QStringLiteral("Kept"));
        // With no tag kind recorded, the name ending alone has not been enough to treat the file
        // as AAC.
        QCOMPARE(read.GetTagKind(), 0);
    }

    void pictureAndLyricsAreReadOnlyWhenAskedFor_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("withPictureAndLyrics");
        QTest::addColumn<bool>("pictureFlag");
        // For MP3 the flag stays false even when the picture itself is read, so callers cannot use
        // it to tell whether GetPicture() holds one.
        QTest::newRow("mp3, asked") << int(MediaFixtures::Mp3) << true << false;
        QTest::newRow("mp3, not asked") << int(MediaFixtures::Mp3) << false << false;
        QTest::newRow("windows media, asked") << int(MediaFixtures::Wma) << true << true;
        // The file says it holds a picture whether or not it is read.
        QTest::newRow("windows media, not asked") << int(MediaFixtures::Wma) << false << true;
    }
    void pictureAndLyricsAreReadOnlyWhenAskedFor()
    {
        QFETCH(int, format);
        QFETCH(bool, withPictureAndLyrics);
        QFETCH(bool, pictureFlag);
        // Width and height differ so that a mix-up of the two would be noticed, and PNG is
        // lossless, so the red can be compared exactly.
        const QByteArray png = MediaFixtures::png(QSize(12, 10), Qt::red);
        const QString lyrics = QStringLiteral("First line\nSecond line");
        QTemporaryDir folder;
        const auto type = MediaFixtures::Format(format);
        const QString file = TaggedFixture::copy(folder, type, QStringLiteral("a.") + MediaFixtures::extension(type));
        QVERIFY2(!file.isEmpty(), qPrintable(MediaFixtures::lastError()));
        // Each type takes its picture and lyrics in its own form: an ID3v2 tag for MP3, named
        // attributes for Windows Media.
        const bool tagged = type == MediaFixtures::Mp3
            ? TaggedFixture::addId3v2PictureAndLyrics(file, png, lyrics)
            : TaggedFixture::setWindowsMediaAttributes(file, {{"WM/Picture", png}, {"WM/Lyrics", lyrics}});
        QVERIFY(tagged);
        BASS::Song read = keptSong(file);
        CMediaTags().readFileTags(read, withPictureAndLyrics);
        QCOMPARE(read.HasEmbeddedPicture(), pictureFlag);
        // When not asked for, the lyrics must remain those of keptSong() although the file holds
        // others; an emptied field would fail too.
        QCOMPARE(read.GetLyrics(), withPictureAndLyrics ? lyrics : QStringLiteral("Kept"));
        QCOMPARE(!read.GetPicture().isNull(), withPictureAndLyrics);
        // Without a request there is no picture, and the pointer must not be dereferenced.
        if (withPictureAndLyrics) {
            QCOMPARE(read.GetPicture()->size(), QSize(12, 10));
            QCOMPARE(QColor(read.GetPicture()->pixel(0, 0)), QColor(Qt::red));
        }
    }

    void songTextsReachTheTagWriterUnchanged_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty album") << "Album" << "";
        // JSON has to escape all three characters; after parsing they must be back as typed, with
        // a real line break before "Part 2".
        QTest::newRow("quote, backslash and line break in the title")
            << "SongTitle" << "Say \"Hi\" \\ Bye\nPart 2";
        // The markup is plain text to the job: neither are the tags stripped nor is &amp; turned
        // into &.
        QTest::newRow("lyrics as the lyrics panel keeps them")
            << "Lyrics" << "Line one<br>Line &amp; two<br><b>Chorus</b>";
        // The | inside the artist must not cut the message short, and é, 中 and the tab must
        // survive the way through JSON and the message's encoding.
        QTest::newRow("the message separator and other scripts")
            << "Artist" << QStringLiteral("AC|DC \u00e9\u4e2d\t");
    }
    void songTextsReachTheTagWriterUnchanged()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        BASS::Song sent = song(QStringLiteral("Title"));
        // Filled first so that the row "empty album" has a value to clear.
        sent.SetAlbum(QStringLiteral("Album"));
        const QHash<QString, std::function<void(const QString&)>> setters = {
            {"Album", [&sent](const QString& value) { sent.SetAlbum(value); }},
            {"SongTitle", [&sent](const QString& value) { sent.SetTitle(value); }},
            {"Lyrics", [&sent](const QString& value) { sent.SetLyrics(value); }},
            {"Artist", [&sent](const QString& value) { sent.SetArtist(value); }},
        };
        // The field name of a data row must be a key of the table above; for another name value()
        // returns an empty function, and calling that throws.
        setters.value(field)(text);
        Saffrel window;
        setMainWindow(&window);
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        CMediaTags tags;
        tags.queueSong(sent);
        tags.sendQueuedSongs();
        // One job and one further message, as in the queue test; the size check below confirms
        // that just one of the two is a job.
        QVERIFY(tagWriter.waitForMessages(2));
        // Cleared ahead of the comparisons, because a failing one returns from the test at once.
        setMainWindow(nullptr);
        const QStringList jobs = tagWriter.texts(4);
        QCOMPARE(jobs.size(), 1);
        const QVariantMap job = QT_EXT::parseJson(jobs.first()).toMap();
        // Tells an empty album that was sent from one that was left out, as both read as an empty
        // string.
        QVERIFY(job.contains(field));
        QCOMPARE(job.value(field).toString(), text);
        QCOMPARE(job.value("File").toString(), sent.GetFile());
    }

    void aQueuedRecordIsTheSongInEveryField_data()
    {
        QTest::addColumn<SongField>("field");
        // Wraps a getter in a function that returns a QVariant, so that one test body can compare
        // fields of different types. The getter is captured by value and outlives this function
        // with the row's data.
        const auto text = [](QString (BASS::Song::*getter)() const) {
            return SongField([getter](const BASS::Song& song) { return QVariant((song.*getter)()); });
        };
        const auto number = [](int (BASS::Song::*getter)() const) {
            return SongField([getter](const BASS::Song& song) { return QVariant((song.*getter)()); });
        };
        QTest::newRow("artist") << text(&BASS::Song::GetArtist);
        QTest::newRow("album") << text(&BASS::Song::GetAlbum);
        QTest::newRow("title") << SongField([](const BASS::Song& song) { return QVariant(song.GetTitle()); });
        QTest::newRow("genre") << text(&BASS::Song::GetGenre);
        QTest::newRow("comment") << text(&BASS::Song::GetComment);
        QTest::newRow("cover art") << text(&BASS::Song::GetCoverArt);
        QTest::newRow("file") << text(&BASS::Song::GetFile);
        QTest::newRow("lyrics") << text(&BASS::Song::GetLyrics);
        QTest::newRow("address") << text(&BASS::Song::GetURL);
        QTest::newRow("track authorisation") << text(&BASS::Song::GetTrackAuth);
        QTest::newRow("duration") << number(&BASS::Song::GetDuration);
        QTest::newRow("bitrate") << number(&BASS::Song::GetBitrate);
        QTest::newRow("tag kind") << number(&BASS::Song::GetTagKind);
        QTest::newRow("authorisation hash") << number(&BASS::Song::GetTrackAuthHash);
        QTest::newRow("tags read") << number(&BASS::Song::GetTagsRead);
        QTest::newRow("year") << number(&BASS::Song::GetYear);
        QTest::newRow("embedded picture flag")
            << SongField([](const BASS::Song& song) { return QVariant(song.HasEmbeddedPicture()); });
        // Compares the image and not the pointer, which may differ between two equal songs. A song
        // without a picture gives an invalid QVariant.
        QTest::newRow("picture") << SongField([](const BASS::Song& song) {
            return song.GetPicture() ? QVariant::fromValue(*song.GetPicture()) : QVariant();
        });
    }

    void aQueuedRecordIsTheSongInEveryField()
    {
        QFETCH(SongField, field);
        const BASS::Song full = everyFieldSet();
        const BASS::Song empty;
        // Guards the test itself: if the value equalled the default, the comparison at the end
        // would pass even for a field that is never copied.
        QVERIFY(field(full) != field(empty));
        // Starts as an empty record and receives the song by assignment, so a field left out there
        // would keep its default and fail below.
        auto record = QSharedPointer<CMediaTags::SongTags>::create();
        *record = full;
        QCOMPARE(field(*record), field(full));
    }

    void withoutAMainWindowTheJobsAreDropped()
    {
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        CMediaTags queue;
        queue.queueSong(song(QStringLiteral("Lost")));
        // No main window is set at this point, so the job is taken off the queue without being
        // sent.
        queue.sendQueuedSongs();
        Saffrel window;
        setMainWindow(&window);
        // The window exists now, but the lost job must not come back. The wait gives a message
        // time to arrive, and messages() covers all kinds, not just jobs.
        queue.sendQueuedSongs();
        QTest::qWait(300);
        QVERIFY(tagWriter.messages().isEmpty());
        setMainWindow(nullptr);
    }
};

VELMORA_TEST_MAIN(TestCMediaTags)
#include "test_cmediatags.moc"
