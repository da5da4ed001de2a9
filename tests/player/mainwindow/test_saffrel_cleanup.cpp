/*
 * Starts the clean-up of old recordings from a real window and follows it through the cancel link,
 * the stored date of the last run, the files left over and the closing message box. init() gives
 * each case a new recordings folder, no stored date and no trash folder. Since deleted recordings
 * move to the trash, the appearance of that folder tells a case that a walk has made its first
 * move. The cancelling cases use this to stop a walk while plenty of files are still left.
 */
#include "player/storage/appsettings.h"
#include "player/storage/textdate.h"
#include "qtextlib/filehelpers.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>

#include <memory>

using namespace WindowTesting;
using TestSupport::ModalBoxHelper;

namespace {

const QString kLinkText =
    QStringLiteral("Cleaning up recordings - <a href=\"local://cancel_cleanup\">Click to cancel</a>");

AppSettings& settings()
{
    return AppSettings::instance();
}

QString trashFiles()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
}

int recordingsIn(const QString& folder)
{
    QStringList files;
    QT_EXT::findFiles(files, folder, {"*.mp3"});
    return files.size();
}

// isVisibleTo() asks whether the link would show if the status bar did. isVisible() would be false
// throughout, as these windows are never shown.
bool isShownInStatusBar(Saffrel& window, QLabel* link)
{
    return link && window.statusBar->isAncestorOf(link) && link->isVisibleTo(window.statusBar);
}

} // namespace

// The clean-up of old recordings started from the window, with the link
// that cancels it.
class TestSaffrelCleanup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    void init()
    {
        // Replacing the folder object also deletes the previous case's files.
        m_recordings.reset(new QTemporaryDir);
        QVERIFY(m_recordings->isValid());
        settings().SetMusicRecordingsFolder(m_recordings->path());
        settings().SetCleanUpOldRecordingsDate(QString());
        // A trash folder left by an earlier case would look like the first move of the next walk.
        QDir(trashFiles()).removeRecursively();
    }

    void withNoDaysSetNothingStarts()
    {
        settings().SetCleanUpOldRecordingsDays(0);
        Saffrel window;
        window.slot_cleanUpOldRecordings();
        QVERIFY(!window.isCleanUpRunning());
        QVERIFY(!window.cleanUpLink());
        // Zero days switches the clean-up off, and a start that does nothing must not be stored as
        // a run.
        QVERIFY(settings().GetCleanUpOldRecordingsDate().isEmpty());
    }

    void aRunShowsItsCancelLinkUntilItReports()
    {
        settings().SetCleanUpOldRecordingsDays(30);
        Saffrel window;
        ModalBoxHelper boxes;
        window.slot_cleanUpOldRecordings();
        QLabel* link = window.cleanUpLink();
        QVERIFY(link);
        QCOMPARE(link->text(), kLinkText);
        // With external links off, a click reaches the window as linkActivated() instead of going
        // to the desktop's browser.
        QVERIFY(!link->openExternalLinks());
        QVERIFY(isShownInStatusBar(window, link));
        // The date is stored at the start, before the walk has reported, so a cancelled run counts
        // as today's run too.
        QCOMPARE(settings().GetCleanUpOldRecordingsDate(), textDate(QDate::currentDate()));
        QVERIFY(boxes.waitForBoxes(1, 20000));
        QCOMPARE(boxes.texts(), QStringList{"0 recordings deleted"});
        QVERIFY(!isShownInStatusBar(window, link));
        // The label outlives the run: it is emptied and hidden, so the pointer taken above can
        // still be used.
        QVERIFY(link->text().isEmpty());
    }

    void aSecondStartCancelsTheRunningOneAndStartsNothing()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        startLongRun(window);
        // The same slot acts as a switch: called during a run, it cancels that run.
        window.slot_cleanUpOldRecordings();
        QVERIFY(boxes.waitForBoxes(1, 20000));
        const int left = recordingsIn(m_recordings->path());
        QVERIFY(left > 0);
        // Half a second for a second run to betray itself by another box or by fewer files.
        QTest::qWait(500);
        QCOMPARE(boxes.texts().size(), 1);
        QCOMPARE(recordingsIn(m_recordings->path()), left);
        QVERIFY(!window.isCleanUpRunning());
    }

    void theLinkStopsTheRun()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        startLongRun(window);
        QLabel* link = window.cleanUpLink();
        emit link->linkActivated(QStringLiteral("local://cancel_cleanup"));
        // The text changes inside the signal, before the walk has ended; the box follows when the
        // walk reports.
        QCOMPARE(link->text(), QStringLiteral("Stopping..."));
        QVERIFY(boxes.waitForBoxes(1, 20000));
        QVERIFY(recordingsIn(m_recordings->path()) > 0);
        QVERIFY(!isShownInStatusBar(window, link));
    }

    void theStartUpStartsADueCleanUpFiveSecondsLater_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("lastRunDaysAgo");
        QTest::addColumn<bool>("starts");
        // With an interval of 7 days, a run 8 days ago is due and one of yesterday is not. Zero
        // days wins over any age, here 30 days.
        QTest::newRow("due") << 7 << 8 << true;
        QTest::newRow("not due yet") << 7 << 1 << false;
        QTest::newRow("switched off") << 0 << 30 << false;
    }

    void theStartUpStartsADueCleanUpFiveSecondsLater()
    {
        QFETCH(int, days);
        QFETCH(int, lastRunDaysAgo);
        QFETCH(bool, starts);
        settings().SetCleanUpOldRecordingsDays(days);
        const QString lastRun = textDate(QDate::currentDate().addDays(-lastRunDaysAgo));
        settings().SetCleanUpOldRecordingsDate(lastRun);
        Saffrel window;
        WindowTesting::letStartupRun(window);
        ModalBoxHelper boxes;
        // The schedule timer appears when the start-up is through, so the five seconds are counted
        // from here.
        QTRY_VERIFY_WITH_TIMEOUT(window.scheduleTimer(), 10000);
        QElapsedTimer sinceStartUp;
        sinceStartUp.start();
        const QString today = textDate(QDate::currentDate());
        // Ends on whichever comes first: today's date, or seven seconds without a start. The
        // second part lets the rows that must not start finish without running into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(settings().GetCleanUpOldRecordingsDate() == today || sinceStartUp.elapsed() > 7000,
                                 10000);
        QCOMPARE(settings().GetCleanUpOldRecordingsDate(), starts ? today : lastRun);
        // One second less than the delay of five, because the stopwatch starts only after the wait
        // above has noticed the timer.
        if (starts)
            QVERIFY2(sinceStartUp.elapsed() >= 4000, qPrintable(QString::number(sinceStartUp.elapsed())));
    }

    // The schedule timer keeps running while the window is idle.
    void aDueCleanUpStartsAfterAnHourOfScheduleTicks()
    {
        settings().SetCleanUpOldRecordingsDays(7);
        const QString lastRun = textDate(QDate::currentDate().addDays(-8));
        settings().SetCleanUpOldRecordingsDate(lastRun);
        Saffrel window;
        ModalBoxHelper boxes;
        // The slot is called directly instead of waiting. The loop makes 359 calls, which must
        // change nothing; the 360th, below, starts the run. At 360 ticks an hour, a tick stands
        // for ten seconds.
        for (int tick = 1; tick < 360; ++tick)
            window.slot_scheduleTimerUpdate();
        QCOMPARE(settings().GetCleanUpOldRecordingsDate(), lastRun);
        window.slot_scheduleTimerUpdate();
        QCOMPARE(settings().GetCleanUpOldRecordingsDate(), textDate(QDate::currentDate()));
        QVERIFY(boxes.waitForBoxes(1, 20000));
    }

    // The walk ends at its next folder or file; the window learns it from
    // the walk's report, never by waiting.
    void cancellingALargeCleanUpKeepsTheWindowResponsive()
    {
        const int total = 20000;
        makeOldRecordings(total);
        Saffrel window;
        // The start-up, which builds the panes, is not what is measured.
        window.slot_selectFavs();
        ModalBoxHelper boxes;
        settings().SetCleanUpOldRecordingsDays(1);
        // The files were written just now. With the clock five days ahead they are older than the
        // limit of one day.
        window.cleanupRecordings().setClock([] { return QDate::currentDate().addDays(5); });
        const TestSupport::StallFigures stall = TestSupport::longestStallOfRuns(
            3,
            [&] {
                // The box helper keeps the texts of all three runs, so a run waits for one box
                // more than it found.
                const int shown = boxes.texts().size();
                window.slot_cleanUpOldRecordings();
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(trashFiles()), 20000);
                emit window.cleanUpLink()->linkActivated(QStringLiteral("local://cancel_cleanup"));
                QVERIFY(boxes.waitForBoxes(shown + 1, 20000));
                QVERIFY(!window.isCleanUpRunning());
            },
            [] { QDir(trashFiles()).removeRecursively(); });
        QVERIFY2(stall.processorMs < 50, qPrintable(stall.text()));
        QVERIFY(recordingsIn(m_recordings->path()) > 0);
    }

private:
    // Spreads the files over 200 station folders: 20000 files make 100 in each, 3000 make 15. The
    // running number keeps the names apart.
    void makeOldRecordings(int total)
    {
        for (int i = 0; i < total; ++i)
            QVERIFY(StorageTest::writeFile(m_recordings->filePath(QString("Station %1/show %2.mp3").arg(i % 200).arg(i))));
    }

    // A walk over many old recordings, caught after its first move.
    void startLongRun(Saffrel& window)
    {
        makeOldRecordings(3000);
        settings().SetCleanUpOldRecordingsDays(1);
        window.cleanupRecordings().setClock([] { return QDate::currentDate().addDays(5); });
        window.slot_cleanUpOldRecordings();
        const QDeadlineTimer deadline(20000);
        // Sleeps without running the event loop, so a report from the walk cannot be handled yet
        // and the run still counts as running when this returns. The deadline ends the loop if no
        // file is ever moved.
        while (!QFileInfo::exists(trashFiles()) && !deadline.hasExpired())
            QThread::usleep(100);
        QVERIFY(window.isCleanUpRunning());
    }

    std::unique_ptr<QTemporaryDir> m_recordings;
};

VELMORA_TEST_MAIN(TestSaffrelCleanup)
#include "test_saffrel_cleanup.moc"
