/*
 * Calls the main window's functions for schedules, play counts, last-played times and stored
 * streams, and checks what ends up in memory and on disk. The functions that open a dialog are
 * modal, so the answer is queued in DialogAnswers before the call, and the helper afterwards tells
 * which dialogs were seen. Windows are made anew for each test, but the schedule list, recent
 * stations and favourites database are shared. The tests therefore use station names of their own,
 * and a test repeated for several data rows removes its schedule again.
 */
#include "player/mainwindow/saffrel.h"
#include "player/playback/schedulelist.h"
#include "player/storage/presetcache.h"
#include "player/storage/presets.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>

using Dravik::Schedule;
using TestSupport::DialogAnswers;
using TestSupport::ModalBoxHelper;

namespace {

// Daily for an hour, without a timer of its own: OK goes through at once.
void plainDaily(QDialog* dialog)
{
    // The widgets are found by object name, because the helper passes only a QDialog. The names
    // have to match those in the schedule dialog, since the pointers are used without a check.
    auto* frequency = dialog->findChild<QComboBox*>("cbFrequency");
    frequency->setCurrentIndex(frequency->findText("Daily"));
    dialog->findChild<QSpinBox*>("sbHours")->setValue(1);
    dialog->findChild<QCheckBox*>("chkAutoStart")->setChecked(false);
}

int storedPlayCount(const QString& stationId)
{
    QList<Preset*> rows;
    StationFavoritesDatabase::instance().selectAll(rows);
    // Stays -1 when the station has no row, which keeps a missing record apart from a stored count
    // of 0.
    int count = -1;
    for (Preset* row : rows) {
        if (row->stationId() == stationId)
            count = row->playCount();
    }
    // selectAll fills the list with presets that the caller has to delete, so the count is copied
    // out first.
    qDeleteAll(rows);
    return count;
}

} // namespace

// Schedules, play counts and last-played times of stations, asked for from
// the main window.
class TestSaffrelStationSchedules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Removed before a window exists, so that the program does not pick up the desktop's
        // session bus address from the environment.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        WindowTesting::useInstalledProgram();
    }

    void aNewScheduleIsSavedAndAnnounced()
    {
        Saffrel window;
        Preset station = ScheduleTesting::station(QStringLiteral("Planned Radio"));
        DialogAnswers answers;
        ModalBoxHelper boxes;
        // Has to come before addStationSchedule, which does not return until the dialog is closed.
        // plainDaily fills in the fields and the dialog is then accepted.
        answers.acceptAfter(plainDaily);
        window.addStationSchedule(&station);

        QCOMPARE(answers.seen(), QStringList{"ScheduleDlg"});
        QVERIFY(Saffrel::scheduleList().hasSchedule(station.stationId()));
        // Looks into the saved file as well, since the list in memory would have the schedule even
        // if nothing had been written.
        QVERIFY(ScheduleTesting::stationsInFile(Saffrel::scheduleList().filePath()).contains("Planned Radio"));
        QList<Schedule*> planned;
        Saffrel::scheduleList().schedulesForStation(station.stationId(), planned);
        // The size is checked before first() is used below, because calling first() on an empty
        // list is not allowed.
        QCOMPARE(planned.size(), 1);
        QCOMPARE(boxes.texts(), QStringList{"New schedule added: " + planned.first()->toolTipHtml()});
    }

    void aCancelledScheduleChangesNothing()
    {
        Saffrel window;
        Preset station = ScheduleTesting::station(QStringLiteral("Unplanned Radio"));
        DialogAnswers answers;
        ModalBoxHelper boxes;
        answers.reject();
        window.addStationSchedule(&station);
        QCOMPARE(answers.seen(), QStringList{"ScheduleDlg"});
        QVERIFY(!Saffrel::scheduleList().hasSchedule(station.stationId()));
        QVERIFY(boxes.texts().isEmpty());
    }

    void theSchedulesOfAStationOpenOnlyWhenItHasAny()
    {
        Saffrel window;
        DialogAnswers answers;
        Preset without = ScheduleTesting::station(QStringLiteral("Free Radio"));
        // Neither a station without schedules nor a null station may open the dialog. No answer is
        // queued yet, and the empty list of seen dialogs covers both calls.
        window.editStationSchedules(&without);
        window.editStationSchedules(nullptr);
        QVERIFY(answers.seen().isEmpty());

        Schedule daily = ScheduleTesting::schedule("Busy Radio", Schedule::kDaily, QDate(2026, 3, 9), QTime(8, 0));
        // With false as the second argument the schedules are added; with true, as in the tests
        // below, they are removed.
        window.updateSchedules({&daily}, false);
        Preset busy = ScheduleTesting::station(QStringLiteral("Busy Radio"));
        answers.reject();
        window.editStationSchedules(&busy);
        QCOMPARE(answers.seen(), QStringList{"ScheduleListDlg"});
    }

    // OK in the schedules editor: the scheduled stations' marks follow.
    void theSchedulesEditorRefreshesTheMarksOnOK_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void theSchedulesEditorRefreshesTheMarksOnOK()
    {
        QFETCH(bool, accepted);
        Saffrel window;
        Schedule daily = ScheduleTesting::schedule("Edited Radio", Schedule::kDaily, QDate(2026, 3, 9), QTime(10, 0));
        window.updateSchedules({&daily}, false);
        // The spy starts after the schedule has been added, so a signal caused by the adding is
        // not counted as one from the editor.
        QSignalSpy marks(&StationEvents::instance(), &StationEvents::scheduledChanged);
        DialogAnswers answers;
        if (accepted)
            answers.accept();
        else
            answers.reject();
        window.slot_editSchedules();
        QCOMPARE(answers.seen(), QStringList{"ScheduleListDlg"});
        // Every scheduled station is told, this one among them.
        QCOMPARE(marks.contains(QList<QVariant>{daily.preset.stationId(), true}), accepted);
        // Cancel must send no signal at all, for this station or another.
        QCOMPARE(marks.isEmpty(), !accepted);
        // Takes the schedule out of the shared list again, so the next data row starts without it.
        window.updateSchedules({&daily}, true);
    }

    void removedSchedulesLeaveTheSavedFile()
    {
        Saffrel window;
        Schedule first = ScheduleTesting::schedule("Gone Radio", Schedule::kDaily, QDate(2026, 3, 9), QTime(9, 0));
        window.updateSchedules({&first}, false);
        QList<Schedule*> stored;
        Saffrel::scheduleList().schedulesForStation(first.preset.stationId(), stored);
        QCOMPARE(stored.size(), 1);
        // The copy is a different object from the one in the list, so the removal has to recognise
        // the schedule by its content and not by its address. It also stays valid whatever happens
        // to the stored one.
        Schedule copy = *stored.first();
        window.updateSchedules({&copy}, true);
        QVERIFY(!Saffrel::scheduleList().hasSchedule(first.preset.stationId()));
        QVERIFY(!ScheduleTesting::stationsInFile(Saffrel::scheduleList().filePath()).contains("Gone Radio"));
    }

    void aResetPlayCountStoresZeroFromTheCachedRecord()
    {
        Saffrel window;
        Preset station = ScheduleTesting::station(QStringLiteral("Counted Radio"));
        station.setPlayCount(12);
        // Stores a count of 12 first, and the next line confirms it, so the 0 read at the end can
        // only come from the reset.
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&station, 0));
        QCOMPARE(storedPlayCount(station.stationId()), 12);
        const Preset::PresetPtr cached = Preset::PresetPtr::create(station);
        // Puts the same object into the cache that is passed to resetPlayCount. Its count and the
        // database row must both go from 12 to 0.
        PresetCache::insert(cached);

        window.resetPlayCount(cached.data());
        QCOMPARE(cached->playCount(), 0);
        QCOMPARE(storedPlayCount(station.stationId()), 0);
        // A null station must simply be ignored; the test passes if the call returns.
        window.resetPlayCount(nullptr);
    }

    void theLastPlayedTimeComesOnlyFromAUsableRecentEntry()
    {
        Saffrel window;
        const QDateTime given(QDate(2020, 1, 2), QTime(3, 4));
        const QDateTime played(QDate(2026, 5, 6), QTime(7, 8));
        Preset recent = ScheduleTesting::station(QStringLiteral("Recent Radio"));
        recent.setLastPlayed(played);
        Saffrel::recentStations().add(recent);
        Preset nameless = ScheduleTesting::station(QStringLiteral("Nameless Radio"));
        // This entry has a valid time but no name, which is what makes it unusable for the lookup.
        nameless.setStationName(QString());
        nameless.setLastPlayed(played);
        Saffrel::recentStations().add(nameless);

        // The time is passed by reference and starts as the 2020 value. An unknown id and the
        // nameless entry must leave it alone; only the last call changes it, to 6 May 2026, 07:08.
        QDateTime time = given;
        window.recentLastPlayed(QStringLiteral("not-in-the-list"), time);
        QCOMPARE(time, given);
        window.recentLastPlayed(nameless.stationId(), time);
        QCOMPARE(time, given);
        window.recentLastPlayed(recent.stationId(), time);
        QCOMPARE(time, played);
    }

    void aListEntryTakesTheStationsCurrentStreamAndIsSaved()
    {
        Saffrel window;
        Presets list;
        // The list needs a file name before the update, because updatePresetStream is expected to
        // save it.
        list.setFileName(QDir::homePath() + QStringLiteral("/streams.xml"));
        Preset listed = ScheduleTesting::station(QStringLiteral("Streamed Radio"));
        list.add(listed);
        Preset changed = listed;
        changed.currentStream()->setBitrate(QStringLiteral("320"));
        window.updatePresetStream(list, &changed);
        QCOMPARE(list.find(listed.stationId())->currentBitrate(), QStringLiteral("320"));
        // A second list reads the file from scratch, which shows that the bitrate of 320 was
        // written and not just changed in memory.
        Presets reread;
        reread.setFileName(list.fileName());
        reread.load(true);
        QCOMPARE(reread.find(listed.stationId())->currentBitrate(), QStringLiteral("320"));
    }
};

VELMORA_TEST_MAIN(TestSaffrelStationSchedules)
#include "test_saffrel_stationschedules.moc"
