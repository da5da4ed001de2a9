/*
 * Exercises the QT_EXT file helpers on real files: MIME lookup, recursive search, folder removal,
 * deletion with or without the trash, and copies kept of damaged files. Tests that need files
 * build them with touch() inside a QTemporaryDir, which removes them when the test returns, so the
 * tests share no folder except the trash. A typical test calls the helper and then checks both its
 * return value and what is left on disk. The last test repeats search and deletion on a worker
 * thread.
 */
#include "qtextlib/filehelpers.h"
#include "tests/support/filecontents.h"
#include "tests/support/testmain.h"

#include <QStandardPaths>

namespace {

// The parent folders are made first because QFile::open() does not create them. WriteOnly
// truncates, so a second touch() of the same path replaces the content;
// damagedCopyNeverReplacesAnEarlierOne() relies on that.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QString trashFolder()
{
    // In the freedesktop trash layout the trashed data lies in Trash/files under the data folder,
    // so this is where a file deleted with undo should turn up.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
}

} // namespace

class TestFileHelpers : public QObject
{
    Q_OBJECT
private slots:
    void mimeTypesByExtension_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("type");
        QTest::newRow("mp3") << "mp3" << "audio/mpeg";
        QTest::newRow("ogg") << "ogg" << "application/ogg";
        QTest::newRow("oga") << "oga" << "application/ogg";
        QTest::newRow("flac") << "flac" << "audio/flac";
        QTest::newRow("mpc") << "mpc" << "audio/x-musepack";
        QTest::newRow("wma") << "wma" << "audio/x-ms-wma";
        QTest::newRow("aac") << "aac" << "audio/mp4";
        QTest::newRow("m4a") << "m4a" << "audio/mp4";
        QTest::newRow("mp4") << "mp4" << "audio/mp4";
        // The lookup compares the extension exactly: neither case nor a leading dot is normalised,
        // so a caller has to pass "mp3", not "MP3" or ".mp3".
        QTest::newRow("upper case is unknown") << "MP3" << "unknown";
        QTest::newRow("with a dot is unknown") << ".mp3" << "unknown";
        QTest::newRow("empty") << "" << "unknown";
    }

    void mimeTypesByExtension()
    {
        QFETCH(QString, extension);
        QFETCH(QString, type);
        QCOMPARE(QT_EXT::mimeTypeOfFormat(extension), type);
    }

    void findFilesSearchesSubfoldersWhateverTheirNames()
    {
        QTemporaryDir root;
        touch(root.filePath("top.mp3"));
        touch(root.filePath("notes.txt"));
        touch(root.filePath("Music/Show/deep.mp3"));
        touch(root.filePath("Music/.hidden.mp3"));
        touch(root.filePath(".cache/hidden-folder.mp3"));
        // The list starts with an entry of its own to show that findFiles() appends and does not
        // clear what the caller passed in.
        QStringList found{"kept"};
        QT_EXT::findFiles(found, root.path(), {"*.mp3"});
        // Sorting makes the check independent of the order in which folders are listed. The
        // absolute paths start with a slash and so come before "kept". The two hidden entries, a
        // dot file and a file in a dot folder, must be absent.
        found.sort();
        QCOMPARE(found, (QStringList{root.filePath("Music/Show/deep.mp3"), root.filePath("top.mp3"), "kept"}));
    }

    // The stop test is asked once per folder, before the folder is listed.
    void findFilesListsNoFurtherFolderOnceStopped_data()
    {
        QTest::addColumn<int>("foldersBeforeStop");
        QTest::addColumn<int>("found");
        // The first question compares 0 >= 0 and is true, so not even the top folder is listed.
        QTest::newRow("stopped at once") << 0 << 0;
        // The first question gives 0 >= 1, false, and top.mp3 is found; the second gives 1 >= 1,
        // true, and the search ends.
        QTest::newRow("after the top folder") << 1 << 1;
        // There are four folders (top, a, b and b/c), so the counter stays far below 100 and the
        // four files are found.
        QTest::newRow("never") << 100 << 4;
    }
    void findFilesListsNoFurtherFolderOnceStopped()
    {
        QFETCH(int, foldersBeforeStop);
        QFETCH(int, found);
        QTemporaryDir root;
        touch(root.filePath("top.mp3"));
        for (const char* name : {"a/one.mp3", "b/two.mp3", "b/c/three.mp3"})
            touch(root.filePath(name));
        int asked = 0;
        QStringList files;
        // The counter goes up with each question and the answer stays true once the limit is
        // reached, so the test does not depend on how many more times it is asked.
        QT_EXT::findFiles(files, root.path(), {"*.mp3"}, [&] { return asked++ >= foldersBeforeStop; });
        QCOMPARE(files.size(), found);
        // With one folder allowed, the single hit has to be the top one: a folder's own files are
        // collected before its subfolders are entered.
        if (found == 1)
            QCOMPARE(files, QStringList{root.filePath("top.mp3")});
    }

    void findFilesDoesNotFollowFolderLinks()
    {
        QTemporaryDir root;
        QTemporaryDir outside;
        touch(root.filePath("a/in.mp3"));
        touch(outside.filePath("out.mp3"));
        // This link points back to the root, so following it would lead round in circles and find
        // in.mp3 again and again.
        QVERIFY(QFile::link(root.path(), root.filePath("a/loop")));
        // This one leads out of the searched tree; following it would add out.mp3 to the result.
        QVERIFY(QFile::link(outside.path(), root.filePath("elsewhere")));
        QStringList found;
        QT_EXT::findFiles(found, root.path(), {"*.mp3"});
        QCOMPARE(found, QStringList{root.filePath("a/in.mp3")});
    }

    void findFilesInMissingFolderFindsNothing()
    {
        QStringList found;
        // The pattern matches any name, so the empty result can only come from the folder being
        // absent.
        QT_EXT::findFiles(found, QDir::tempPath() + "/no-such-folder-here", {"*"});
        QVERIFY(found.isEmpty());
    }

    void removeFolderTreeRemovesEverything()
    {
        QTemporaryDir root;
        const QString tree = root.filePath("tree");
        touch(tree + "/a.txt");
        touch(tree + "/sub/deeper/b.txt");
        QVERIFY(QT_EXT::removeFolderTree(tree));
        QVERIFY(!QFileInfo::exists(tree));
    }

    void removeFolderTreeOfMissingFolderSucceeds()
    {
        // A folder that is already gone counts as success, since the wanted state is reached.
        // deleteToRecycleBin() differs: it reports a missing file as a failure.
        QVERIFY(QT_EXT::removeFolderTree(QDir::tempPath() + "/no-such-folder-here"));
    }

    void removeFolderTreeLeavesLinkedDataAlone()
    {
        QTemporaryDir root;
        QTemporaryDir outside;
        touch(outside.filePath("precious.txt"));
        const QString tree = root.filePath("tree");
        touch(tree + "/a.txt");
        QVERIFY(QFile::link(outside.path(), tree + "/link"));
        // False here does not mean that nothing was done: a.txt is gone afterwards, while the
        // linked folder keeps its file. Callers must expect a partly removed tree.
        QVERIFY(!QT_EXT::removeFolderTree(tree));
        QVERIFY(QFileInfo::exists(outside.filePath("precious.txt")));
        QVERIFY(!QFileInfo::exists(tree + "/a.txt"));
    }

    void deleteWithUndoMovesToTheTrash()
    {
        QTemporaryDir root;
        const QString path = root.filePath("recording.mp3");
        touch(path);
        // The second argument chooses between the trash (true) and permanent deletion (false).
        QVERIFY(QT_EXT::deleteToRecycleBin(path, true, true));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QFileInfo::exists(trashFolder() + "/recording.mp3"));
    }

    void deleteWithoutUndoDeletesForGood()
    {
        QTemporaryDir root;
        const QString file = root.filePath("gone.mp3");
        const QString folder = root.filePath("folder");
        touch(file);
        // The folder is given content, so its deletion has to be recursive; removing an empty
        // folder would not show that.
        touch(folder + "/inside.mp3");
        QVERIFY(QT_EXT::deleteToRecycleBin(file, false, true));
        QVERIFY(QT_EXT::deleteToRecycleBin(folder, false, false));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!QFileInfo::exists(trashFolder() + "/gone.mp3"));
    }

    void deleteOfMissingFileFails()
    {
        QVERIFY(!QT_EXT::deleteToRecycleBin(QDir::tempPath() + "/no-such-file.mp3", true, true));
        QVERIFY(!QT_EXT::deleteToRecycleBin(QString(), false, true));
    }

    void damagedCopyIsNamedAfterTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("copy");
        QTest::newRow("list") << "presets.xml" << "presets_damaged.xml";
        QTest::newRow("settings") << "Velmora.ini" << "Velmora_damaged.ini";
        // Only the part after the last dot counts as the suffix: "a.b.ini" splits into "a.b" and
        // ".ini", and "_damaged" goes between them.
        QTest::newRow("dots in the name") << "a.b.ini" << "a.b_damaged.ini";
        QTest::newRow("no suffix") << "plain" << "plain_damaged";
    }

    void damagedCopyIsNamedAfterTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, copy);
        QTemporaryDir dir;
        touch(dir.filePath(name), "damaged");
        QCOMPARE(QT_EXT::keepDamagedCopy(dir.filePath(name)), dir.filePath(copy));
        QCOMPARE(TestSupport::fileContents(dir.filePath(copy)), QByteArray("damaged"));
    }

    void damagedCopyNeverReplacesAnEarlierOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("list.xml");
        touch(path, "first");
        QCOMPARE(QT_EXT::keepDamagedCopy(path), dir.filePath("list_damaged.xml"));
        // The content has not changed since the first copy, so the existing copy is returned and
        // no numbered one appears.
        QCOMPARE(QT_EXT::keepDamagedCopy(path), dir.filePath("list_damaged.xml"));
        QVERIFY(!QFileInfo::exists(dir.filePath("list_damaged2.xml")));
        // With different content the first copy no longer matches, so the next name is needed, and
        // numbering goes on with 2.
        touch(path, "second");
        // The name is asked for before the second copy is made, and keepDamagedCopy() must then
        // use that same name.
        QCOMPARE(QT_EXT::damagedCopyPath(path), dir.filePath("list_damaged2.xml"));
        QCOMPARE(QT_EXT::keepDamagedCopy(path), dir.filePath("list_damaged2.xml"));
        QCOMPARE(TestSupport::fileContents(dir.filePath("list_damaged.xml")), QByteArray("first"));
        QCOMPARE(TestSupport::fileContents(dir.filePath("list_damaged2.xml")), QByteArray("second"));
    }

    void damagedCopyOfAMissingFileIsNotMade()
    {
        QTemporaryDir dir;
        // An empty path is the sign that no copy was made.
        QCOMPARE(QT_EXT::keepDamagedCopy(dir.filePath("gone.xml")), QString());
        QVERIFY(!QFileInfo::exists(dir.filePath("gone_damaged.xml")));
    }

    void fileHelpersWorkOnAWorkerThread()
    {
        QTemporaryDir root;
        touch(root.filePath("a/one.mp3"));
        QStringList found;
        bool deleted = false;
        // The lambda writes to locals of this method by reference, so found and deleted may be
        // read only after wait() has confirmed that the thread ended.
        QThread* worker = QThread::create([&] {
            QT_EXT::findFiles(found, root.path(), {"*.mp3"});
            // Deletion comes second because the search needs the file to be still there.
            deleted = QT_EXT::deleteToRecycleBin(root.filePath("a/one.mp3"), true, true);
        });
        worker->start();
        QVERIFY(worker->wait(10000));
        // QThread::create() leaves the thread object to the caller, and it may be deleted only
        // once the thread has finished.
        delete worker;
        QCOMPARE(found, QStringList{root.filePath("a/one.mp3")});
        QVERIFY(deleted);
    }
};

VELMORA_TEST_MAIN(TestFileHelpers)
#include "test_filehelpers.moc"
