/*
 * Checks the schedule tree by itself: the text of its columns, whether its rows hold copies or the
 * caller's own schedules, and how edits and removals show. Schedules go in through fillSchedules,
 * and results are read back from the row texts, shownSchedules, removedSchedules and the
 * scheduleChanged signal. Edits and removals work on the current row, so a test selects one first
 * unless it checks what happens without one. Modal dialogs block their caller, so their answers
 * are arranged before the call that opens them.
 */
#include "player/mainwindow/saffrel.h"
#include "player/panes/treeschedule.h"
#include "player/playback/scheduledlg.h"
#include "player/playback/schedulelist.h"
#include "qtextlib/stringhash.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

using Dravik::Schedule;
using TestSupport::ModalBoxHelper;

namespace {

Schedule daily(const QString& station, int duration)
{
    Schedule s = ScheduleTesting::schedule(station, Schedule::kDaily, QDate(2026, 3, 9), QTime(20, 5));
    // In seconds: 5400 is shown as 01:30:00.
    s.duration = duration;
    s.id = stringHash101(station); // stored: the editor shows its values
    return s;
}

QStringList rowTexts(const QTreeWidget& tree, int row)
{
    QStringList texts;
    for (int column = 0; column < tree.columnCount(); ++column)
        texts << tree.topLevelItem(row)->text(column);
    return texts;
}

// Answers the next schedule editor with these hours, or cancels it.
void answerEditor(int hours, bool ok)
{
    // Must be called before the editor opens. The zero timer fires only once an event loop runs,
    // which is the dialog's own loop while editCurrentSchedule waits for it.
    QTimer::singleShot(0, [hours, ok] {
        auto* editor = qobject_cast<ScheduleDlg*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        // The hours are changed before Cancel as well, so a cancelled edit has a typed value to
        // throw away. The minutes stay as the schedule had them.
        editor->findChild<QSpinBox*>("sbHours")->setValue(hours);
        const auto button = ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
        editor->findChild<QDialogButtonBox*>("buttonBox")->button(button)->click();
    });
}

} // namespace

// Each test declares its schedules before its tree, so they outlive the rows, which may point
// straight at them.
class TestTreeSchedule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // The expected dates and times, such as Mon Mar 9 2026 and 8:05 PM, are those of the C
        // locale and would vary with the user's settings otherwise.
        QLocale::setDefault(QLocale::c());
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
    }

    void theColumnsShowTheSchedule()
    {
        Schedule s = daily("Jazz FM", 5400);
        // Recording off and auto start on give the last two columns different words, Off and Yes,
        // so swapped columns would fail.
        s.startRecording = false;
        s.autoStart = true;
        TreeSchedule tree;
        tree.fillSchedules({&s}, false);
        QCOMPARE(tree.objectName(), QString("TreeSchedule"));
        QCOMPARE(tree.headerItem()->text(6), QString("Auto Start"));
        QCOMPARE(tree.columnWidth(0), 200);
        QCOMPARE(rowTexts(tree, 0),
                 QStringList({"Jazz FM", "Mon Mar 9 2026", "8:05 PM", "01:30:00", "Daily", "Off", "Yes"}));
        QCOMPARE(tree.topLevelItem(0)->toolTip(0), QString("Jazz FM"));
    }

    void durationsShowMinutesBelowAnHour_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // 3599 is 59 * 60 + 59, the longest duration without an hours field. One second more adds
        // the field, so 01:30 means ninety seconds and not an hour and a half.
        QTest::newRow("just under an hour") << 3599 << "59:59";
        QTest::newRow("an hour") << 3600 << "01:00:00";
        QTest::newRow("ninety seconds") << 90 << "01:30";
    }

    void durationsShowMinutesBelowAnHour()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        Schedule s = daily("Jazz FM", seconds);
        TreeSchedule tree;
        tree.fillSchedules({&s}, false);
        QCOMPARE(tree.topLevelItem(0)->text(3), text);
    }

    void copyModeShowsCopiesAndRefreshModeTheGivenSchedules()
    {
        Schedule a = daily("A", 60);
        Schedule b = daily("B", 60);
        TreeSchedule tree;
        tree.fillSchedules({&a, &b}, false);
        // The same fill again must replace the rows and the copies; if it appended, both counts
        // below would be 4.
        tree.fillSchedules({&a, &b}, false);
        QCOMPARE(tree.topLevelItemCount(), 2);
        QCOMPARE(tree.shownSchedules().size(), 2);
        QVERIFY(TreeSchedule::scheduleOfItem(tree.topLevelItem(0)) == tree.shownSchedules().first().data());
        QVERIFY(TreeSchedule::scheduleOfItem(tree.topLevelItem(0)) != &a);

        // With true the row refers to the given schedule itself, so a change made through the row
        // would reach the caller's object.
        tree.fillSchedules({&b}, true);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QVERIFY(TreeSchedule::scheduleOfItem(tree.topLevelItem(0)) == &b);
    }

    void anEditChangesTheRowsCopyOnlyWhenAccepted_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }

    void anEditChangesTheRowsCopyOnlyWhenAccepted()
    {
        QFETCH(bool, ok);
        Schedule s = daily("Jazz FM", 600);
        TreeSchedule tree;
        tree.fillSchedules({&s}, false);
        QSignalSpy changed(&tree, &TreeSchedule::scheduleChanged);
        // No row is current yet, so this must return without opening the editor; no answer is
        // waiting that would close it.
        tree.editCurrentSchedule();
        QCOMPARE(changed.size(), 0);
        tree.setCurrentItem(tree.topLevelItem(0));
        answerEditor(3, ok);
        tree.editCurrentSchedule();
        QCOMPARE(changed.size(), ok ? 1 : 0);
        QCOMPARE(tree.topLevelItem(0)->text(3), QString(ok ? "03:10:00" : "10:00"));
        // Three hours on top of the ten minutes: 3 * 3600 + 600 = 11400. The caller's schedule
        // keeps its 600 either way, since the row holds a copy.
        QCOMPARE(tree.shownSchedules().first()->duration, ok ? 11400 : 600);
        QCOMPARE(s.duration, 600);
    }

    void removingWithoutACurrentRowStillAsksAndRemovesNothing()
    {
        Saffrel window;
        setMainWindow(&window);
        Schedule s = daily("Jazz FM", 600);
        TreeSchedule tree;
        tree.fillSchedules({&s}, false);
        ModalBoxHelper boxes;
        // Set before the call, because the question box blocks until it is answered.
        boxes.answer(QMessageBox::Yes);
        tree.removeCurrentSchedule();
        QCOMPARE(boxes.texts(), QStringList({"This will remove the current schedule. Are you sure?"}));
        QCOMPARE(tree.topLevelItemCount(), 1);
        QList<Schedule*> removed;
        tree.removedSchedules(removed);
        QVERIFY(removed.isEmpty());
        // The schedules file is expected to exist even though no row was removed.
        QVERIFY(QFile::exists(Saffrel::scheduleList().filePath()));
        // The window is a local of this test, so the global pointer is cleared before it is
        // destroyed.
        setMainWindow(nullptr);
    }

    void aRemovedRowLeavesTheShownCopiesAndIsKept()
    {
        Schedule a = daily("A", 60);
        Schedule b = daily("B", 60);
        TreeSchedule tree;
        tree.fillSchedules({&a, &b}, false);
        QSignalSpy changed(&tree, &TreeSchedule::scheduleChanged);
        tree.setCurrentItem(tree.topLevelItem(0));
        // Takes the row out without a question, unlike removeCurrentSchedule, so no box answer is
        // prepared here.
        tree.takeCurrentSchedule();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.shownSchedules().size(), 1);
        QCOMPARE(tree.shownSchedules().first()->preset.stationName(), QString("B"));
        QList<Schedule*> removed;
        tree.removedSchedules(removed);
        QCOMPARE(removed.size(), 1);
        // The removed copy must still be alive here, as its station is read after its row has
        // gone.
        QCOMPARE(removed.first()->preset.stationName(), QString("A"));
    }
};

VELMORA_TEST_MAIN(TestTreeSchedule)
#include "test_treeschedule.moc"
