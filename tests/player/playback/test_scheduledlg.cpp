/*
 * Opens the schedule dialog for a station or a stored schedule, sets its widgets, presses OK and
 * compares schedule() with the choices made. With auto start on, OK also has to create a systemd
 * user timer, so those tests look at the unit files and at the recorded systemctl calls. A fake
 * systemctl lets the creation succeed; where a test has none, it fails and the dialog's error path
 * is checked. Most tests begin with makePlainDaily(), which OK accepts without a question, and
 * change the one thing they are about.
 */
#include "player/playback/scheduledlg.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/support/fakesystemctl.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>

using Dravik::Schedule;
using TestSupport::ModalBoxHelper;

namespace {

// The widget class is part of the lookup: a matching name on another class gives null, so callers
// name the type that the form really uses.
template <class Widget>
Widget* child(ScheduleDlg& dialog, const char* name)
{
    return dialog.findChild<Widget*>(name);
}

void clickScheduleOk(ScheduleDlg& dialog)
{
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// An unknown text gives index -1 and leaves the box without a selection, so the text must match an
// item of the form.
void choose(ScheduleDlg& dialog, const char* combo, const QString& text)
{
    auto* box = child<QComboBox>(dialog, combo);
    box->setCurrentIndex(box->findText(text));
}

void setDuration(ScheduleDlg& dialog, int hours, int minutes)
{
    child<QSpinBox>(dialog, "sbHours")->setValue(hours);
    child<QSpinBox>(dialog, "sbMinutes")->setValue(minutes);
}

void checkDays(ScheduleDlg& dialog, const QList<int>& days)
{
    auto* tree = child<QTreeWidget>(dialog, "treeDays");
    // Days count from 1 for Monday while the rows count from 0, so day 5, Friday, is row 4.
    for (const int day : days)
        tree->topLevelItem(day - 1)->setCheckState(0, Qt::Checked);
}

// A daily schedule of one hour without a timer: OK goes through at once.
void makePlainDaily(ScheduleDlg& dialog)
{
    // Each setting removes one obstacle: Daily accepts a start time that has passed, an hour
    // avoids the question about a missing duration, and no auto start means no timer has to be
    // created.
    choose(dialog, "cbFrequency", "Daily");
    setDuration(dialog, 1, 0);
    child<QCheckBox>(dialog, "chkAutoStart")->setChecked(false);
}

// The duration is in seconds. The fixed id lets a test see that a stored schedule keeps its
// identity through the dialog.
Schedule storedSchedule(int duration)
{
    Schedule s = ScheduleTesting::schedule("Jazz FM", Schedule::kDaily, QDate(2026, 3, 9), QTime(20, 5));
    s.id = 77;
    s.duration = duration;
    return s;
}

// A file that cannot be opened reads as an empty string, so a missing unit file fails the caller's
// contains() check.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestScheduleDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Only the private runtime folder may lead to a service manager, and none runs there.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Fixes the texts that depend on QLocale(), such as the start date. QLocale::system() is
        // not affected, so the first day of the week is compared with that one.
        QLocale::setDefault(QLocale::c());
    }

    void aNewScheduleOpensOnTodayFiveMinutesAhead()
    {
        ScheduleDlg dialog;
        dialog.setPreset(ScheduleTesting::station("Jazz FM"));
        const QTime expected = QTime::currentTime().addSecs(300);
        QCOMPARE(dialog.windowTitle(), QString("Jazz FM"));
        auto* calendar = child<QCalendarWidget>(dialog, "calendarWidget");
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        QCOMPARE(calendar->firstDayOfWeek(), QLocale::system().firstDayOfWeek());
        QCOMPARE(child<QLabel>(dialog, "lblStartDate")->text(),
                 QLocale().toString(QDate::currentDate(), "ddd d MMM yyyy"));
        // The tolerance is a little over a minute, so a time shown without its seconds still
        // passes.
        QVERIFY(qAbs(child<QTimeEdit>(dialog, "timeEdit")->time().secsTo(expected)) < 70);
        QCOMPARE(child<QSpinBox>(dialog, "sbHours")->value(), 0);
        QCOMPARE(child<QSpinBox>(dialog, "sbMinutes")->value(), 0);
        QCOMPARE(child<QComboBox>(dialog, "cbFrequency")->currentText(), QString("One time"));
        // The weekday list is off because a new schedule starts as One time.
        QVERIFY(!child<QTreeWidget>(dialog, "treeDays")->isEnabled());
        QCOMPARE(child<QComboBox>(dialog, "cbRecTypes")->currentText(), QString("Split songs"));
        QVERIFY(child<QSpinBox>(dialog, "sbSplitMins")->isEnabled());
        QVERIFY(child<QCheckBox>(dialog, "chkAutoStart")->isChecked());
        QVERIFY(!child<QCheckBox>(dialog, "chkPlayOnly")->isChecked());
        QVERIFY(!child<QCheckBox>(dialog, "chkMuteVolume")->isChecked());
        QCOMPARE(child<QTreeWidget>(dialog, "treeDays")->topLevelItem(0)->text(0), QString("Monday"));
        QCOMPARE(child<QLabel>(dialog, "lblTimedSplit")->text(), QString("Timed split (minutes)"));
    }

    // The weekday list can be used only with Weekly, and the split minutes are switched off by No
    // splitting.
    void weekDaysAndSplitMinutesFollowTheirChoices()
    {
        ScheduleDlg dialog;
        choose(dialog, "cbFrequency", "Weekly");
        QVERIFY(child<QTreeWidget>(dialog, "treeDays")->isEnabled());
        choose(dialog, "cbFrequency", "Daily");
        QVERIFY(!child<QTreeWidget>(dialog, "treeDays")->isEnabled());
        choose(dialog, "cbRecTypes", "No splitting");
        QVERIFY(!child<QSpinBox>(dialog, "sbSplitMins")->isEnabled());
    }

    void aOneTimeStartInThePastIsRefusedWhileDailyIsAccepted()
    {
        const QTime twoMinutesAgo = QTime::currentTime().addSecs(-120);
        // addSecs() wraps at midnight: at 00:01 it gives 23:59, which on today's date lies in the
        // future, so the case cannot be tested then.
        if (twoMinutesAgo > QTime::currentTime())
            QSKIP("two minutes ago was yesterday");
        ScheduleDlg dialog;
        dialog.setPreset(ScheduleTesting::station("Jazz FM"));
        makePlainDaily(dialog);
        // The helper's hour of duration stays, so the past start time is the only thing left for
        // OK to refuse.
        choose(dialog, "cbFrequency", "One time");
        child<QTimeEdit>(dialog, "timeEdit")->setTime(twoMinutesAgo);
        dialog.show();
        clickScheduleOk(dialog);
        QCOMPARE(child<QLabel>(dialog, "lblHelp")->text(), QString("The start time is not valid."));
        QVERIFY(dialog.isVisible());
        // The time is not touched: the same past time passes now, because a daily schedule can run
        // at its next occurrence.
        choose(dialog, "cbFrequency", "Daily");
        clickScheduleOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.schedule().frequency, int(Schedule::kDaily));
    }

    void aStoredDurationShowsAsHoursAndMinutes_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        // 5400 seconds are 1 * 3600 + 30 * 60, and 3540 are 59 * 60 with no full hour.
        QTest::newRow("an hour and a half") << 5400 << 1 << 30;
        QTest::newRow("just under an hour") << 3540 << 0 << 59;
    }

    void aStoredDurationShowsAsHoursAndMinutes()
    {
        QFETCH(int, seconds);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        ScheduleDlg dialog;
        const Schedule s = storedSchedule(seconds);
        dialog.setSchedule(&s);
        QCOMPARE(child<QSpinBox>(dialog, "sbHours")->value(), hours);
        QCOMPARE(child<QSpinBox>(dialog, "sbMinutes")->value(), minutes);
        QCOMPARE(child<QComboBox>(dialog, "cbFrequency")->currentText(), QString("Daily"));
        QCOMPARE(child<QTimeEdit>(dialog, "timeEdit")->time(), QTime(20, 5));
        QCOMPARE(child<QCalendarWidget>(dialog, "calendarWidget")->selectedDate(), QDate(2026, 3, 9));
    }

    void okStoresTheDurationAndCreatesATimerThatStartsTheProgram()
    {
        // Declared first so that it stands in for systemctl through the OK click and also through
        // the deletion at the end.
        TestSupport::FakeSystemctl systemctl;
        ScheduleDlg dialog;
        dialog.setPreset(ScheduleTesting::station("Jazz FM"));
        choose(dialog, "cbFrequency", "Daily");
        child<QTimeEdit>(dialog, "timeEdit")->setTime(QTime(6, 30));
        setDuration(dialog, 2, 15);
        clickScheduleOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const Schedule& s = dialog.schedule();
        // 2 * 3600 + 15 * 60 gives 8100 seconds.
        QCOMPARE(s.duration, 8100);
        QVERIFY(s.autoStart);
        // The schedule still counts as new after OK, although its timer already exists.
        QVERIFY(s.isNew());
        QVERIFY(ScheduleTesting::hasTask(s.externalname));
        const QString service = readFile(ScheduleTesting::unitFile(s.externalname, ".service"));
        // The line breaks on both sides make this match a whole line, so no further argument can
        // slip in. The quotes keep a program path with blanks in one piece.
        QVERIFY2(service.contains("\nExecStart=\"" + QCoreApplication::applicationFilePath() + "\" \"/scheduled\"\n"),
                 qPrintable(service));
        QVERIFY(QFileInfo(QCoreApplication::applicationFilePath()).isAbsolute());
        // The three stars stand for any year, month and day, so the timer fires daily at the time
        // set above.
        QVERIFY(readFile(ScheduleTesting::unitFile(s.externalname, ".timer")).contains("\nOnCalendar=*-*-* 06:30:00\n"));
        // enable makes the timer come back with later sessions, and --now starts it at once.
        QVERIFY(systemctl.calls().contains("--user enable --now " + Win::TaskFolder::unitOf(s.externalname) + ".timer"));
        // Removes the unit files again, so that the timer made here does not stay in the folder
        // that other tests use.
        QVERIFY(QT_EXT::TaskScheduler().deleteTask(s.externalname));
    }

    void withoutADurationOnlyYesGoesOn_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
    }

    void withoutADurationOnlyYesGoesOn()
    {
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        ScheduleDlg dialog;
        makePlainDaily(dialog);
        // Takes back the hour set by the helper, so the question about the duration is the only
        // thing between OK and closing.
        setDuration(dialog, 0, 0);
        dialog.show();
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::StandardButton(answer));
        clickScheduleOk(dialog);
        QCOMPARE(boxes.texts(), QStringList({"You have not specified a duration which means you will have to stop it "
                                             "manually. Continue?"}));
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(dialog.isVisible(), !accepted);
        // After No or Cancel the hours box has the focus, so the user can enter the missing
        // duration at once. After Yes the duration stays 0.
        if (accepted)
            QCOMPARE(dialog.schedule().duration, 0);
        else
            QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(child<QSpinBox>(dialog, "sbHours")));
    }

    void aFailedTimerIsShownTurnsAutoStartOffAndKeepsTheDialogOpen()
    {
        ScheduleDlg dialog;
        dialog.setPreset(ScheduleTesting::station("Jazz FM"));
        makePlainDaily(dialog);
        // Turns auto start back on after the helper cleared it. No fake systemctl exists in this
        // test, so creating the timer has to fail.
        child<QCheckBox>(dialog, "chkAutoStart")->setChecked(true);
        // Listed before the click, so the comparison at the end shows that the failed attempt left
        // no unit file behind.
        const QStringList before = QDir(Win::userUnitFolder()).entryList(QDir::Files);
        dialog.show();
        ModalBoxHelper boxes;
        clickScheduleOk(dialog);
        QCOMPARE(boxes.texts(),
                 QStringList({"Failed to create scheduled task.\nThe user's systemd instance (systemctl --user) is "
                              "not running, so scheduled tasks cannot run.\n\n"}));
        QVERIFY(dialog.isVisible());
        // The schedule inside the dialog changes although it stays open: auto start is off and no
        // task name remains that would point to a missing timer.
        QVERIFY(!dialog.schedule().autoStart);
        QVERIFY(dialog.schedule().externalname.isEmpty());
        QCOMPARE(QDir(Win::userUnitFolder()).entryList(QDir::Files), before);
    }

    void clearingAutoStartDeletesTheTimerAndForgetsItsName()
    {
        Schedule s = storedSchedule(600);
        // Creates a real task for the schedule first, since there must be something to delete; the
        // check below confirms that it exists.
        ScheduleTesting::giveTask(s);
        s.autoStart = true;
        QVERIFY(ScheduleTesting::hasTask(s.externalname));
        ScheduleDlg dialog;
        dialog.setSchedule(&s);
        QVERIFY(child<QCheckBox>(dialog, "chkAutoStart")->isChecked());
        child<QCheckBox>(dialog, "chkAutoStart")->setChecked(false);
        clickScheduleOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK deletes the task made above. The schedule handed back has no task name any more but
        // keeps its id 77.
        QVERIFY(!ScheduleTesting::hasTask(s.externalname));
        QVERIFY(dialog.schedule().externalname.isEmpty());
        QCOMPARE(dialog.schedule().id, 77u);
    }

    void theChosenWeekDaysAreStored_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QList<int>>("days");
        QTest::newRow("weekly") << "Weekly" << QList<int>({1, 5});
        // Days 2 and 7 are Tuesday and Sunday. They are stored although Daily does not use them,
        // so a later switch to Weekly finds them again.
        QTest::newRow("daily keeps checked days") << "Daily" << QList<int>({2, 7});
    }

    void theChosenWeekDaysAreStored()
    {
        QFETCH(QString, frequency);
        QFETCH(QList<int>, days);
        ScheduleDlg dialog;
        makePlainDaily(dialog);
        // The weekday list is enabled only for Weekly, so the days are checked in that state, as a
        // user would do it, before the row's own frequency is chosen.
        choose(dialog, "cbFrequency", "Weekly");
        checkDays(dialog, days);
        choose(dialog, "cbFrequency", frequency);
        choose(dialog, "cbRecTypes", "No splitting");
        child<QSpinBox>(dialog, "sbSplitMins")->setValue(15);
        clickScheduleOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.schedule().days, days);
        QCOMPARE(dialog.schedule().rectype, 2);
        // The minutes are stored even though No splitting disables their box, so the value is not
        // lost.
        QCOMPARE(dialog.schedule().splitmins, 15);
    }
};

VELMORA_TEST_MAIN(TestScheduleDlg)
#include "test_scheduledlg.moc"
