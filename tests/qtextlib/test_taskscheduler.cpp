/*
 * Checks how TaskScheduler turns a Schedule into a pair of systemd user units, and how deleting
 * the task removes them. A typical test fills a Schedule, calls createTask, then reads the outcome
 * from the unit files, from errorText and from the schedule itself, which createTask can change.
 * No user service manager runs during the tests, so createTask reports failure even where the
 * files were written; tests that only need the files ignore its result. Tests that expect units
 * delete them again, because a name that is still taken makes a later creation fail.
 */
#include "platform/win/taskfolder.h"
#include "platform/win/userunits.h"
#include "qtextlib/schedule.h"
#include "qtextlib/taskscheduler.h"
#include "tests/support/filecontents.h"
#include "tests/support/testmain.h"

using QT_EXT::Schedule;
using QT_EXT::TaskScheduler;
using TestSupport::fileContents;

namespace {

const QString kProgram = "/opt/velmora/velmora";

// Leaves the name, the kind of repetition and the account to the test. The start has 50 seconds so
// that dropping them shows: the timer must say 14:35:00.
void fill(Schedule& schedule, const QString& creator = "Velmora 1.80")
{
    schedule.setStartTime(QDateTime(QDate(2024, 3, 2), QTime(14, 35, 50)));
    schedule.setCreator(creator);
    schedule.setApplicationName(kProgram);
    schedule.setParameters("/scheduled");
}

// Asks TaskFolder for the unit's base name, so the tests do not repeat how a task name maps to a
// file name. The suffix brings its own dot.
QString unitFile(const QString& task, const char* suffix)
{
    return Win::userUnitFolder() + "/" + Win::TaskFolder::unitOf(task) + suffix;
}

// The two newlines at the end belong to the text, as they do in the other system messages compared
// below.
const QString kNotEnabled =
    "The user's systemd instance (systemctl --user) is not running, so scheduled tasks cannot run.\n\n";

} // namespace

class TestTaskScheduler : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Only the private runtime folder may lead to a service manager, and none runs there.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    void dailyTaskIsWrittenAndDeleted()
    {
        Schedule schedule;
        fill(schedule);
        schedule.setDaily();
        // The user's own account is accepted, unlike the foreign one in anotherAccountIsRefused,
        // so creation gets as far as writing the units.
        schedule.setAccountName(Win::currentUserName());
        schedule.setPassword("never stored");
        TaskScheduler scheduler;
        // The failure comes after the units are written and does not take them back, which is why
        // they can be read below.
        QVERIFY(!scheduler.createTask(schedule));
        QCOMPARE(scheduler.errorText(), kNotEnabled);

        const QString name = schedule.name();
        // The name was made up and then cleaned: "Velmora 1.80" has lost its dot. The time stamp
        // is matched by its shape only, such as Sat_Mar_2_14_35_50_2024.
        QVERIFY2(QRegularExpression("^Velmora 180_Unknown_\\w+_\\w+_\\d+_\\d\\d_\\d\\d_\\d\\d_\\d+$").match(name).hasMatch(),
                 qPrintable(name));
        const QString service = QString::fromUtf8(fileContents(unitFile(name, ".service")));
        const QString timer = QString::fromUtf8(fileContents(unitFile(name, ".timer")));
        QVERIFY(service.contains("\nExecStart=\"" + kProgram + "\" \"/scheduled\"\n"));
        QVERIFY(timer.contains("\nOnCalendar=*-*-* 14:35:00\n"));
        // The setting belongs to a timer that runs once, see oneTimeTaskIsDoneOnceItRan.
        QVERIFY(!timer.contains("RemainAfterElapse"));
        QVERIFY(!service.contains("never stored") && !timer.contains("never stored"));
        // A failure from the account step on makes the next attempt start afresh.
        QVERIFY(schedule.accountName().isEmpty());
        QVERIFY(schedule.password().isEmpty());

        QVERIFY(scheduler.deleteTask(name));
        // A successful call clears the error left by the failed creation.
        QVERIFY(scheduler.errorText().isEmpty());
        QVERIFY(!QFile::exists(unitFile(name, ".service")));
        QVERIFY(!QFile::exists(unitFile(name, ".timer")));
    }

    void oneTimeTaskIsDoneOnceItRan()
    {
        Schedule schedule;
        fill(schedule);
        // Neither setDaily nor setWeekly is called, and such a schedule runs once.
        schedule.setName("once");
        TaskScheduler scheduler;
        scheduler.createTask(schedule);
        const QString timer = QString::fromUtf8(fileContents(unitFile("once", ".timer")));
        // A full date in place of the wildcards makes the timer elapse a single time;
        // RemainAfterElapse=no then lets systemd unload it.
        QVERIFY(timer.contains("\nOnCalendar=2024-03-02 14:35:00\nRemainAfterElapse=no\n"));
        QVERIFY(scheduler.deleteTask("once"));
    }

    void weeklyTaskRunsOnItsDays()
    {
        Schedule schedule;
        fill(schedule);
        schedule.setName("weekly");
        // Days count from Monday as 1 to Sunday as 7, so 1, 3 and 7 become Mon,Wed,Sun.
        schedule.setWeekly({1, 3, 7});
        TaskScheduler scheduler;
        scheduler.createTask(schedule);
        QVERIFY(fileContents(unitFile("weekly", ".timer")).contains("\nOnCalendar=Mon,Wed,Sun *-*-* 14:35:00\n"));
        QVERIFY(scheduler.deleteTask("weekly"));
    }

    void madeUpNames_data()
    {
        QTest::addColumn<QString>("creator");
        QTest::addColumn<QString>("name");
        // makeTaskName keeps the dot of "1.80"; it goes only when createTask cleans the name.
        // Without a creator the underscore after it is left out too.
        QTest::newRow("with creator") << "Velmora 1.80" << "Velmora 1.80_Unknown_Sat_Mar_2_14_35_50_2024";
        QTest::newRow("without creator") << "" << "Unknown_Sat_Mar_2_14_35_50_2024";
    }

    void madeUpNames()
    {
        QFETCH(QString, creator);
        QFETCH(QString, name);
        Schedule schedule;
        schedule.setCreator(creator);
        const QDateTime stamp(QDate(2024, 3, 2), QTime(14, 35, 50));
        QCOMPARE(TaskScheduler::makeTaskName(schedule, stamp), name);
    }

    void givenNameIsCleanedUp()
    {
        Schedule schedule;
        fill(schedule);
        schedule.setDaily();
        // The backslash and the colon each become a hyphen, the dot is dropped and the space
        // stays.
        schedule.setName("Night\\Show: v1.2");
        TaskScheduler scheduler;
        scheduler.createTask(schedule);
        // createTask writes the cleaned name back to the schedule, so callers must use
        // schedule.name() afterwards to find the task.
        QCOMPARE(schedule.name(), QString("Night-Show- v12"));
        QVERIFY(QFile::exists(unitFile("Night-Show- v12", ".timer")));
        QVERIFY(scheduler.deleteTask(schedule.name()));
    }

    void existingNameFailsWithTheName()
    {
        Schedule first;
        fill(first);
        first.setName("taken");
        TaskScheduler scheduler;
        // This call reports failure too, but its units stay behind and occupy the name.
        scheduler.createTask(first);
        Schedule second;
        fill(second);
        second.setName("taken");
        QVERIFY(!scheduler.createTask(second));
        QCOMPARE(scheduler.errorText(), QString("The file exists.\n\ntaken"));
        QVERIFY(scheduler.deleteTask("taken"));
    }

    void missingProgramFailsBeforeAnythingElse()
    {
        Schedule schedule;
        schedule.setName("no-program");
        TaskScheduler scheduler;
        QVERIFY(!scheduler.createTask(schedule));
        QCOMPARE(scheduler.errorText(), QString("Failed to set application name"));
        QVERIFY(!QFile::exists(unitFile("no-program", ".timer")));
        // The program is checked before the account step, so the schedule is not reset and keeps
        // its name.
        QCOMPARE(schedule.name(), QString("no-program"));
    }

    void anotherAccountIsRefused()
    {
        Schedule schedule;
        fill(schedule);
        schedule.setName("other-account");
        schedule.setAccountName("someone-else");
        schedule.setPassword("secret");
        TaskScheduler scheduler;
        QVERIFY(!scheduler.createTask(schedule));
        QCOMPARE(scheduler.errorText(), QString("Access is denied.\n\n"));
        // A refused account clears both account fields, so the password does not stay in the
        // schedule.
        QVERIFY(schedule.accountName().isEmpty());
        QVERIFY(schedule.password().isEmpty());
        QVERIFY(!QFile::exists(unitFile("other-account", ".timer")));
    }

    void weekWithoutDaysIsRefused()
    {
        Schedule schedule;
        fill(schedule);
        schedule.setName("no-days");
        // An empty set of days shows up as an error only when the task is created.
        schedule.setWeekly({});
        TaskScheduler scheduler;
        QVERIFY(!scheduler.createTask(schedule));
        QCOMPARE(scheduler.errorText(), QString("The parameter is incorrect.\n\n"));
    }

    void deleteErrors()
    {
        TaskScheduler scheduler;
        QVERIFY(!scheduler.deleteTask(QString()));
        QCOMPARE(scheduler.errorText(), QString("Failed to set task name"));
        QVERIFY(!scheduler.deleteTask("never-created"));
        QCOMPARE(scheduler.errorText(), QString("The system cannot find the file specified.\n\n"));
    }
};

VELMORA_TEST_MAIN(TestTaskScheduler)
#include "test_taskscheduler.moc"
