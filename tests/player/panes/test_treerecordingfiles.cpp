/*
 * Checks the tree that searches a folder for recordings by age or size and then toggles, deletes
 * or reports them. A search runs on a worker and ends with signal_searchFinished, so tests start
 * one, wait for that signal and only then read the rows. Real files with chosen sizes and
 * modification times supply the input, and the row order follows from those times. Cancelling and
 * replacing a search are tested while the worker is busy, with a gate that holds it at a given
 * folder. A second, much larger folder is made once and reused by the tests that need a long
 * search.
 */
#include "player/panes/treerecordingfiles.h"
#include "tests/player/panes/searchgate.h"
#include "tests/support/filecontents.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeWidgetItem>

#include <functional>

using TestSupport::ModalBoxHelper;

namespace {

// A file of `bytes` bytes last modified at `modified`; its path.
QString makeSizedFile(const QString& path, qint64 bytes, const QDateTime& modified)
{
    // Gives an empty string when the file couldn't be written, so a test that compares the
    // returned path fails there too.
    return TestSupport::writeFile(path, QByteArray(int(bytes), 'x'), modified) ? path : QString();
}

// Noon keeps the time well inside its day, so the date is exactly the given number of days before
// today.
QDateTime daysBack(int days)
{
    return QDateTime(QDate::currentDate().addDays(-days), QTime(12, 0));
}

// Column 0 holds the file name; the order is that of the rows, so comparing the result also checks
// the sorting.
QStringList names(const TreeRecordingFiles& tree)
{
    QStringList list;
    for (int row = 0; row < tree.topLevelItemCount(); ++row)
        list << tree.topLevelItem(row)->text(0);
    return list;
}

// Starts a search and waits for its rows.
bool searched(TreeRecordingFiles& tree, const std::function<void()>& start)
{
    // The spy is connected before the search starts, so no signal can slip by. wait() counts only
    // a signal that arrives while it runs the event loop, and gives false after 30 seconds.
    QSignalSpy finished(&tree, &TreeRecordingFiles::signal_searchFinished);
    start();
    return finished.wait(30000);
}

// A limit of 0 is passed on as it is and selects the tree's own default limit.
bool smallFilesListed(TreeRecordingFiles& tree, const QString& folder, qint64 limit = 0)
{
    return searched(tree, [&] { tree.listSmallFiles(folder, limit); });
}

// Compares each row with the one above it, reading the times from disk. Equal times pass, and a
// tree with no row or one row counts as sorted.
bool isNewestFirst(const TreeRecordingFiles& tree)
{
    for (int row = 1; row < tree.topLevelItemCount(); ++row) {
        const QFileInfo above(TreeRecordingFiles::filePathOf(tree.topLevelItem(row - 1)));
        if (above.lastModified() < QFileInfo(TreeRecordingFiles::filePathOf(tree.topLevelItem(row))).lastModified())
            return false;
    }
    return true;
}

// 50 folders of 400 files make 20000 rows, enough to keep the worker busy while the tests cancel,
// replace or time a search.
const int kLargeFolders = 50;
const int kFilesPerLargeFolder = 400;

// Keeps row order, so it can be compared directly with names() when all rows should be checked.
QStringList checkedNames(const TreeRecordingFiles& tree)
{
    QStringList list;
    for (int row = 0; row < tree.topLevelItemCount(); ++row) {
        if (tree.topLevelItem(row)->checkState(0) == Qt::Checked)
            list << tree.topLevelItem(row)->text(0);
    }
    return list;
}

} // namespace

// The list of recordings found by age or size, and what it does with them.
class TestTreeRecordingFiles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        // Runs before each test: whatever the last one left is removed and the folder made again,
        // so that the expected names are complete. The large folder is a separate directory and
        // stays.
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
    }

    void theDateSearchTakesFilesModifiedOnOrBeforeTheDate()
    {
        // The limit date is seven days ago. A file from that day at noon is taken, so the whole
        // day counts, while one from six days ago is not.
        makeSizedFile(path("a/on the day.mp3"), 10, daysBack(7));
        makeSizedFile(path("a/a day later.mp3"), 10, daysBack(6));
        makeSizedFile(path("a/long before.ogg"), 10, daysBack(40));
        TreeRecordingFiles tree;
        tree.initTree();
        QVERIFY(searched(tree, [&] { tree.listFilesByDate(m_folder.path(), QDate::currentDate().addDays(-7)); }));
        QCOMPARE(names(tree), QStringList({"on the day.mp3", "long before.ogg"}));
    }

    void theSizeSearchTakesFilesBelowTheLimit_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QStringList>("found");
        // The comparison is strict: with a limit of 512000 the file of 511999 bytes is listed and
        // the one of exactly 512000 is not.
        QTest::newRow("500k") << qint64(512000) << QStringList({"511999.mp3"});
        QTest::newRow("0 stands for 1Mb") << qint64(0) << QStringList({"512000.mp3", "511999.mp3"});
        QTest::newRow("250k") << qint64(256000) << QStringList();
    }

    void theSizeSearchTakesFilesBelowTheLimit()
    {
        QFETCH(qint64, limit);
        // The smaller file is a day older, which puts 512000.mp3 above 511999.mp3 when both are
        // found. The third file, of 1024000 bytes, appears in none of the rows, so limit 0
        // excludes it as well.
        makeSizedFile(path("a/511999.mp3"), 511999, daysBack(2));
        makeSizedFile(path("a/512000.mp3"), 512000, daysBack(1));
        makeSizedFile(path("a/1024000.mp3"), 1024000, daysBack(1));
        TreeRecordingFiles tree;
        QVERIFY(smallFilesListed(tree, m_folder.path(), limit));
        QTEST(names(tree), "found");
    }

    void onlyAudioFilesOfTheFolderAndItsVisibleSubFoldersAreSearched()
    {
        // One file sits in the searched folder itself and one a level down; these two are
        // expected. The others are out by depth, by a hidden folder and by their extension, and
        // each has its own age so the order is fixed.
        makeSizedFile(path("top.aac"), 10, daysBack(1));
        makeSizedFile(path("sub/song.wma"), 10, daysBack(2));
        makeSizedFile(path("sub/deeper/too deep.mp3"), 10, daysBack(3));
        makeSizedFile(path(".hidden/hidden.mp3"), 10, daysBack(4));
        makeSizedFile(path("sub/notes.txt"), 10, daysBack(5));
        TreeRecordingFiles tree;
        QVERIFY(smallFilesListed(tree, m_folder.path()));
        QCOMPARE(names(tree), QStringList({"top.aac", "song.wma"}));
    }

    void rowsAreNewestFirstCheckedWithSizeDateAndFullPath()
    {
        const QString older = makeSizedFile(path("a/older.mp3"), 2048, daysBack(3));
        makeSizedFile(path("b/newer.ogg"), 700, daysBack(1));
        TreeRecordingFiles tree;
        tree.initTree();
        QVERIFY(smallFilesListed(tree, m_folder.path()));
        QCOMPARE(names(tree), QStringList({"newer.ogg", "older.mp3"}));
        // A finished search leaves its rows checked, so a delete straight afterwards would cover
        // everything found.
        QCOMPARE(checkedNames(tree), names(tree));
        const QTreeWidgetItem* row = tree.topLevelItem(1);
        // 2048 bytes are shown as "2 kb", while the 700 bytes of the other file stay a plain
        // number without a unit.
        QCOMPARE(row->text(1), QStringLiteral("2 kb"));
        QCOMPARE(row->text(2), daysBack(3).toString(Qt::TextDate));
        QCOMPARE(row->toolTip(0), QFileInfo(older).absoluteFilePath());
        QCOMPARE(TreeRecordingFiles::filePathOf(row), QFileInfo(older).absoluteFilePath());
        QCOMPARE(tree.topLevelItem(0)->text(1), QStringLiteral("700"));
    }

    void aMissingFolderGivesAnEmptyList()
    {
        TreeRecordingFiles tree;
        // The finished signal comes for a missing folder too; callers that wait for it don't hang.
        QVERIFY(smallFilesListed(tree, path("no such folder")));
        QCOMPARE(tree.topLevelItemCount(), 0);
        QVERIFY(!tree.isSearching());
    }

    // Held at its third folder (the searched one is the first), the search
    // has found the file of the first sub-folder only.
    void aCancelledSearchShowsWhatItFoundAndTheNextRunsToItsEnd()
    {
        // Folder f0 gets the newest file and f4 the oldest, one day apart.
        for (int folder = 0; folder < 5; ++folder)
            makeSizedFile(path(QStringLiteral("f%1/song.mp3").arg(folder)), 10, daysBack(folder + 1));
        TreeRecordingFiles tree;
        QSignalSpy finished(&tree, &TreeRecordingFiles::signal_searchFinished);
        {
            // The gate lives only in this block. Cancelling while it holds the worker fixes what
            // has been found by then: the searched folder is first, f0 second, and f1 is held
            // before its file counts.
            SearchGate gate(3);
            tree.listSmallFiles(m_folder.path(), 0);
            QVERIFY(tree.isSearching());
            QVERIFY(TestSupport::waitFor([&] { return gate.isHolding(); }, 30000));
            tree.cancelSearch();
        }
        QVERIFY(finished.wait(30000));
        QVERIFY(!tree.isSearching());
        QCOMPARE(tree.topLevelItemCount(), 1);
        QVERIFY(smallFilesListed(tree, m_folder.path()));
        QCOMPARE(tree.topLevelItemCount(), 5);
        // This spy lives through both searches: one signal for the cancelled one, one for the
        // complete one. A cancelled search therefore reports its end like any other.
        QCOMPARE(finished.count(), 2);
    }

    // The rows come from the worker; the window's 10 ms timer keeps firing.
    void aLargeFolderIsSearchedWithoutStallingTheWindow()
    {
        makeLargeFolder();
        TreeRecordingFiles tree;
        tree.initTree();
        // The tree is shown, so laying out and painting the 20000 rows counts towards the measured
        // stalls.
        tree.show();
        TestSupport::GuiStallProbe probe;
        probe.start();
        QVERIFY(smallFilesListed(tree, largeFolder()));
        probe.stop();
        QCOMPARE(tree.topLevelItemCount(), kLargeFolders * kFilesPerLargeFolder);
        QVERIFY(isNewestFirst(tree));
        // With the timer firing every 10 ms, a gap of 20 ms or more means the window's thread was
        // held up; the figures are printed on failure.
        QVERIFY2(probe.longestStallMs() < 20, qPrintable(probe.figures().text()));
    }

    void aCancelHalfwayGivesTheSortedPartOfALargeFolder()
    {
        makeLargeFolder();
        TreeRecordingFiles tree;
        QSignalSpy finished(&tree, &TreeRecordingFiles::signal_searchFinished);
        {
            // Holds the worker at folder 25 of 50, so some folders are done and others can't be.
            // The exact number of rows is left open, only that it is above zero and below 20000.
            SearchGate gate(kLargeFolders / 2);
            tree.listSmallFiles(largeFolder(), 0);
            QVERIFY(TestSupport::waitFor([&] { return gate.isHolding(); }, 30000));
            tree.cancelSearch();
        }
        QVERIFY(finished.wait(30000));
        QVERIFY(tree.topLevelItemCount() > 0);
        QVERIFY(tree.topLevelItemCount() < kLargeFolders * kFilesPerLargeFolder);
        QVERIFY(isNewestFirst(tree));
    }

    // The first search may end before or after the second: its rows never show.
    void aSecondSearchReplacesARunningOne()
    {
        makeLargeFolder();
        makeSizedFile(path("small/only.mp3"), 10, daysBack(1));
        TreeRecordingFiles tree;
        QSignalSpy finished(&tree, &TreeRecordingFiles::signal_searchFinished);
        // The second call comes without a cancel and before the event loop runs, so the first
        // search can't have shown anything yet.
        tree.listSmallFiles(largeFolder(), 0);
        tree.listSmallFiles(path("small"), 0);
        QVERIFY(finished.wait(30000));
        // Waits until the global pool is idle and then delivers pending events. Late results of
        // the replaced search would arrive here and raise the count above 1 or bring in rows.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(names(tree), QStringList({"only.mp3"}));
        QVERIFY(!tree.isSearching());
    }

    void toggleChecksFlipsEachRowOnItsOwn()
    {
        makeSizedFile(path("a/one.mp3"), 10, daysBack(1));
        makeSizedFile(path("a/two.mp3"), 10, daysBack(2));
        makeSizedFile(path("a/three.mp3"), 10, daysBack(3));
        TreeRecordingFiles tree;
        QVERIFY(smallFilesListed(tree, m_folder.path()));
        // Row 1 is two.mp3, the middle one by age. After the toggle it is the only checked row,
        // since the other two started out checked.
        tree.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        tree.toggleChecks();
        QCOMPARE(checkedNames(tree), QStringList({"two.mp3"}));
    }

    void deleteRemovesTheCheckedFilesAndTheirRowsOnYes()
    {
        const QString kept = makeSizedFile(path("a/kept.mp3"), 10, daysBack(1));
        const QString gone = makeSizedFile(path("a/gone.mp3"), 10, daysBack(2));
        TreeRecordingFiles tree;
        QVERIFY(smallFilesListed(tree, m_folder.path()));
        // Row 0 is kept.mp3, being the newer file; unchecking it protects it from both delete
        // calls.
        tree.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        tree.deleteChecked();
        QVERIFY(QFile::exists(gone));
        boxes.answer(QMessageBox::Yes);
        tree.deleteChecked();
        // Three texts for two calls: the first ends at the question answered No, the second goes
        // from the question to the report.
        QCOMPARE(boxes.texts(), QStringList({"Delete selected files?", "Delete selected files?", "Files deleted"}));
        QVERIFY(!QFile::exists(gone));
        QVERIFY(QFile::exists(kept));
        QCOMPARE(names(tree), QStringList({"kept.mp3"}));
    }

    void aFileThatCannotBeDeletedKeepsItsCheckedRowAndIsReported()
    {
        const QString vanished = makeSizedFile(path("a/vanished.mp3"), 10, daysBack(1));
        makeSizedFile(path("a/deleted.mp3"), 10, daysBack(2));
        TreeRecordingFiles tree;
        QVERIFY(smallFilesListed(tree, m_folder.path()));
        // Removing the file behind the tree's back makes its deletion fail, while its row is still
        // listed and checked.
        QVERIFY(QFile::remove(vanished));
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        tree.deleteChecked();
        QCOMPARE(checkedNames(tree), QStringList({"vanished.mp3"}));
        // One box asks and one reports. The failure changes both the text and the icon of the
        // report, but the other file is deleted all the same and loses its row.
        QCOMPARE(boxes.boxes().size(), 2);
        QVERIFY(boxes.texts().at(1) != QStringLiteral("Files deleted"));
        QCOMPARE(boxes.boxes().at(1).icon, QMessageBox::Warning);
    }

    void deleteWithNoCheckedRowAsksAndShowsNothingElse()
    {
        makeSizedFile(path("a/one.mp3"), 10, daysBack(1));
        TreeRecordingFiles tree;
        QVERIFY(smallFilesListed(tree, m_folder.path()));
        // The only row was checked by the search, so one toggle leaves nothing checked.
        tree.toggleChecks();
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        tree.deleteChecked();
        QCOMPARE(boxes.texts(), QStringList({"Delete selected files?"}));
        QCOMPARE(tree.topLevelItemCount(), 1);
    }

    void activatingARowReportsItsPath()
    {
        const QString file = makeSizedFile(path("a/one.mp3"), 10, daysBack(1));
        TreeRecordingFiles tree;
        tree.initTree();
        QVERIFY(smallFilesListed(tree, m_folder.path()));
        QSignalSpy activated(&tree, &TreeRecordingFiles::signal_fileActivated);
        // The signal is emitted directly, so the test doesn't depend on whether the desktop
        // activates items by single or double click.
        emit tree.itemActivated(tree.topLevelItem(0), 0);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toString(), QFileInfo(file).absoluteFilePath());
        // currentFilePath() is checked after the current row has been set explicitly, as emitting
        // the signal doesn't make a row current.
        tree.setCurrentItem(tree.topLevelItem(0));
        QCOMPARE(tree.currentFilePath(), QFileInfo(file).absoluteFilePath());
    }

private:
    QString path(const QString& relative) const { return m_folder.filePath(relative); }
    QString largeFolder() const { return m_largeFolder.path(); }

    // Made once: 50 folders of 400 small recordings, each a minute older
    // than the one before.
    void makeLargeFolder()
    {
        // A failing check in this helper ends only the helper; the test is marked as failed but
        // goes on.
        QVERIFY(m_largeFolder.isValid());
        // count() includes "." and "..", so an empty folder gives 2 and anything above that means
        // the files were already made.
        if (QDir(largeFolder()).count() > 2)
            return;
        const QDateTime now = QDateTime::currentDateTime();
        for (int folder = 0; folder < kLargeFolders; ++folder) {
            for (int file = 0; file < kFilesPerLargeFolder; ++file) {
                const int index = folder * kFilesPerLargeFolder + file;
                const QString name = QStringLiteral("%1/s%2/r%3.mp3").arg(largeFolder()).arg(folder).arg(file);
                // The age in minutes is index * 7919 modulo 20000. Since 7919 shares no factor
                // with 20000, each of the 20000 files gets its own age, in a scattered order:
                // index 0 gives 0, index 1 gives 7919, index 3 gives 23757 - 20000 = 3757. Files
                // found in folder order are thus unsorted, and isNewestFirst() checks real
                // sorting.
                QVERIFY(TestSupport::writeFile(name, "x", now.addSecs(-60 * ((index * 7919) % 20000))));
            }
        }
    }

    // Emptied before each test, unlike the large folder below, which is filled on first use and
    // kept until the test object goes.
    QTemporaryDir m_folder;
    QTemporaryDir m_largeFolder;
};

VELMORA_TEST_MAIN(TestTreeRecordingFiles)
#include "test_treerecordingfiles.moc"
