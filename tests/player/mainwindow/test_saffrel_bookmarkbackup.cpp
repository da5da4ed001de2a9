/*
 * Carries song and video bookmarks between the application database and two backup files by way of
 * BackupDlg. The export test fills the database, lets a window read it and reads the written files
 * back; the import test prepares files and compares the database afterwards. The dialog works with
 * the bookmarks its window holds, so these tests wait until the window has loaded them before they
 * click the start button. init() empties the database lists and removes both files, which gives
 * each test a clean start.
 */
#include "bassqt/trackinfo.h"
#include "player/dialogs/backupdlg.h"
#include "player/storage/video.h"
#include "tests/player/mainwindow/bookmarktesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace BookmarkTesting;
using namespace WindowTesting;

namespace {

// Asks the database and not a window, so the tests see what was really stored. Sorting gives the
// list a fixed order to compare with.
QStringList bookmarkedSongIds()
{
    AppDatabase::TrackMap tracks;
    AppDatabase::instance().wishListTracks(tracks);
    QStringList ids = tracks.keys();
    ids.sort();
    return ids;
}

QStringList bookmarkedVideoIds()
{
    AppDatabase::VideoMap videos;
    AppDatabase::instance().wishListVideos(videos);
    return videos.keys();
}

} // namespace

// The bookmark backup to the two files of the data folder and back.
class TestSaffrelBookmarkBackup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    // The files have to go as well as the lists: the test of missing files counts on neither being
    // there, whatever an earlier test exported.
    void init()
    {
        StorageTest::settings().setAccount("4711", "bob");
        AppDatabase::instance().clearWishLists();
        QFile::remove(BackupDlg::audioFilePath());
        QFile::remove(BackupDlg::videoFilePath());
    }

    // Runs even if a failed check has left the test early, so no later test starts with this one's
    // window registered.
    void cleanup()
    {
        setMainWindow(nullptr);
        StorageTest::settings().setAccount(QString(), QString());
    }

    // Three commands lead to two directions: restoring the settings file opens the same import
    // dialog as the restore command.
    void theCommandsOpenTheDialogForTheirDirection_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("backup") << "backup" << "Export";
        QTest::newRow("restore") << "restore" << "Import";
        QTest::newRow("restore settings file") << "restoreSettings" << "Import";
    }

    void theCommandsOpenTheDialogForTheirDirection()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        Saffrel window;
        QString seen;
        // The command returns only when its dialog is closed, so the check has to be queued
        // beforehand. The timer fires inside the dialog's own event loop, notes what is shown and
        // closes the dialog.
        QTimer::singleShot(0, &window, [&seen] {
            auto* dialog = qobject_cast<BackupDlg*>(QApplication::activeModalWidget());
            // A failed check only leaves the lambda here. The text noted stays empty then, and the
            // comparison at the end fails the test.
            QVERIFY(dialog);
            seen = dialog->windowTitle() + "/" + dialog->startButton()->text();
            dialog->findChild<QPushButton*>("btClose")->click();
        });
        if (command == "backup")
            window.slot_Backup();
        else if (command == "restore")
            window.slot_Restore();
        else
            window.action_Restore_settings_file->trigger();
        // Window title and start button carry the same word, so an export has to give
        // "Export/Export".
        QCOMPARE(seen, title + "/" + title);
    }

    void exportWritesTheWindowsBookmarksToBothFiles()
    {
        TestSupport::ModalBoxHelper boxes;
        AppDatabase& db = AppDatabase::instance();
        db.addWishListTrack(bookmarkSong("s1", "Band", "One"));
        db.addWishListTrack(bookmarkSong("s2", "Singer", "Two"));
        db.addWishListVideo(*bookmarkVideo("v1", "First video"));
        Saffrel window;
        setMainWindow(&window);
        window.slot_selectFavs();
        // The window reads them on a worker.
        QTRY_COMPARE(window.songBookmarks().size(), 2);
        // The first flag sets the direction: true exports, while the import tests pass false.
        BackupDlg dialog(&window, true, true);
        dialog.startButton()->click();
        // The songs are saved before the videos, and each line names its file.
        QCOMPARE(backupStatusLines(dialog), (QStringList{BackupDlg::audioFilePath() + " - saved",
                                                   BackupDlg::videoFilePath() + " - saved"}));
        BASS::TrackInfoHash songs;
        QVERIFY(BASS::TrackInfo::ReadTracksFile(BackupDlg::audioFilePath(), songs));
        // The hash has no fixed order, so the keys are compared as sets.
        QCOMPARE(QSet<QString>(songs.keyBegin(), songs.keyEnd()), (QSet<QString>{"s1", "s2"}));
        QVector<Video*> videos;
        QVERIFY(Video::loadList(videos, BackupDlg::videoFilePath()));
        QCOMPARE(videos.size(), 1);
        QCOMPARE(videos.first()->title(), QString("First video"));
        // The loaded videos are bare pointers that the test has to delete itself.
        qDeleteAll(videos);
    }

    // What the window holds already is not stored a second time.
    void importAddsOnlyBookmarksTheWindowLacks()
    {
        TestSupport::ModalBoxHelper boxes;
        AppDatabase& db = AppDatabase::instance();
        db.addWishListTrack(bookmarkSong("s1", "Band", "One"));
        db.addWishListVideo(*bookmarkVideo("v1", "First video"));
        BASS::TrackInfoHash file;
        // Song s1 is in the file and in the window, s3 only in the file. The videos v1 and v3
        // repeat this pattern, so each import has one entry to skip and one to add.
        file.insert("s1", QSharedPointer<BASS::TrackInfo>::create(bookmarkSong("s1", "Band", "One")));
        file.insert("s3", QSharedPointer<BASS::TrackInfo>::create(bookmarkSong("s3", "Other", "Three")));
        QVERIFY(BASS::TrackInfo::WriteTracksFile(BackupDlg::audioFilePath(), file));
        auto first = bookmarkVideo("v1", "First video");
        auto second = bookmarkVideo("v3", "Third video");
        // The list takes bare pointers; first and second stay the owners and outlive the call.
        QVERIFY(Video::saveList({first.get(), second.get()}, BackupDlg::videoFilePath()));
        Saffrel window;
        setMainWindow(&window);
        window.slot_selectFavs();
        // The import leaves out what the window already holds, so the window must have loaded s1
        // before the start button is clicked.
        QTRY_COMPARE(window.songBookmarks().size(), 1);
        BackupDlg dialog(&window, false, true);
        dialog.startButton()->click();
        QCOMPARE(backupStatusLines(dialog), (QStringList{"Importing audio bookmarks", "Audio bookmarks imported",
                                                   "Importing videos bookmarks", "Video bookmarks imported"}));
        // The database gains s3 and v3 and keeps one entry each for s1 and v1.
        QCOMPARE(bookmarkedSongIds(), (QStringList{"s1", "s3"}));
        QCOMPARE(bookmarkedVideoIds(), (QStringList{"v1", "v3"}));
        // The window's own lists stay as they were.
        QCOMPARE(window.songBookmarks().keys(), QStringList{"s1"});
    }

    // The two missing files end differently. The song import stops after its first status line
    // without a box, while the video import adds no line and shows one box that begins with the
    // path of its file.
    void missingFilesStopEachImportQuietlyOrWithTheReadersMessage()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        BackupDlg dialog(&window, false, true);
        dialog.startButton()->click();
        QCOMPARE(backupStatusLines(dialog), QStringList{"Importing audio bookmarks"});
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().first().startsWith(BackupDlg::videoFilePath() + "\n\n"));
        // A failed import must leave both lists in the database empty.
        QVERIFY(bookmarkedSongIds().isEmpty());
        QVERIFY(bookmarkedVideoIds().isEmpty());
    }

    void anActivatedStatusLineOpensItsFile()
    {
        // Catches addresses of the "file" scheme, so the test can read which file was to be
        // opened.
        TestSupport::UrlCatcher catcher({"file"});
        Saffrel window;
        BackupDlg dialog(&window, true, true);
        dialog.startButton()->click();
        // The first line belongs to the song file, because the export writes that one first.
        QListWidgetItem* line = dialog.statusList()->item(0);
        QVERIFY(line);
        // Emits the signal that a double click or the Enter key would cause. The line reads path
        // and " - saved", yet the address opened has to be the path alone.
        emit dialog.statusList()->itemActivated(line);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(BackupDlg::audioFilePath())});
    }
};

VELMORA_TEST_MAIN(TestSaffrelBookmarkBackup)
#include "test_saffrel_bookmarkbackup.moc"
