/*
 * Exercises the dialog that lists schedules, against the schedule list of a real main window. A
 * test stores schedules, hands the dialog pointers to them and drives it through child widgets
 * found by object name. Results are read in up to three places: the dialog's tree, the program's
 * list and the file on disk. The tests pin that an edit stays inside the dialog until OK, while a
 * confirmed delete reaches list, file and timer at once. Modal windows block the click that opens
 * them, so their answers are arranged beforehand.
 */
#include "player/mainwindow/saffrel.h"
#include "player/panes/schedulelistdlg.h"
#include "player/panes/treeschedule.h"
#include "player/playback/scheduledlg.h"
#include "player/playback/schedulelist.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>

using Dravik::Schedule;
using TestSupport::ModalBoxHelper;

namespace {

const QDate kDay(2026, 3, 9);

ScheduleList& programList()
{
    return Saffrel::scheduleList();
}

// The pointers lead to the list's own schedules, not to copies: a duration written through one of
// them is read back by a later call.
QList<Schedule*> allSchedules()
{
    QList<Schedule*> all;
    programList().allSchedules(all);
    return all;
}

// The duration counts seconds: 600 is ten minutes, and two hours more make 7800.
void addStored(const QString& station, int duration)
{
    Schedule s = ScheduleTesting::schedule(station, Schedule::kDaily, kDay, QTime(20, 5));
    s.duration = duration;
    programList().addSchedule(s, true);
}

// A file that cannot be opened reads as no bytes, the same as an empty one.
QByteArray fileBytes()
{
    QFile file(programList().filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name has to be the object name of a push button inside the dialog, because the found pointer
// is used directly.
void click(ScheduleListDlg& dialog, const char* button)
{
    dialog.findChild<QPushButton*>(button)->click();
}

void clickBox(ScheduleListDlg& dialog, QDialogButtonBox::StandardButton button)
{
    dialog.findChild<QDialogButtonBox*>("buttonBox")->button(button)->click();
}

// Edit and Delete act on the tree's current item, so a test calls this before clicking either.
void selectRow(ScheduleListDlg& dialog, int row)
{
    auto* tree = dialog.findChild<TreeSchedule*>("treeSchedules");
    tree->setCurrentItem(tree->topLevelItem(row));
}

// Edits the current row: the editor opens modally and gets these hours.
void editCurrentRow(ScheduleListDlg& dialog, int hours)
{
    // Queued before the click, since the click does not return until the editor closes. The timer
    // then fires in the editor's own event loop, when the editor is the active modal widget.
    QTimer::singleShot(0, [hours] {
        auto* editor = qobject_cast<ScheduleDlg*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        // Only the hours are set; the minutes keep what the schedule had, so 600 seconds with 2
        // hours become 7800.
        editor->findChild<QSpinBox*>("sbHours")->setValue(hours);
        editor->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    click(dialog, "btEdit");
}

} // namespace

class TestScheduleListDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Done before the window is built, so that nothing started by it finds a session bus
        // address in the environment.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QLocale::setDefault(QLocale::c());
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        m_window = new Saffrel;
        setMainWindow(m_window);
    }

    void cleanupTestCase() { delete m_window; }

    // Runs before each test and each data row. Saving after the removal empties the file as well,
    // so no station of an earlier row is found in it.
    void init()
    {
        programList().removeSchedules(allSchedules());
        programList().save();
    }

    void theFormNamesItsButtons()
    {
        ScheduleListDlg dialog;
        QCOMPARE(dialog.windowTitle(), QString("Scheduled Recordings"));
        QCOMPARE(dialog.findChild<QPushButton*>("btEdit")->text(), QString("&Edit..."));
        QCOMPARE(dialog.findChild<QPushButton*>("btDelete")->text(), QString("&Delete"));
        QCOMPARE(dialog.objectName(), QString("ScheduleListDlgClass"));
    }

    void anEditIsWrittenBackOnOkOnly_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }

    void anEditIsWrittenBackOnOkOnly()
    {
        QFETCH(bool, ok);
        addStored("Jazz", 600);
        // Taken after the schedule was added, so the cancel row compares against a file that
        // already holds the 600 seconds.
        const QByteArray before = fileBytes();
        ScheduleListDlg dialog;
        dialog.setSchedules(allSchedules());
        selectRow(dialog, 0);
        editCurrentRow(dialog, 2);
        auto* tree = dialog.findChild<TreeSchedule*>("treeSchedules");
        // 600 + 2 * 3600 = 7800 seconds, shown as 02:10:00. The tree has the edit already, while
        // the next line finds the stored schedule still at 600.
        QCOMPARE(tree->topLevelItem(0)->text(3), QString("02:10:00"));
        QCOMPARE(allSchedules().first()->duration, 600);
        clickBox(dialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        QCOMPARE(allSchedules().first()->duration, ok ? 7800 : 600);
        if (ok)
            QVERIFY(fileBytes().contains("<duration>7800</duration>"));
        else
            QCOMPARE(fileBytes(), before);
    }

    void okWithoutAChangeStillSaves()
    {
        addStored("Jazz", 600);
        // With the file gone, a station found in it afterwards can only have been written by OK.
        QFile::remove(programList().filePath());
        ScheduleListDlg dialog;
        dialog.setSchedules(allSchedules());
        clickBox(dialog, QDialogButtonBox::Ok);
        QCOMPARE(ScheduleTesting::stationsInFile(programList().filePath()), QStringList({"Jazz"}));
    }

    // Both ways of closing are tried, because neither may bring the deleted schedule back or touch
    // the one that is left.
    void deleteWithYesRemovesTheScheduleAndItsTimerAtOnce_data()
    {
        QTest::addColumn<bool>("okAfterwards");
        QTest::newRow("then cancel") << false;
        QTest::newRow("then ok") << true;
    }

    void deleteWithYesRemovesTheScheduleAndItsTimerAtOnce()
    {
        QFETCH(bool, okAfterwards);
        Schedule s = ScheduleTesting::schedule("Timed", Schedule::kDaily, kDay, QTime(20, 5));
        // The task is given before the schedule is added, so that the delete has a timer to
        // remove.
        ScheduleTesting::giveTask(s);
        programList().addSchedule(s, false);
        addStored("Other", 60);
        ScheduleListDlg dialog;
        dialog.setSchedules(allSchedules());
        selectRow(dialog, 0);
        ModalBoxHelper boxes;
        // The answer is set before the click, which does not return until the question box is
        // closed.
        boxes.answer(QMessageBox::Yes);
        click(dialog, "btDelete");
        QCOMPARE(boxes.texts(), QStringList({"This will remove the current schedule. Are you sure?"}));
        // Checked before OK or Cancel is pressed: the delete itself has already saved the file.
        QCOMPARE(ScheduleTesting::stationsInFile(programList().filePath()), QStringList({"Other"}));
        QVERIFY(!ScheduleTesting::hasTask("Timed"));
        clickBox(dialog, okAfterwards ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        QCOMPARE(ScheduleTesting::stationsInFile(programList().filePath()), QStringList({"Other"}));
        QCOMPARE(programList().count(), 1);
    }

    void deleteAnsweredNoChangesNothing()
    {
        addStored("Jazz", 600);
        const QByteArray before = fileBytes();
        ScheduleListDlg dialog;
        dialog.setSchedules(allSchedules());
        selectRow(dialog, 0);
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        click(dialog, "btDelete");
        QCOMPARE(boxes.texts().size(), 1);
        QCOMPARE(dialog.findChild<TreeSchedule*>("treeSchedules")->topLevelItemCount(), 1);
        QCOMPARE(fileBytes(), before);
        QCOMPARE(programList().count(), 1);
    }

    void aStationsDialogWritesBackOnlyThatStationsSchedules()
    {
        addStored("Jazz", 600);
        addStored("Rock", 600);
        QList<Schedule*> jazz;
        // The dialog gets only the schedules with the first one's station id, while the program's
        // list holds two.
        programList().schedulesForStation(allSchedules().first()->preset.stationId(), jazz);
        ScheduleListDlg dialog;
        dialog.setSchedules(jazz);
        allSchedules().last()->duration = 60; // changed elsewhere while the dialog is open
        selectRow(dialog, 0);
        editCurrentRow(dialog, 1);
        clickBox(dialog, QDialogButtonBox::Ok);
        QCOMPARE(programList().count(), 2);
        // 600 + 3600 = 4200 for the edited station. The other keeps its 60, which shows that OK
        // did not write an older value over it.
        QCOMPARE(allSchedules().first()->duration, 4200);
        QCOMPARE(allSchedules().last()->duration, 60);
    }

private:
    Saffrel* m_window = nullptr;
};

VELMORA_TEST_MAIN(TestScheduleListDlg)
#include "test_schedulelistdlg.moc"
