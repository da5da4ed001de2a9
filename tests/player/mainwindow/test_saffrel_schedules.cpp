/*
 * Checks that the window takes over the schedules already on disk and writes the file again after
 * each change. A separate list stores one schedule before the window exists, and the later updates
 * are checked by reading the stations back from the file.
 */
#include "player/mainwindow/saffrel.h"
#include "player/playback/schedulelist.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/support/testmain.h"

using Dravik::Schedule;

class TestSaffrelSchedules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora")); }

    void theWindowLoadsTheSchedulesAndSavesEveryChange()
    {
        ScheduleList before;
        before.addSchedule(ScheduleTesting::schedule("Stored", Schedule::kDaily, QDate(2026, 3, 9), QTime(8, 0)),
                           true);
        Saffrel window;
        QCOMPARE(Saffrel::scheduleList().count(), 1);

        Schedule added = ScheduleTesting::schedule("Added", Schedule::kDaily, QDate(2026, 3, 9), QTime(9, 0));
        window.updateSchedules({&added}, false);
        const QString path = Saffrel::scheduleList().filePath();
        QCOMPARE(ScheduleTesting::stationsInFile(path), QStringList({"Stored", "Added"}));

        QList<Schedule*> all;
        Saffrel::scheduleList().allSchedules(all);
        // A copy, so the removal below gets a schedule at another address than the list's own and
        // has to match it by content.
        Schedule stored = *all.first();
        window.updateSchedules({&stored}, true);
        QCOMPARE(ScheduleTesting::stationsInFile(path), QStringList({"Added"}));
    }
};

VELMORA_TEST_MAIN(TestSaffrelSchedules)
#include "test_saffrel_schedules.moc"
