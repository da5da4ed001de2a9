/*
 * Saves lists of Video objects to a text file with Video::saveList, reads them back with
 * Video::loadList, and compares the file's bytes, the loaded fields or both. Reading is also
 * tested on files written byte by byte, so that lines saveList would not produce are covered too.
 * Videos made for saving belong to the test, while loaded ones go into a LoadedVideos, because
 * loadList leaves their deletion to its caller. The two failure tests also collect the message
 * boxes that a failed load or save brings up.
 */
#include "player/storage/video.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/filecontents.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using TestSupport::fileContents;

namespace {

// The order matters: the tests fill this by position with braces, in the same order as the parts
// of a line in the file.
struct Fields
{
    QString id, url, thumbnail, title, duration;
};

// The caller owns the new video. The tests put it into a unique_ptr or into the list of a
// LoadedVideos.
Video* makeVideo(const Fields& f)
{
    DownloadVideo record;
    record.id = f.id;
    record.url = f.url;
    record.thumbnail = f.thumbnail;
    record.title = f.title;
    record.duration = f.duration;
    auto* video = new Video;
    video->setRecord(record);
    return video;
}

// Gives the fields in the order of the file, so that one comparison covers a whole video, against
// either another video or a list of expected parts.
QStringList fieldsOf(const Video* video)
{
    return {video->videoId(), video->url(), video->thumbnail(), video->title(), video->duration()};
}

// Owns what loadList made.
struct LoadedVideos
{
    QVector<Video*> list;
    // A failed QVERIFY returns from the test at once. The destructor still runs then and frees
    // whatever had been appended to the list.
    ~LoadedVideos() { qDeleteAll(list); }
};

} // namespace

// The video list file of the bookmark backup: one "|"-separated UTF-8 line
// per video.
class TestVideoListFile : public QObject
{
    Q_OBJECT
private slots:
    void savedVideosReadBackInOrder()
    {
        // The unique_ptrs keep the videos alive; the vector below holds plain pointers to them and
        // must not outlive them.
        std::vector<std::unique_ptr<Video>> owned;
        owned.emplace_back(makeVideo({"a1", "https://v/watch?v=a1", "https://i/a1.jpg", "Größe – Live", "215"}));
        owned.emplace_back(makeVideo({"b2", "https://v/watch?v=b2", "", "Second", ""}));
        const QVector<Video*> videos {owned[0].get(), owned[1].get()};
        const QString path = m_dir.filePath("videos.txt");
        QVERIFY(Video::saveList(videos, path));
        // Empty fields keep their separators: the second video has neither thumbnail nor length,
        // so its line has "||" before the title and ends in "|". Both lines have four separators,
        // which is what lets the parts be found again by position.
        QCOMPARE(fileContents(path), QString("a1|https://v/watch?v=a1|https://i/a1.jpg|Größe – Live|215\n"
                                             "b2|https://v/watch?v=b2||Second|\n")
                                         .toUtf8());
        LoadedVideos read;
        QVERIFY(Video::loadList(read.list, path));
        QCOMPARE(read.list.size(), 2);
        QCOMPARE(fieldsOf(read.list[0]), fieldsOf(videos[0]));
        QCOMPARE(fieldsOf(read.list[1]), fieldsOf(videos[1]));
        // Without a parent nobody else deletes the loaded video, so the holder of the list has to.
        QVERIFY(!read.list[0]->parent());
    }

    void anEmptyListLeavesAnEmptyFile()
    {
        const QString path = m_dir.filePath("empty.txt");
        // With old content in place, an empty file afterwards proves that saving an empty list
        // replaces the file and does not just skip the write.
        QVERIFY(StorageTest::writeFile(path, "old"));
        QVERIFY(Video::saveList({}, path));
        QCOMPARE(fileContents(path), QByteArray());
    }

    // A "|" in a title would move the rest of the title into the length; a
    // backup and its restore give every title back as it was.
    void aTitleComesBackAsItWasSaved_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("line");
        // The separator is written as "¦", which takes no part in splitting the line.
        QTest::newRow("separator") << "Left | Right" << QString("c3|u|t|Left ¦ Right|60\n").toUtf8();
        // A real "¦" needs a code of its own, "%A6"; otherwise it would come back as "|".
        QTest::newRow("stand-in") << "Left ¦ Right" << QString("c3|u|t|Left %A6 Right|60\n").toUtf8();
        // Taken one by one, "|" gives "¦", "¦" gives "%A6", "||" gives "¦¦", "¦" gives "%A6", and
        // the last "%" stays because no code follows it.
        QTest::newRow("side by side") << "|¦||¦%" << QString("c3|u|t|¦%A6¦¦%A6%|60\n").toUtf8();
        // A "%" is written as "%25" just where it would otherwise read as one of the two codes:
        // "%A6" becomes "%25A6" and "%25" becomes "%2525". The "%" before the blank and the one at
        // the end stay as they are.
        QTest::newRow("codes in the text") << "100% %A6 %25%" << QString("c3|u|t|100% %25A6 %2525%|60\n").toUtf8();
        // "%20" is neither of the two codes, so it is written unchanged and must not turn into a
        // blank on reading.
        QTest::newRow("an address's own escapes") << "a%20b|c" << QString("c3|u|t|a%20b¦c|60\n").toUtf8();
    }

    void aTitleComesBackAsItWasSaved()
    {
        QFETCH(QString, title);
        QFETCH(QByteArray, line);
        std::unique_ptr<Video> video(makeVideo({"c3", "u", "t", title, "60"}));
        const QString path = m_dir.filePath("bar.txt");
        QVERIFY(Video::saveList({video.get()}, path));
        QCOMPARE(fileContents(path), line);
        LoadedVideos read;
        QVERIFY(Video::loadList(read.list, path));
        QCOMPARE(read.list.size(), 1);
        QCOMPARE(read.list[0]->title(), title);
        // The length is checked as well, since a separator left in the title would push part of
        // the title into this field.
        QCOMPARE(read.list[0]->duration(), QString("60"));
    }

    // Older files wrote a "|" as the stand-in and every other text as it was.
    void anOlderFilesTitlesReadAsTheyWere()
    {
        const QString path = m_dir.filePath("older.txt");
        // The "%" at the end of "100%" starts no code, so the decoding for newer files leaves it
        // alone, while "¦" still turns into "|".
        QVERIFY(StorageTest::writeFile(path, QString("c3|u|t|Left ¦ Right, 100%|60\n").toUtf8()));
        LoadedVideos read;
        QVERIFY(Video::loadList(read.list, path));
        QCOMPARE(read.list.size(), 1);
        QCOMPARE(read.list[0]->title(), QString("Left | Right, 100%"));
    }

    void linesAreReadAsTheyStand_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("fields");
        // Parts that the line does not have come back as empty strings, so the video still has
        // five fields to compare.
        QTest::newRow("fewer parts") << QByteArray("d4|u\n") << QStringList {"d4", "u", "", "", ""};
        QTest::newRow("sixth part dropped") << QByteArray("e5|u|t|T|9|extra\n") << QStringList {"e5", "u", "t", "T", "9"};
        // The last line counts even when the file does not end in a line feed.
        QTest::newRow("no line end") << QByteArray("f6|u|t|T|9") << QStringList {"f6", "u", "t", "T", "9"};
    }

    void linesAreReadAsTheyStand()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, fields);
        const QString path = m_dir.filePath("lines.txt");
        QVERIFY(StorageTest::writeFile(path, line));
        LoadedVideos read;
        QVERIFY(Video::loadList(read.list, path));
        QCOMPARE(read.list.size(), 1);
        QCOMPARE(fieldsOf(read.list[0]), fields);
    }

    void linesWithoutAnIdAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty line") << QByteArray("\n") << QStringList();
        QTest::newRow("100,000 empty lines") << QByteArray(100000, '\n') << QStringList();
        QTest::newRow("fields but no id") << QByteArray("|u|t|T|9\n") << QStringList();
        // An id made of blanks counts as no id.
        QTest::newRow("blank id") << QByteArray("  |u|t|T|9\n") << QStringList();
        // Empty lines before, between and after the records neither end the reading nor change the
        // order of the ids.
        QTest::newRow("records between empty lines") << QByteArray("\n\na1|u\n\n\nb2\n\n") << QStringList {"a1", "b2"};
    }

    void linesWithoutAnIdAreSkipped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, ids);
        const QString path = m_dir.filePath("noid.txt");
        QVERIFY(StorageTest::writeFile(path, bytes));
        LoadedVideos read;
        // Loading succeeds even when no line yields a video; an empty result is not an error.
        QVERIFY(Video::loadList(read.list, path));
        QStringList readIds;
        // qAsConst keeps the range-for from calling the non-const begin, which could detach the
        // vector and copy it.
        for (const Video* video : qAsConst(read.list))
            readIds << video->videoId();
        QCOMPARE(readIds, ids);
    }

    void loadingAppendsToTheVideosThereAre()
    {
        const QString path = m_dir.filePath("append.txt");
        QVERIFY(StorageTest::writeFile(path, "g7|u|t|T|1\n"));
        LoadedVideos read;
        // The video already in the list belongs to the LoadedVideos too and is deleted together
        // with the loaded one.
        read.list.append(makeVideo({"first", "", "", "", ""}));
        QVERIFY(Video::loadList(read.list, path));
        QCOMPARE(read.list.size(), 2);
        QCOMPARE(read.list[0]->videoId(), QString("first"));
        QCOMPARE(read.list[1]->videoId(), QString("g7"));
    }

    void aFileThatCannotBeUsedIsReportedWithItsPath()
    {
        TestSupport::ModalBoxHelper boxes;
        // The directory "missing" is never created, so the same path fails for reading and for
        // writing.
        const QString missing = m_dir.filePath("missing/videos.txt");
        LoadedVideos read;
        QVERIFY(!Video::loadList(read.list, missing));
        QVERIFY(read.list.isEmpty());
        std::unique_ptr<Video> video(makeVideo({"h8", "", "", "", ""}));
        QVERIFY(!Video::saveList({video.get()}, missing));
        // The boxes are counted while events are processed, so the check waits until both the load
        // and the save have reported.
        QTRY_COMPARE(boxes.boxes().size(), 2);
        QVERIFY(boxes.texts().at(0).startsWith(missing + "\n\n"));
        QVERIFY(boxes.texts().at(1).startsWith(missing + "\n\n"));
        // The failed save must not create the file on its way.
        QVERIFY(!QFile::exists(missing));
    }

    // A disk that fills up keeps the old list whole, and the box says so.
    void aFullDiskKeepsTheOldList()
    {
        TestSupport::ModalBoxHelper boxes;
        const QString path = m_dir.filePath("full.txt");
        std::unique_ptr<Video> old(makeVideo({"o1", "u", "t", "Old", "60"}));
        QVERIFY(Video::saveList({old.get()}, path));
        // The bytes of a good save are kept to compare with after the failed one.
        const QByteArray before = fileContents(path);
        std::unique_ptr<Video> video(makeVideo({"n1", "u", "t", "New", "60"}));
        {
            // The limit lasts for this block, so it is lifted before the file is compared and the
            // box is awaited.
            TestSupport::FileSizeLimit fullDisk(0);
            // Without a working limit the save would simply succeed, and the test would say
            // nothing about a full disk.
            QVERIFY(fullDisk.isActive());
            QVERIFY(!Video::saveList({video.get()}, path));
        }
        QCOMPARE(fileContents(path), before);
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().at(0).startsWith(path + "\n\n"));
    }

private:
    // Shared by the tests, which therefore use different file names. The directory is removed
    // together with the test object.
    QTemporaryDir m_dir;
};

VELMORA_TEST_MAIN(TestVideoListFile)
#include "test_video_listfile.moc"
