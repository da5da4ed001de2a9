#include "player/mainwindow/saffrel.h"
#include "player/panes/treeschedule.h"
#include "player/panes/treeschedulesframe.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/scheduledlg.h"
#include "player/playback/schedulelist.h"
#include "qtextlib/stringhash.h"
#include "tests/player/playback/scheduletesting.h"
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
    s.duration = 600;
    s.id = stringHash101(station);
    return s;
}

QList<Schedule*> programSchedules()
{
    QList<Schedule*> schedules;
    ScheduleList::instance().allSchedules(schedules);
    return schedules;
}

void answerScheduleEditorHours(int hours)
{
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
        QCOMPARE(frame.centerWidget(), static_cast<QWidget*>(frame.scheduleTree()));
        frame.refreshSchedules({&a, &b});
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
        answerScheduleEditorHours(2);
        frame.scheduleTree()->editCurrentSchedule();
        QCOMPARE(programSchedules().size(), 1);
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
        frame.refreshSchedules(programSchedules());
        frame.scheduleTree()->setCurrentItem(frame.scheduleTree()->topLevelItem(0));
        frame.scheduleTree()->takeCurrentSchedule();
        const QList<Schedule*> left = programSchedules();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first()->preset.stationName(), QString("B"));
        QCOMPARE(ScheduleTesting::stationsInFile(ScheduleList::instance().filePath()), QStringList({"B"}));
    }

    void theWindowShowsThePaneAtItsType()
    {
        Saffrel window;
        window.tabsFrame->openPanes();
        QWidget* pane = window.tabsFrame->paneByType(TreeTabsFrame::SchedulesPane);
        QVERIFY(qobject_cast<TreeSchedulesFrame*>(pane));
        QCOMPARE(window.schedulesPane(), pane);
        window.tabsFrame->setCurrentPane(TreeTabsFrame::SchedulesPane);
        QCOMPARE(window.tabsFrame->currentPane(), pane);
    }
};

VELMORA_TEST_MAIN(TestTreeSchedulesFrame)
#include "test_treeschedulesframe.moc"
