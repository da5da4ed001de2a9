/*
 * Checks a clean-up that moves old audio recordings into the desktop trash, running it on real
 * files below the home folder. Instead of ageing files, the tests create them now and set the
 * clean-up's clock ahead, so they must know exactly on which day the files were made. A run goes
 * through start(), works beside the test's event loop and answers with one finished signal that
 * carries the number of moved files and the flag given to start(). init() empties recordings and
 * trash before each test, so the counts depend on that test's files alone.
 */
#include "player/playback/cleanuprecordings.h"
#include "player/storage/appsettings.h"
#include "qtextlib/filehelpers.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/debugtrace.h"
#include "tests/support/testmain.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>

using StorageTest::settings;
using StorageTest::writeFile;

namespace {

QString musicFolder()
{
    return QDir::homePath() + "/Recordings";
}

QString recording(const QString& name)
{
    return musicFolder() + QLatin1Char('/') + name;
}

QString trashFolder()
{
    // Follows the desktop trash layout: the moved files lie in "files", and "info" holds one
    // .trashinfo record for each of them.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
}

// The names of the files in the trash.
QStringList trashed()
{
    // A trash that doesn't exist yet gives an empty list. The sort is by bare name, with capitals
    // before small letters.
    return QDir(trashFolder() + "/files").entryList(QDir::Files, QDir::Name);
}

// Makes the files and answers the day they were made, invalid when the
// day changed meanwhile.
QDate makeRecordings(const QStringList& names)
{
    // The day is read before and after writing. If midnight passes in between, some files belong
    // to one day and some to the next, so an invalid date is returned and the callers' isValid()
    // check ends the test instead of counting from a wrong day.
    const QDate before = QDate::currentDate();
    for (const QString& name : names)
        writeFile(recording(name));
    return QDate::currentDate() == before ? before : QDate();
}

// Runs a clean-up on its thread and answers what it reported.
QList<QVariant> runCleanup(CleanupRecordings& cleanup, bool reportResult)
{
    // The spy has to exist before start(), or a run that finishes quickly would send its signal
    // unseen. On a timeout the answer is an empty list, which never equals the two expected
    // values, so the caller's comparison fails.
    QSignalSpy finished(&cleanup, &CleanupRecordings::signal_finished);
    cleanup.start(reportResult);
    if (!finished.wait(30000))
        return {};
    return finished.takeFirst();
}

// Kept outside any object because a Qt message handler is a plain function pointer and can't carry
// a context of its own.
QStringList g_log;

void keepLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log << message;
}

} // namespace

class TestCleanupRecordings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
        QVERIFY(!settings().isPortable());
    }

    void init()
    {
        // Leftovers go first and the recordings folder is set last, after the settings file is
        // gone. The folders themselves aren't created here; a test gets them by writing files.
        StorageTest::removeFile(settings().settingsFilePath());
        QDir(musicFolder()).removeRecursively();
        QDir(trashFolder()).removeRecursively();
        settings().SetMusicRecordingsFolder(musicFolder());
    }

    void offOrNegativeDaysLookAtNothing_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("reportResult");
        QTest::newRow("0, reported") << 0 << true;
        QTest::newRow("0, quiet") << 0 << false;
        QTest::newRow("negative counts as 0") << -30 << true;
    }
    void offOrNegativeDaysLookAtNothing()
    {
        QFETCH(int, days);
        QFETCH(bool, reportResult);
        const QDate made = makeRecordings({"old.mp3"});
        QVERIFY(made.isValid());
        settings().SetCleanUpOldRecordingsDays(days);
        CleanupRecordings cleanup;
        // Ten years ahead, the file would be old for any usual limit, so its staying can only come
        // from the 0 or negative setting.
        cleanup.setClock([made] { return made.addYears(10); });
        QCOMPARE(runCleanup(cleanup, reportResult), (QList<QVariant>{0, reportResult}));
        QVERIFY(QFile::exists(recording("old.mp3")));
        QVERIFY(trashed().isEmpty());
    }

    // The limit is 30 days. With the clock 30 days after creation the cut-off is the creation day
    // itself and the file stays; at 31 days the cut-off is one day later than the creation and the
    // file moves.
    void theCutOffDayItselfStays_data()
    {
        QTest::addColumn<int>("daysSinceMade");
        QTest::addColumn<int>("moved");
        QTest::newRow("made today") << 0 << 0;
        QTest::newRow("made on the cut-off day") << 30 << 0;
        QTest::newRow("made a day before the cut-off") << 31 << 1;
        QTest::newRow("made long before") << 400 << 1;
    }
    void theCutOffDayItselfStays()
    {
        QFETCH(int, daysSinceMade);
        QFETCH(int, moved);
        const QDate made = makeRecordings({"show.mp3"});
        QVERIFY(made.isValid());
        settings().SetCleanUpOldRecordingsDays(30);
        CleanupRecordings cleanup;
        cleanup.setClock([made, daysSinceMade] { return made.addDays(daysSinceMade); });
        QCOMPARE(runCleanup(cleanup, true), (QList<QVariant>{moved, true}));
        QCOMPARE(QFile::exists(recording("show.mp3")), moved == 0);
        QCOMPARE(trashed(), moved ? QStringList{"show.mp3"} : QStringList());
        if (moved)
            QVERIFY(QFile::exists(trashFolder() + "/info/show.mp3.trashinfo"));
    }

    void onlyAudioRecordingsOfTheMusicFolderAreMoved()
    {
        // Covers the top folder, deep nesting and an upper-case extension.
        const QStringList moved{"top.mp3", "Station/one.ogg", "Station/Day/Hour/deep.wma", "a/b/c/d/e/f/g.aac",
                                "LOUD.MP3"};
        // The .flac file is audio too, yet its extension isn't among those moved. The clip in the
        // video folder below has a matching extension and stays because of where it lies.
        const QStringList kept{"lossless.flac", "top.bin", "Station/one.bin", "notes.txt"};
        const QString video = QDir::homePath() + "/Videos/Velmora/clip.mp3";
        const QDate made = makeRecordings(moved + kept);
        QVERIFY(made.isValid());
        writeFile(video);
        settings().SetVideoRecordingsFolder(QFileInfo(video).path());
        settings().SetCleanUpOldRecordingsDays(7);
        CleanupRecordings cleanup;
        // With a limit of 7 days, a clock 8 days ahead puts the cut-off one day after creation, so
        // age never keeps a file here.
        cleanup.setClock([made] { return made.addDays(8); });
        QCOMPARE(runCleanup(cleanup, false), (QList<QVariant>{moved.size(), false}));
        for (const QString& name : moved)
            QVERIFY2(!QFile::exists(recording(name)), qPrintable(name));
        for (const QString& name : kept)
            QVERIFY2(QFile::exists(recording(name)), qPrintable(name));
        QVERIFY(QFile::exists(video));
        // Only files are moved; a folder emptied by the run stays in place.
        QVERIFY(QFileInfo(recording("Station/Day/Hour")).isDir());
        QCOMPARE(trashed(), (QStringList{"LOUD.MP3", "deep.wma", "g.aac", "one.ogg", "top.mp3"}));
    }

    // Linux may give no creation time; then the last change counts instead.
    void aRecordingCountsFromItsCreationNotItsLastChange()
    {
        const QDate made = makeRecordings({"touched.mp3"});
        QVERIFY(made.isValid());
        if (!QFileInfo(recording("touched.mp3")).birthTime().isValid())
            QSKIP("this file system keeps no creation time");
        QFile file(recording("touched.mp3"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Judged by its last change the file would be three years old and beyond the 30 days. A
        // result of 0 shows that the creation time decided.
        QVERIFY(file.setFileTime(QDateTime(made.addYears(-3), QTime(12, 0)), QFileDevice::FileModificationTime));
        file.close();
        settings().SetCleanUpOldRecordingsDays(30);
        CleanupRecordings cleanup;
        QCOMPARE(runCleanup(cleanup, true), (QList<QVariant>{0, true}));
        QVERIFY(QFile::exists(recording("touched.mp3")));
    }

    void aRecordingWithoutAnyDateIsNeverOld_data()
    {
        // Whole days are compared: 23:59 on the day before is old, 0:00 on the cut-off day is not.
        // A valid creation time wins even if the last change is earlier, the last change counts
        // only without one, and with neither the file is kept.
        const QDate cutOff(2012, 4, 22);
        const QDateTime before(cutOff.addDays(-1), QTime(23, 59));
        const QDateTime onTheDay(cutOff, QTime(0, 0));
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<bool>("old");
        QTest::newRow("created before") << before << onTheDay << true;
        QTest::newRow("created on the day, changed before") << onTheDay << before << false;
        QTest::newRow("no creation time, changed before") << QDateTime() << before << true;
        QTest::newRow("no creation time, changed on the day") << QDateTime() << onTheDay << false;
        QTest::newRow("no date at all") << QDateTime() << QDateTime() << false;
    }
    void aRecordingWithoutAnyDateIsNeverOld()
    {
        QFETCH(QDateTime, created);
        QFETCH(QDateTime, modified);
        QFETCH(bool, old);
        QCOMPARE(CleanupRecordings::isOlderThan(created, modified, QDate(2012, 4, 22)), old);
    }

    void theCutOffIsLoggedAsATextDate()
    {
        TestSupport::DebugTrace trace;
        settings().SetCleanUpOldRecordingsDays(30);
        CleanupRecordings cleanup;
        // 30 days before 22 May 2012 is 22 April 2012, the date expected in the log.
        cleanup.setClock([] { return QDate(2012, 5, 22); });
        g_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLog);
        // Called directly instead of through start(), so the messages arrive on this thread
        // between the two handler changes. The old handler is back before the comparison, which
        // keeps a failure message out of g_log.
        cleanup.deleteOldRecordings();
        qInstallMessageHandler(previous);
        QCOMPARE(g_log.filter("Date Then: "),
                 QStringList{"CleanupRecordings::deleteOldRecordings Date Then: Sun Apr 22 2012"});
    }

    // The walk is caught after its first move; it must move nothing after
    // the stop and report what it moved before.
    void aStopDuringTheWalkMovesNoFurtherFile()
    {
        // Enough files to keep the walk busy until the stop arrives. The running number makes each
        // name unique across the 20 folders, so no two files compete for one name in the trash.
        const int total = 3000;
        QStringList names;
        for (int i = 0; i < total; ++i)
            names << QString("Station %1/show %2.mp3").arg(i % 20).arg(i);
        const QDate made = makeRecordings(names);
        QVERIFY(made.isValid());
        settings().SetCleanUpOldRecordingsDays(1);
        CleanupRecordings cleanup;
        cleanup.setClock([made] { return made.addDays(5); });
        QSignalSpy finished(&cleanup, &CleanupRecordings::signal_finished);
        cleanup.start(true);
        const QDeadlineTimer deadline(20000);
        // The "files" folder of the trash appears with the first move, which makes it the sign
        // that the walk is under way.
        while (!QFileInfo::exists(trashFolder() + "/files") && !deadline.hasExpired())
            QThread::usleep(100);
        cleanup.stop(false);
        // The signal may already have been recorded; wait() would then wait for another one that
        // never comes, so the count is asked first.
        QVERIFY(finished.count() || finished.wait(20000));
        const int moved = finished.first().at(0).toInt();
        // Both bounds are strict: the stop must fall inside the walk. The reported number must
        // then match the trash, and the files left must make up the rest of the 3000.
        QVERIFY(moved > 0);
        QVERIFY(moved < total);
        QCOMPARE(trashed().size(), moved);
        QStringList left;
        QT_EXT::findFiles(left, musicFolder(), {"*.mp3"});
        QCOMPARE(left.size(), total - moved);
    }

    void stopOnAnIdleCleanUpReturnsAtOnce()
    {
        CleanupRecordings cleanup;
        QElapsedTimer clock;
        clock.start();
        cleanup.stop(true);
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(!cleanup.isRunning());
    }

    void aFinishedCleanUpCanRunAgain()
    {
        const QDate made = makeRecordings({"first.mp3"});
        QVERIFY(made.isValid());
        settings().SetCleanUpOldRecordingsDays(2);
        CleanupRecordings cleanup;
        // Limit 2 and clock 3 days ahead make all files old. The second run reports 2, not 3,
        // because the first file has already left the folder and the count starts anew.
        cleanup.setClock([made] { return made.addDays(3); });
        QCOMPARE(runCleanup(cleanup, true), (QList<QVariant>{1, true}));
        writeFile(recording("second.mp3"));
        writeFile(recording("third.mp3"));
        QCOMPARE(runCleanup(cleanup, false), (QList<QVariant>{2, false}));
    }
};

VELMORA_TEST_MAIN(TestCleanupRecordings)
#include "test_cleanuprecordings.moc"
