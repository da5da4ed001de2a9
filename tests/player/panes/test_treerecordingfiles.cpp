#include "player/panes/treerecordingfiles.h"
#include "tests/support/filecontents.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

using TestSupport::ModalBoxHelper;

namespace {

// A file of `bytes` bytes last modified at `modified`; its path.
QString makeSizedFile(const QString& path, qint64 bytes, const QDateTime& modified)
{
    return TestSupport::writeFile(path, QByteArray(int(bytes), 'x'), modified) ? path : QString();
}

QDateTime daysBack(int days)
{
    return QDateTime(QDate::currentDate().addDays(-days), QTime(12, 0));
}

QStringList names(const TreeRecordingFiles& tree)
{
    QStringList list;
    for (int row = 0; row < tree.topLevelItemCount(); ++row)
        list << tree.topLevelItem(row)->text(0);
    return list;
}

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
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
    }

    void theDateSearchTakesFilesModifiedOnOrBeforeTheDate()
    {
        makeSizedFile(path("a/on the day.mp3"), 10, daysBack(7));
        makeSizedFile(path("a/a day later.mp3"), 10, daysBack(6));
        makeSizedFile(path("a/long before.ogg"), 10, daysBack(40));
        TreeRecordingFiles tree;
        tree.initTree();
        tree.listFilesByDate(m_folder.path(), QDate::currentDate().addDays(-7));
        QCOMPARE(names(tree), QStringList({"on the day.mp3", "long before.ogg"}));
    }

    void theSizeSearchTakesFilesBelowTheLimit_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("500k") << qint64(512000) << QStringList({"511999.mp3"});
        QTest::newRow("0 stands for 1Mb") << qint64(0) << QStringList({"512000.mp3", "511999.mp3"});
        QTest::newRow("250k") << qint64(256000) << QStringList();
    }

    void theSizeSearchTakesFilesBelowTheLimit()
    {
        QFETCH(qint64, limit);
        makeSizedFile(path("a/511999.mp3"), 511999, daysBack(2));
        makeSizedFile(path("a/512000.mp3"), 512000, daysBack(1));
        makeSizedFile(path("a/1024000.mp3"), 1024000, daysBack(1));
        TreeRecordingFiles tree;
        tree.listSmallFiles(m_folder.path(), limit);
        QTEST(names(tree), "found");
    }

    void onlyAudioFilesOfTheFolderAndItsVisibleSubFoldersAreSearched()
    {
        makeSizedFile(path("top.aac"), 10, daysBack(1));
        makeSizedFile(path("sub/song.wma"), 10, daysBack(2));
        makeSizedFile(path("sub/deeper/too deep.mp3"), 10, daysBack(3));
        makeSizedFile(path(".hidden/hidden.mp3"), 10, daysBack(4));
        makeSizedFile(path("sub/notes.txt"), 10, daysBack(5));
        TreeRecordingFiles tree;
        tree.listSmallFiles(m_folder.path(), 0);
        QCOMPARE(names(tree), QStringList({"top.aac", "song.wma"}));
    }

    void rowsAreNewestFirstCheckedWithSizeDateAndFullPath()
    {
        const QString older = makeSizedFile(path("a/older.mp3"), 2048, daysBack(3));
        makeSizedFile(path("b/newer.ogg"), 700, daysBack(1));
        TreeRecordingFiles tree;
        tree.initTree();
        tree.listSmallFiles(m_folder.path(), 0);
        QCOMPARE(names(tree), QStringList({"newer.ogg", "older.mp3"}));
        QCOMPARE(checkedNames(tree), names(tree));
        const QTreeWidgetItem* row = tree.topLevelItem(1);
        QCOMPARE(row->text(1), QStringLiteral("2 kb"));
        QCOMPARE(row->text(2), daysBack(3).toString(Qt::TextDate));
        QCOMPARE(row->toolTip(0), QFileInfo(older).absoluteFilePath());
        QCOMPARE(TreeRecordingFiles::filePathOf(row), QFileInfo(older).absoluteFilePath());
        QCOMPARE(tree.topLevelItem(0)->text(1), QStringLiteral("700"));
    }

    void aMissingFolderGivesAnEmptyList()
    {
        TreeRecordingFiles tree;
        tree.listSmallFiles(path("no such folder"), 0);
        QCOMPARE(tree.topLevelItemCount(), 0);
        QVERIFY(!tree.isSearching());
    }

    // The cancel arrives while the search lets events run after a folder.
    void aCancelledSearchShowsWhatItFoundAndTheNextRunsToItsEnd()
    {
        for (int folder = 0; folder < 5; ++folder)
            makeSizedFile(path(QStringLiteral("f%1/song.mp3").arg(folder)), 10, daysBack(folder + 1));
        TreeRecordingFiles tree;
        bool searchingWhenCancelled = false;
        QTimer::singleShot(0, &tree, [&] {
            searchingWhenCancelled = tree.isSearching();
            tree.cancelSearch();
        });
        tree.listSmallFiles(m_folder.path(), 0);
        QVERIFY(searchingWhenCancelled);
        QVERIFY(!tree.isSearching());
        QVERIFY(tree.topLevelItemCount() < 5);
        tree.listSmallFiles(m_folder.path(), 0);
        QCOMPARE(tree.topLevelItemCount(), 5);
    }

    void toggleChecksFlipsEachRowOnItsOwn()
    {
        makeSizedFile(path("a/one.mp3"), 10, daysBack(1));
        makeSizedFile(path("a/two.mp3"), 10, daysBack(2));
        makeSizedFile(path("a/three.mp3"), 10, daysBack(3));
        TreeRecordingFiles tree;
        tree.listSmallFiles(m_folder.path(), 0);
        tree.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        tree.toggleChecks();
        QCOMPARE(checkedNames(tree), QStringList({"two.mp3"}));
    }

    void deleteRemovesTheCheckedFilesAndTheirRowsOnYes()
    {
        const QString kept = makeSizedFile(path("a/kept.mp3"), 10, daysBack(1));
        const QString gone = makeSizedFile(path("a/gone.mp3"), 10, daysBack(2));
        TreeRecordingFiles tree;
        tree.listSmallFiles(m_folder.path(), 0);
        tree.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        tree.deleteChecked();
        QVERIFY(QFile::exists(gone));
        boxes.answer(QMessageBox::Yes);
        tree.deleteChecked();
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
        tree.listSmallFiles(m_folder.path(), 0);
        QVERIFY(QFile::remove(vanished));
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        tree.deleteChecked();
        QCOMPARE(checkedNames(tree), QStringList({"vanished.mp3"}));
        QCOMPARE(boxes.boxes().size(), 2);
        QVERIFY(boxes.texts().at(1) != QStringLiteral("Files deleted"));
        QCOMPARE(boxes.boxes().at(1).icon, QMessageBox::Warning);
    }

    void deleteWithNoCheckedRowAsksAndShowsNothingElse()
    {
        makeSizedFile(path("a/one.mp3"), 10, daysBack(1));
        TreeRecordingFiles tree;
        tree.listSmallFiles(m_folder.path(), 0);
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
        tree.listSmallFiles(m_folder.path(), 0);
        QSignalSpy activated(&tree, &TreeRecordingFiles::signal_fileActivated);
        emit tree.itemActivated(tree.topLevelItem(0), 0);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toString(), QFileInfo(file).absoluteFilePath());
        tree.setCurrentItem(tree.topLevelItem(0));
        QCOMPARE(tree.currentFilePath(), QFileInfo(file).absoluteFilePath());
    }

private:
    QString path(const QString& relative) const { return m_folder.filePath(relative); }

    QTemporaryDir m_folder;
};

VELMORA_TEST_MAIN(TestTreeRecordingFiles)
#include "test_treerecordingfiles.moc"
