/*
 * Checks that scheduled tasks become pairs of systemd user units, a .timer and a .service, and
 * that they can be removed again. A TaskFolder hands out a ScheduledTask for a new name, the test
 * fills in program, parameters and trigger, and save() writes the two files, which are then read
 * back as text. The unit files go to temporary folders. save() reports that no service manager is
 * running but still leaves the files, and the later steps build on that. Further tests cover the
 * escaping of unit names and command words, the account check and the message texts.
 */
#include "platform/win/scheduledtask.h"
#include "platform/win/taskfolder.h"
#include "platform/win/userunits.h"
#include "tests/support/fakesystemctl.h"
#include "tests/support/testmain.h"

#include <cstring>

namespace {

// A file that can't be opened reads as an empty string, so a check that expects some text in it
// fails.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Builds a trigger that fires every day at the given time: dailyAt(6, 30) ends up as 06:30:00 in
// the timer. The record is zeroed first, so the begin date and whatever else isn't set here are 0;
// a test that needs another kind of trigger changes the copy it gets.
Win::TaskTrigger dailyAt(int hour, int minute)
{
    Win::TaskTrigger t;
    std::memset(&t, 0, sizeof t);
    t.cbTriggerSize = sizeof t;
    t.TriggerType = Win::TaskTimeTriggerDaily;
    t.Type.Daily.DaysInterval = 1;
    t.wStartHour = quint16(hour);
    t.wStartMinute = quint16(minute);
    return t;
}

} // namespace

class TestScheduledTasks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Only the private runtime folder may lead to a service manager.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    void unitFolderIsTheUsersSystemdFolder()
    {
        QCOMPARE(Win::userUnitFolder(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/systemd/user");
    }

    void savedTaskIsATimerAndAServiceThatStartTheProgram()
    {
        QTemporaryDir folder;
        Win::TaskFolder tasks(folder.path());
        std::unique_ptr<Win::ScheduledTask> task;
        QCOMPARE(tasks.newWorkItem("Velmora_Unknown_Sat_Mar_2", task), Win::kOk);
        QVERIFY(task);
        task->setApplicationName("/opt/velmora/velmora");
        task->setParameters("/scheduled \"with blank\"");
        task->setComment("Morning show");
        QCOMPARE(task->setTrigger(dailyAt(6, 30)), Win::kOk);

        // No user service manager runs here: written, but not enabled.
        QCOMPARE(task->save(), Win::kSchedulerNotRunning);

        // The file name is the prefix velmora- followed by the unit name of the task.
        const QString service = readFile(folder.path() + "/velmora-Velmora_Unknown_Sat_Mar_2.service");
        QVERIFY(service.contains("\nDescription=Morning show\n"));
        // The parameters are split at blanks outside quotes and each word is quoted anew:
        // /scheduled "with blank" gives two words after the program, not three.
        QVERIFY(service.contains("\nExecStart=\"/opt/velmora/velmora\" \"/scheduled\" \"with blank\"\n"));
        const QString timer = readFile(folder.path() + "/velmora-Velmora_Unknown_Sat_Mar_2.timer");
        // A daily trigger leaves the date open and pads the time to two digits.
        QVERIFY(timer.contains("\nOnCalendar=*-*-* 06:30:00\n"));
        QVERIFY(timer.contains("\n[Install]\nWantedBy=timers.target\n"));
        // The line that drops a timer after its last run belongs to one-time tasks; a daily one
        // must not have it.
        QVERIFY(!timer.contains("RemainAfterElapse"));
    }

    void oneTimeTaskIsDoneOnceItRan()
    {
        QTemporaryDir folder;
        std::unique_ptr<Win::ScheduledTask> task;
        QCOMPARE(Win::TaskFolder(folder.path()).newWorkItem("once", task), Win::kOk);
        // dailyAt() leaves the begin date at zero, and a one-time trigger needs one, so kind and
        // date are set here.
        Win::TaskTrigger once = dailyAt(9, 0);
        once.TriggerType = Win::TaskTimeTriggerOnce;
        once.wBeginYear = 2030;
        once.wBeginMonth = 1;
        once.wBeginDay = 31;
        task->setFlags(Win::kTaskFlagDeleteWhenDone);
        task->setApplicationName("/bin/true");
        QCOMPARE(task->setTrigger(once), Win::kOk);
        task->save();
        const QString timer = readFile(folder.path() + "/velmora-once.timer");
        // The time 9:00 comes from dailyAt(), the date from the fields set above, with the month
        // padded to 01. The flag for deleting a finished task shows up as RemainAfterElapse=no,
        // with which systemd unloads a timer that can't elapse again.
        QVERIFY(timer.contains("\nOnCalendar=2030-01-31 09:00:00\nRemainAfterElapse=no\n"));
    }

    void aNameThatExistsIsRefused()
    {
        QTemporaryDir folder;
        Win::TaskFolder tasks(folder.path());
        std::unique_ptr<Win::ScheduledTask> task;
        QCOMPARE(tasks.newWorkItem("taken", task), Win::kOk);
        task->setApplicationName("/bin/true");
        task->setTrigger(dailyAt(1, 2));
        // Saving puts the units on the disk before the name is asked for a second time. The
        // refusal must leave the second pointer null, so a caller can't write over the first task
        // by accident.
        task->save();
        std::unique_ptr<Win::ScheduledTask> second;
        QCOMPARE(tasks.newWorkItem("taken", second), Win::kFileExists);
        QVERIFY(!second);
    }

    void deletingRemovesBothUnits()
    {
        QTemporaryDir folder;
        Win::TaskFolder tasks(folder.path());
        std::unique_ptr<Win::ScheduledTask> task;
        tasks.newWorkItem("gone", task);
        task->setApplicationName("/bin/true");
        task->setTrigger(dailyAt(1, 2));
        task->save();
        // The task object outlives the deletion of its units and is used here just to tell their
        // paths.
        QVERIFY(QFile::exists(task->timerPath()));
        QCOMPARE(tasks.deleteItem("gone"), Win::kOk);
        QVERIFY(!QFile::exists(task->timerPath()));
        QVERIFY(!QFile::exists(task->servicePath()));
        // With the units gone, a second deletion reports that nothing was found instead of passing
        // as a success.
        QCOMPARE(tasks.deleteItem("gone"), Win::kFileNotFound);
    }

    void triggerWithoutCalendarIsRefused()
    {
        Win::ScheduledTask task(QDir::tempPath(), "never");
        // The zeroed record names no weekday, so there is no day on which this weekly trigger
        // could fire.
        Win::TaskTrigger weekly = dailyAt(1, 2);
        weekly.TriggerType = Win::TaskTimeTriggerWeekly;
        weekly.Type.Weekly.WeeksInterval = 1;
        QCOMPARE(task.setTrigger(weekly), Win::kInvalidArgument);
        // The task has neither an accepted trigger nor a program by now, and save() refuses it
        // with the same code.
        QCOMPARE(task.save(), Win::kInvalidArgument);
    }

    void onlyTheRunningUserOwnsTasks()
    {
        Win::ScheduledTask task(QDir::tempPath(), "account");
        // An empty account name stands for the user who runs the program. Giving that user's own
        // name works too, while another name is refused whatever the password.
        QCOMPARE(task.setAccountInformation(QString(), QString()), Win::kOk);
        QCOMPARE(task.setAccountInformation(Win::currentUserName(), "secret"), Win::kOk);
        QCOMPARE(task.setAccountInformation("someone-else", "secret"), Win::kAccessDenied);
    }

    void passwordsNeverReachAUnitFile()
    {
        QTemporaryDir folder;
        std::unique_ptr<Win::ScheduledTask> task;
        Win::TaskFolder(folder.path()).newWorkItem("secret", task);
        task->setApplicationName("/bin/true");
        // The account is accepted along with its password, so the task has been given the word
        // that neither unit may contain.
        task->setAccountInformation(Win::currentUserName(), "hunter2");
        task->setTrigger(dailyAt(3, 4));
        task->save();
        QVERIFY(!readFile(task->servicePath()).contains("hunter2"));
        QVERIFY(!readFile(task->timerPath()).contains("hunter2"));
    }

    // A schedule's task name may come from a restored backup: only units
    // with the program's prefix that a task wrote are disabled and removed.
    void onlyUnitsItWroteAreTouched_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("plantedUnit");
        QTest::addColumn<int>("result");
        // Deleting the task pipewire looks for velmora-pipewire, so the planted pipewire.timer
        // isn't even a candidate and the result is not found.
        QTest::newRow("another program's timer") << "pipewire" << "pipewire" << int(Win::kFileNotFound);
        // This planted unit has the very name that the deletion looks for; what it lacks is the
        // marker that a saved task leaves in its units, so access is denied.
        QTest::newRow("a unit under the prefix without the marker") << "planted" << "velmora-planted"
                                                                    << int(Win::kAccessDenied);
        // An empty plantedUnit makes the test save a real task instead of planting files.
        QTest::newRow("a unit a task wrote") << "own" << "" << int(Win::kOk);
    }

    void onlyUnitsItWroteAreTouched()
    {
        QFETCH(QString, task);
        QFETCH(QString, plantedUnit);
        QTemporaryDir folder;
        const QString units = folder.path() + "/units";
        QVERIFY(QDir().mkpath(units));
        const QStringList planted {units + "/" + plantedUnit + ".timer", units + "/" + plantedUnit + ".service"};
        const QByteArray foreign("[Unit]\nDescription=not ours\n");
        if (!plantedUnit.isEmpty()) {
            for (const QString& path : planted) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(foreign);
            }
        } else {
            std::unique_ptr<Win::ScheduledTask> own;
            QCOMPARE(Win::TaskFolder(units).newWorkItem(task, own), Win::kOk);
            own->setApplicationName("/bin/true");
            own->setTrigger(dailyAt(1, 2));
            own->save();
        }
        // The fake systemctl is set up after the task was saved, so the calls it records come from
        // the deletion alone.
        TestSupport::FakeSystemctl systemctl;
        // The result is compared as an int because that is the type of the table's column.
        QTEST(int(Win::TaskFolder(units).deleteItem(task)), "result");
        if (plantedUnit.isEmpty()) {
            QVERIFY(QDir(units).entryList(QDir::Files).isEmpty());
            return;
        }
        // Refused units keep their content byte for byte, and systemctl wasn't called, so they
        // weren't disabled either.
        for (const QString& path : planted)
            QCOMPARE(readFile(path).toUtf8(), foreign);
        QVERIFY(systemctl.calls().isEmpty());
    }

    void unitNamesAreEscaped_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("unit");
        QTest::newRow("plain") << "Velmora_180_Unknown" << "Velmora_180_Unknown";
        // The blank, 0x20, turns into the four characters \x20, and the 180 of the name follows
        // directly. The doubled backslash belongs to the C++ literal.
        QTest::newRow("blank") << "Velmora 180" << "Velmora\\x20180";
        QTest::newRow("slash") << "a/b" << "a-b";
        QTest::newRow("leading dot") << ".hidden" << "\\x2ehidden";
        // Escaping works on the UTF-8 bytes and not on characters: one umlaut is two bytes and
        // gives two escapes.
        QTest::newRow("umlaut") << QString::fromUtf8("M\xc3\xbc") << "M\\xc3\\xbc";
    }

    void unitNamesAreEscaped()
    {
        QFETCH(QString, task);
        QFETCH(QString, unit);
        QCOMPARE(Win::unitName(task), unit);
    }

    void execWordsStayLiteral_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "/scheduled" << "\"/scheduled\"";
        // systemd expands % and $ in a command line, so both are doubled to reach the program as
        // single characters.
        QTest::newRow("specifier") << "%h" << "\"%%h\"";
        QTest::newRow("variable") << "$HOME" << "\"$$HOME\"";
        // The word a"b\c is written as "a\"b\\c": inside the quotes, both the quote and the
        // backslash get a backslash in front.
        QTest::newRow("quote and backslash") << "a\"b\\c" << "\"a\\\"b\\\\c\"";
    }

    void execWordsStayLiteral()
    {
        QFETCH(QString, word);
        QFETCH(QString, quoted);
        QCOMPARE(Win::execWord(word), quoted);
    }

    void messagesOfResults()
    {
        QCOMPARE(Win::systemMessage(Win::kFileExists), QString("The file exists."));
        QCOMPARE(Win::systemMessage(Win::kSchedulerNotRunning),
                 QString("The user's systemd instance (systemctl --user) is not running, so scheduled tasks cannot "
                         "run."));
        // A code without a text of its own is shown as a hexadecimal number, so the user still has
        // something to report.
        QCOMPARE(Win::systemMessage(Win::HResult(0x8000ffffu)), QString("Unknown error 0x8000ffff"));
    }
};

VELMORA_TEST_MAIN(TestScheduledTasks)
#include "test_scheduledtasks.moc"
