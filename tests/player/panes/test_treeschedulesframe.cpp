/*
 * Checks that work done in the Schedules pane arrives in the program's ScheduleList, in its file
 * and, for auto-start schedules, in systemd timers. Most tests create a window, register it as the
 * main one, add schedules to the list and fill the pane from it; then they edit, delete or undo in
 * the tree and read the list again. The pane shows copies, so a change seen in the list must have
 * been written back. The list is a singleton that outlives each test, and cleanup empties it and
 * its file.
 */
#include "player/mainwindow/saffrel.h"
#include "player/panes/treeschedule.h"
#include "player/panes/treeschedulesframe.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/scheduledlg.h"
#include "player/playback/schedulelist.h"
#include "player/storage/stationevents.h"
#include "qtextlib/stringhash.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/support/fakesystemctl.h"
#include "tests/support/filecontents.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

using Dravik::Schedule;

namespace {

Schedule storedDailySchedule(const QString& station)
{
    Schedule s = ScheduleTesting::schedule(station, Schedule::kDaily, QDate(2026, 3, 9), QTime(20, 5));
    // Ten minutes, which an edit of the hours alone leaves in place: two hours make 7800 seconds.
    s.duration = 600;
    s.id = stringHash101(station);
    return s;
}

QStringList programStations()
{
    QStringList names;
    QList<Schedule*> schedules;
    ScheduleList::instance().allSchedules(schedules);
    for (const Schedule* schedule : schedules)
        names << schedule->preset.stationName();
    // Sorted, so that comparisons do not depend on where an undo puts a schedule back in the list.
    names.sort();
    return names;
}

// Counts the calls so far that enable and start a unit at once. The total includes earlier setup,
// so a test takes it before and after a step and compares the two.
int timerEnables(const TestSupport::FakeSystemctl& systemctl)
{
    int enables = 0;
    for (const QString& call : systemctl.calls())
        enables += call.startsWith("--user enable --now ") ? 1 : 0;
    return enables;
}

QList<Schedule*> programSchedules()
{
    QList<Schedule*> schedules;
    ScheduleList::instance().allSchedules(schedules);
    return schedules;
}

void answerScheduleEditorHours(int hours)
{
    // Queued before the editor opens and run by the dialog's own event loop; a call placed after
    // the edit would come too late, as the edit returns only when the dialog closes.
    QTimer::singleShot(0, [hours] {
        auto* editor = qobject_cast<ScheduleDlg*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        editor->findChild<QSpinBox*>("sbHours")->setValue(hours);
        editor->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace

// The Schedules pane: the program's schedules, whose edits and removals in
// the pane reach the program's list.
class TestTreeSchedulesFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QLocale::setDefault(QLocale::c());
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
    }

    void cleanup()
    {
        // Runs after each test and each data row, also after a failed one. The test's window was a
        // local and is gone by now, so the pointer to it is dropped before the list is changed.
        setMainWindow(nullptr);
        // The next window loads the file.
        ScheduleList::instance().removeSchedules(programSchedules());
        ScheduleList::instance().save();
    }

    void thePaneShowsCopiesUnderItsTitle()
    {
        Schedule a = storedDailySchedule("A");
        Schedule b = storedDailySchedule("B");
        TreeSchedulesFrame frame;
        QCOMPARE(frame.headerText(), QString("Schedules"));
        // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
        QCOMPARE(frame.centerWidget(), static_cast<QWidget*>(frame.scheduleTree()));
        frame.refreshSchedules({&a, &b});
        // Refreshing twice with the same schedules must still leave two rows, not four.
        frame.refreshSchedules({&a, &b});
        QTreeWidget* tree = frame.scheduleTree();
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(1)->text(0), QString("B"));
        QVERIFY(TreeSchedule::scheduleOfItem(tree->topLevelItem(0)) != &a);
    }

    void anEditInThePaneReachesTheProgramsSchedules()
    {
        Saffrel window;
        setMainWindow(&window);
        ScheduleList::instance().addSchedule(storedDailySchedule("Jazz FM"), false);
        TreeSchedulesFrame frame;
        frame.initPane();
        frame.refreshSchedules(programSchedules());
        frame.scheduleTree()->setCurrentItem(frame.scheduleTree()->topLevelItem(0));
        // The answer has to be waiting before editCurrentSchedule opens the dialog and blocks.
        answerScheduleEditorHours(2);
        frame.scheduleTree()->editCurrentSchedule();
        QCOMPARE(programSchedules().size(), 1);
        // The program's schedule is read again, not the row, so this shows that the edited copy
        // was written back over the existing entry: still one schedule, now with 7800 seconds.
        QCOMPARE(programSchedules().first()->duration, 2 * 3600 + 600);
        QVERIFY(QFile::exists(ScheduleList::instance().filePath()));
    }

    // A removed row's copy would come back as a new schedule if it were
    // written back with the shown ones.
    void aRemovalInThePaneTakesTheScheduleOutOfTheProgramsList()
    {
        Saffrel window;
        setMainWindow(&window);
        ScheduleList::instance().addSchedule(storedDailySchedule("A"), false);
        ScheduleList::instance().addSchedule(storedDailySchedule("B"), false);
        TreeSchedulesFrame frame;
        // initPane is not called in this test; the removal must reach the list and the file all
        // the same.
        frame.refreshSchedules(programSchedules());
        frame.scheduleTree()->setCurrentItem(frame.scheduleTree()->topLevelItem(0));
        frame.scheduleTree()->takeCurrentSchedule();
        const QList<Schedule*> left = programSchedules();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first()->preset.stationName(), QString("B"));
        // The file is read as well as the list, because the removal has to be saved at once
        // without a call to save here.
        QCOMPARE(ScheduleTesting::stationsInFile(ScheduleList::instance().filePath()), QStringList({"B"}));
    }

    // The window saves each change; undo restores the latest removal first.
    void removalsAreUndoneLatestFirst()
    {
        Saffrel window;
        setMainWindow(&window);
        ScheduleList::instance().addSchedule(storedDailySchedule("A"), false);
        ScheduleList::instance().addSchedule(storedDailySchedule("B"), false);
        TreeSchedulesFrame frame;
        frame.initPane();
        frame.refreshSchedules(programSchedules());
        TreeSchedule* tree = frame.scheduleTree();
        TestSupport::PopupMenuHelper menu;
        QVERIFY(menu.run([tree] { tree->showContextMenu(QCursor::pos()); }));
        // Nothing has been removed yet, so the menu has no Undo; it appears after the removals
        // below.
        QCOMPARE(menu.texts(), QStringList({"Edit...", "Delete"}));
        for (int removal = 0; removal < 2; ++removal) {
            // Row 0 both times: once the first row has gone, the next one moves up into its place.
            // A goes first and B second.
            tree->setCurrentItem(tree->topLevelItem(0));
            TestSupport::ModalBoxHelper boxes;
            // Delete asks before it removes, so the Yes must be ready before the key is pressed.
            // Each removal gets a helper of its own.
            boxes.answer(QMessageBox::Yes);
            QTest::keyClick(tree, Qt::Key_Delete);
        }
        QCOMPARE(programStations(), QStringList());
        QVERIFY(menu.run([tree] { tree->showContextMenu(QCursor::pos()); }));
        QCOMPARE(menu.texts(), QStringList({"Edit...", "Delete", "Undo"}));

        QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
        // B was removed last and so comes back first, while A stays removed until the second undo.
        QCOMPARE(programStations(), QStringList{"B"});
        QCOMPARE(ScheduleTesting::stationsInFile(ScheduleList::instance().filePath()), QStringList{"B"});
        frame.refreshSchedules(programSchedules());
        // The second undo goes through the menu instead of the shortcut; both must draw on the
        // same remembered removals.
        QVERIFY(menu.run([tree] { tree->showContextMenu(QCursor::pos()); }, "Undo"));
        QCOMPARE(programStations(), QStringList({"A", "B"}));
        // Both removals have been undone by now, so a further undo must change nothing, and above
        // all not add a schedule twice.
        QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(programStations(), QStringList({"A", "B"}));
    }

    // The removal deleted the schedule's timer; the undo makes a new one
    // for an auto-start schedule and the schedules file names it.
    void anUndoneRemovalStartsTheProgramAgain_data()
    {
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("auto start on") << true;
        QTest::newRow("auto start off") << false;
    }

    void anUndoneRemovalStartsTheProgramAgain()
    {
        QFETCH(bool, autoStart);
        TestSupport::FakeSystemctl systemctl;
        Saffrel window;
        setMainWindow(&window);
        Schedule stored = storedDailySchedule("Jazz FM");
        stored.autoStart = autoStart;
        // Done before the schedule is added, so that the list receives it with the timer name
        // already set. Without auto start the name may be empty, which the later checks allow for.
        QVERIFY(ScheduleList::updateExternalTask(stored));
        const QString removedTimer = stored.externalname;
        ScheduleList::instance().addSchedule(stored, false);
        TreeSchedulesFrame frame;
        frame.initPane();
        frame.refreshSchedules(programSchedules());
        TreeSchedule* tree = frame.scheduleTree();
        tree->setCurrentItem(tree->topLevelItem(0));
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(programStations(), QStringList());
        // The old timer must be gone before the undo; otherwise a timer found afterwards could be
        // the one that was never deleted.
        QVERIFY(removedTimer.isEmpty() || !ScheduleTesting::hasTask(removedTimer));
        // The setup above may have enabled a timer already, so only the difference made by the
        // undo is checked: one more call with auto start, none without.
        const int enablesBefore = timerEnables(systemctl);
        // Created after the removal, so it records only the signals that the undo sends.
        QSignalSpy marks(&StationEvents::instance(), &StationEvents::scheduledChanged);

        QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(programStations(), QStringList{"Jazz FM"});
        const Schedule* restored = programSchedules().first();
        QCOMPARE(restored->autoStart, autoStart);
        QCOMPARE(timerEnables(systemctl), enablesBefore + (autoStart ? 1 : 0));
        if (autoStart) {
            // The name is taken from the restored schedule and not from removedTimer, since the
            // new timer may be called something else.
            QVERIFY(ScheduleTesting::hasTask(restored->externalname));
            QVERIFY(systemctl.calls().contains("--user enable --now "
                                               + Win::TaskFolder::unitOf(restored->externalname) + ".timer"));
            const QString file = QString::fromUtf8(TestSupport::fileContents(ScheduleList::instance().filePath()));
            // The file must hold the new timer's name too, or a later load would bring back a
            // schedule that does not know its timer.
            QVERIFY(file.contains("<externalname>" + restored->externalname + "</externalname>"));
        } else {
            QVERIFY(restored->externalname.isEmpty());
        }
        QCOMPARE(marks.count(), 1);
        // The signal carries the station's id and true: the undo marks the station as scheduled
        // again, and does so exactly once.
        QCOMPARE(marks.first().at(0).toString(), stored.preset.stationId());
        QCOMPARE(marks.first().at(1).toBool(), true);
        frame.refreshSchedules(programSchedules());
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("Jazz FM"));
        // Its timer goes while the fake service manager is there.
        const QString timer = restored->externalname;
        // Cleanup would remove the schedule too, but it runs after this function's locals are
        // destroyed, the fake service manager among them. The timer's name was copied first, so
        // the check does not read through restored after the removal.
        ScheduleList::instance().removeSchedules(programSchedules());
        QVERIFY(timer.isEmpty() || !ScheduleTesting::hasTask(timer));
    }

    void aDoubleClickEditsTheRowsSchedule()
    {
        Saffrel window;
        setMainWindow(&window);
        ScheduleList::instance().addSchedule(storedDailySchedule("Jazz FM"), false);
        TreeSchedulesFrame frame;
        frame.initPane();
        frame.refreshSchedules(programSchedules());
        TreeSchedule* tree = frame.scheduleTree();
        answerScheduleEditorHours(1);
        // The signal is emitted directly in place of a mouse click. No row is made current
        // beforehand, so the item it carries has to lead to the right schedule; one hour and ten
        // minutes give 4200 seconds.
        emit tree->itemActivated(tree->topLevelItem(0), 2);
        QCOMPARE(programSchedules().first()->duration, 3600 + 600);
    }

    void theWindowShowsThePaneAtItsType()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        QWidget* pane = window.tabsFrame->paneByType(TreeTabsFrame::SchedulesPane);
        // The cast gives null for a missing pane or one of another class, so this checks both. The
        // two comparisons after it make sure that the window's accessor and the current tab lead
        // to the same object.
        QVERIFY(qobject_cast<TreeSchedulesFrame*>(pane));
        QCOMPARE(window.schedulesPane(), pane);
        window.tabsFrame->setCurrentPane(TreeTabsFrame::SchedulesPane);
        QCOMPARE(window.tabsFrame->currentPane(), pane);
    }
};

VELMORA_TEST_MAIN(TestTreeSchedulesFrame)
#include "test_treeschedulesframe.moc"
