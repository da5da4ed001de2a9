/*
 * Runs ScheduleList against real XML files and a clock the tests set, and checks which schedules
 * fire, what stays in the list and what reaches the disk. A due schedule shows itself as an
 * EventConnectSchedule arriving at the main window, where an event filter notes it, so the firing
 * tests read the catcher and not the list. Window and catcher live for the whole run; init()
 * removes the account's file, zeroes the delay and empties the catcher before each test. Dates
 * hang on one fixed Monday, so the weekday rules give the same result on whatever day the tests
 * run.
 */
#include "bassqt/baseradioapi.h"
#include "player/mainwindow/saffrel.h"
#include "player/playback/eventconnectschedule.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetcache.h"
#include "qtextlib/taskscheduler.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/support/filecontents.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QElapsedTimer>

using Dravik::Schedule;
using ScheduleTesting::schedule;
using TestSupport::fileContents;
using TestSupport::ModalBoxHelper;

namespace {

// Offset 0 in at() is this day, so with Qt's weekday numbers (1 is Monday) offsets 1 and 3 are
// weekdays 2 and 4.
const QDate kToday(2026, 3, 9); // a Monday
const QTime kNoon(12, 0);

// Local time, counted from kToday: at(1, 12, 0) is noon on Tuesday, 10 March 2026.
QDateTime at(int dayOffset, int hour, int minute, int second = 0)
{
    return QDateTime(kToday.addDays(dayOffset), QTime(hour, minute, second));
}

} // namespace

// The connect requests that reach the main window; named, as the test class
// holds one.
class ScheduleConnectCatcher : public QObject
{
public:
    // Holds copies of the values, as Qt deletes a posted event once it is delivered.
    struct Request
    {
        QString station;
        int scheduleParam;
        // Counted from the making of the catcher, not from the check; a test takes elapsedMs()
        // before the check and subtracts it.
        qint64 afterMs;
    };

    explicit ScheduleConnectCatcher(QObject* window)
    {
        window->installEventFilter(this);
        m_clock.start();
    }

    QList<Request> requests;

    qint64 elapsedMs() const { return m_clock.elapsed(); }

    // In order of arrival, so an index found here is also the index into requests. Nothing is
    // removed, unlike in takeStation().
    QStringList stations() const
    {
        QStringList names;
        for (const Request& request : requests)
            names << request.station;
        return names;
    }

    // What the checks before sent, once the posted events are through.
    QString takeStation()
    {
        // A connect event may still sit in the queue when checkDue() returns; without this the
        // result would be empty and the request would be counted for the next check.
        QCoreApplication::sendPostedEvents();
        // Takes one request only. Were a check to send two, the second would come out at the next
        // call and upset the order the test expects.
        return requests.isEmpty() ? QString() : requests.takeFirst().station;
    }

protected:
    // Only listens: the base class returns false, so the window still gets the event and acts on
    // it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == EventConnectSchedule::kType) {
            // static_cast checks nothing at run time, so the type test has to come first.
            const Schedule& s = static_cast<EventConnectSchedule*>(event)->schedule();
            requests.append({s.preset.stationName(), s.preset.scheduleParam(), m_clock.elapsed()});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_clock;
};

namespace {

// The files carry the user id, whatever the name.
void signInUser(const QString& userId)
{
    // The user is global state. A test that signs in has to sign out again with an empty id, or
    // the tests after it work on that user's file.
    BASS::BaseRadioAPI::User user;
    user.userId = userId;
    user.userName = userId.isEmpty() ? QString() : QStringLiteral("Ann@Example.org");
    BASS::BaseRadioAPI::setUser(user);
}

QStringList stationsOf(const ScheduleList& list)
{
    // These point at the list's own records: a test that changes one changes the list.
    QList<Schedule*> all;
    list.allSchedules(all);
    QStringList names;
    for (const Schedule* s : qAsConst(all))
        names << s->preset.stationName();
    return names;
}

} // namespace

// Lets QList<Schedule> be a column of test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Dravik::Schedule)

class TestScheduleList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No service manager may be reached: task creation stops after writing the units.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        // The window comes first: the catcher installs its filter on it, and the connect events go
        // to the window set as main window.
        m_window = new Saffrel;
        setMainWindow(m_window);
        m_catcher = new ScheduleConnectCatcher(m_window);
    }

    void cleanupTestCase()
    {
        delete m_catcher;
        delete m_window;
    }

    void init()
    {
        // The path is asked for anew each time, as it depends on the account. A file that does not
        // exist is no error here.
        QFile::remove(ScheduleList().filePath());
        // Undoes the one second that the delay test sets, since the settings object outlives a
        // single test.
        AppSettings::instance().SetScheduleDelaySecs(0);
        // Events left by the test before are delivered first and then dropped by clear(); the
        // other way round they would count as requests of the coming test.
        QCoreApplication::sendPostedEvents();
        m_catcher->requests.clear();
    }

    void theFileFollowsTheSignedInAccount()
    {
        const QString folder = AppSettings::instance().dataFolder();
        // Compared as QFileInfo, so that the files have to match and not the spelling of their
        // paths.
        QCOMPARE(QFileInfo(ScheduleList().filePath()), QFileInfo(folder + "/schedules.xml"));
        signInUser("ann:lee");
        // The colon of the id becomes a hyphen, as Windows allows no colon in a file name.
        QCOMPARE(QFileInfo(ScheduleList().filePath()), QFileInfo(folder + "/schedules_ann-lee.xml"));
        signInUser(QString());
        ScheduleList other;
        other.setFilePath(QDir::homePath() + "/import.xml");
        QCOMPARE(other.filePath(), QDir::homePath() + "/import.xml");
    }

    void theFileIsOneLineOfUtf8UnderItsDeclaration()
    {
        ScheduleList list;
        // With false the schedule is only held in memory; the true of the next call writes the
        // list, both schedules included.
        list.addSchedule(schedule(QString::fromUtf8("Caf\xc3\xa9 FM"), 2, kToday, kNoon), false);
        list.addSchedule(schedule("Jazz", 1, kToday, kNoon), true);
        const QByteArray bytes = fileContents(list.filePath());
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(bytes.contains("<schedules><schedule><id>"));
        // The accented letter has to be there as its two UTF-8 bytes, not as a character reference
        // such as &#233;.
        QVERIFY(bytes.contains("Caf\xc3\xa9 FM"));
        // trimmed() lets a line break at the very end pass; one between the elements fails.
        QVERIFY(!bytes.trimmed().contains('\n'));
        QCOMPARE(ScheduleTesting::stationsInFile(list.filePath()),
                 QStringList({QString::fromUtf8("Caf\xc3\xa9 FM"), "Jazz"}));

        ScheduleList reloaded;
        reloaded.load();
        QCOMPARE(stationsOf(reloaded), stationsOf(list));
    }

    void malformedXmlKeepsWhatCameBeforeAndTheFileAsItWas()
    {
        ScheduleList list;
        list.addSchedule(schedule("First", 2, kToday, kNoon), false);
        list.addSchedule(schedule("Second", 2, kToday, kNoon), true);
        QByteArray bytes = fileContents(list.filePath());
        // Gives "<broken<schedule>" in front of the second record. A tag cannot hold another "<",
        // so parsing stops there, with the first record already complete.
        bytes.insert(bytes.lastIndexOf("<schedule>"), "<broken");
        QFile file(list.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // A plain reader run over the same bytes supplies the expected message, so the test does
        // not depend on Qt's wording.
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd())
            reader.readNext();

        ModalBoxHelper boxes;
        ScheduleList damaged;
        // Has to be gone afterwards: once the file opens, load() replaces the list, even if only
        // part of it can be read.
        damaged.addSchedule(schedule("Before", 2, kToday, kNoon), false);
        damaged.load();
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts().first(), reader.errorString());
        QCOMPARE(stationsOf(damaged), QStringList({"First"}));
        // The damaged bytes are kept in a copy beside the file, and the box tells the user where
        // it is.
        const QString copy = QFileInfo(list.filePath()).path() + "/schedules_damaged.xml";
        QCOMPARE(fileContents(copy), bytes);
        QVERIFY(boxes.boxes().first().informativeText.contains(QDir::toNativeSeparators(copy)));
        QFile::remove(copy);
    }

    void anUnreadableFileShowsItsPathAndLeavesTheList()
    {
        ScheduleList list;
        QDir().mkpath(list.filePath()); // exists, but no file opens there
        list.addSchedule(schedule("Kept", 2, kToday, kNoon), false);
        ModalBoxHelper boxes;
        list.load();
        QVERIFY(boxes.waitForBoxes(1));
        // Only the start is compared, as the reason after it comes from the system.
        QVERIFY(boxes.texts().first().startsWith(QDir::toNativeSeparators(list.filePath()) + "\n\nReason: "));
        QCOMPARE(stationsOf(list), QStringList({"Kept"}));
        // init() could not clear this away, as QFile::remove() does not delete a folder.
        QDir().rmdir(list.filePath());
    }

    void dueCheck_data()
    {
        // The second argument of schedule() is the frequency: 0 not set, 1 one time, 2 daily, 3
        // weekly.
        QTest::addColumn<QList<Schedule>>("schedules");
        QTest::addColumn<QList<QDateTime>>("checks");
        QTest::addColumn<QStringList>("fired"); // per check, "" for none
        QTest::addColumn<QStringList>("left");

        // Two and a half hours late still counts on the same day. The schedule leaves the list as
        // it fires, so the second check finds nothing.
        QTest::newRow("one time today, time passed, fires and leaves")
            << QList<Schedule>{schedule("Once", 1, kToday, QTime(9, 30))} << QList<QDateTime>{at(0, 12, 0), at(0, 12, 0)}
            << QStringList({"Once", ""}) << QStringList();
        QTest::newRow("one time not before its minute")
            << QList<Schedule>{schedule("Once", 1, kToday, kNoon)} << QList<QDateTime>{at(0, 11, 59, 50), at(0, 12, 0)}
            << QStringList({"", "Once"}) << QStringList();
        // Lateness does not reach over midnight: a day later the schedule neither fires nor is
        // removed.
        QTest::newRow("one time dated yesterday never")
            << QList<Schedule>{schedule("Missed", 1, kToday.addDays(-1), kNoon)}
            << QList<QDateTime>{at(0, 12, 0), at(1, 12, 0)} << QStringList({"", ""}) << QStringList({"Missed"});
        // A daily's date is its first day, here Wednesday. It stays in the list after firing,
        // unlike a one time schedule.
        QTest::newRow("a future date not before its day")
            << QList<Schedule>{schedule("Later", 2, kToday.addDays(2), kNoon)}
            << QList<QDateTime>{at(0, 12, 0), at(1, 12, 0), at(2, 12, 0)} << QStringList({"", "", "Later"})
            << QStringList({"Later"});
        // One check starts one schedule at most: A at 12:00:05, B at 12:00:15. At 12:00:25 it is
        // still their minute, but both have had their turn.
        QTest::newRow("two dailies of one minute fire at two checks")
            << QList<Schedule>{schedule("A", 2, kToday, kNoon), schedule("B", 2, kToday, kNoon)}
            << QList<QDateTime>{at(0, 12, 0, 5), at(0, 12, 0, 15), at(0, 12, 0, 25)} << QStringList({"A", "B", ""})
            << QStringList({"A", "B"});
        // Neither a second check within the minute nor one just after it starts the schedule
        // again; Tuesday noon does.
        QTest::newRow("a running daily waits for its next day")
            << QList<Schedule>{schedule("Daily", 2, kToday, kNoon)}
            << QList<QDateTime>{at(0, 12, 0), at(0, 12, 0, 50), at(0, 12, 1), at(1, 12, 0)}
            << QStringList({"Daily", "", "", "Daily"}) << QStringList({"Daily"});
        Schedule weekly = schedule("Weekly", 3, kToday, kNoon);
        // Tuesday and Thursday, so of the four checks from Monday to Thursday the second and the
        // fourth fire.
        weekly.days = {2, 4};
        QTest::newRow("weekly on its days only")
            << QList<Schedule>{weekly} << QList<QDateTime>{at(0, 12, 0), at(1, 12, 0), at(2, 12, 0), at(3, 12, 0)}
            << QStringList({"", "Weekly", "", "Weekly"}) << QStringList({"Weekly"});
        QTest::newRow("weekly without days never")
            << QList<Schedule>{schedule("NoDays", 3, kToday, kNoon)}
            << QList<QDateTime>{at(0, 12, 0), at(1, 12, 0)} << QStringList({"", ""}) << QStringList({"NoDays"});
        QTest::newRow("frequency not set never")
            << QList<Schedule>{schedule("Unset", 0, kToday, kNoon)} << QList<QDateTime>{at(0, 12, 0)}
            << QStringList({""}) << QStringList({"Unset"});
        Schedule lost = schedule("Lost", 1, kToday, QTime(9, 0));
        // Only an id is left, and the cache does not know it. The schedule is passed over within
        // the same check, so Next fires at once, and the one entry left has an empty name.
        lost.preset = Preset();
        lost.preset.setStationId("not-cached");
        QTest::newRow("an unknown station stays and lets the next one fire")
            << QList<Schedule>{lost, schedule("Next", 1, kToday, QTime(9, 0))}
            << QList<QDateTime>{at(0, 12, 0), at(0, 12, 0)} << QStringList({"Next", ""})
            << QStringList({""});
    }

    void dueCheck()
    {
        QFETCH(QList<Schedule>, schedules);
        QFETCH(QList<QDateTime>, checks);
        QFETCH(QStringList, fired);
        QFETCH(QStringList, left);
        ScheduleList list;
        for (const Schedule& s : qAsConst(schedules))
            list.addSchedule(s, false);
        // Puts the starting state on disk, so that the reload at the end shows what the checks
        // themselves changed there.
        list.save();
        QDateTime now;
        // Captured by reference: setting now in the loop moves the list's time.
        list.setClock([&now] { return now; });
        QStringList seen;
        for (const QDateTime& check : qAsConst(checks)) {
            now = check;
            list.checkDue();
            seen << m_catcher->takeStation();
        }
        QCOMPARE(seen, fired);
        QCOMPARE(stationsOf(list), left);

        // There is no save() after the checks, so a fired one time schedule is missing here only
        // if checkDue() wrote the file itself.
        ScheduleList stored;
        stored.load();
        QCOMPARE(stationsOf(stored), left);
    }

    void theEventFollowsTheCheckByTheDelayAndCarriesTheRecordingMode_data()
    {
        QTest::addColumn<bool>("record");
        QTest::addColumn<int>("scheduleParam");
        // The recording type is 2 in both rows; startRecording alone decides whether the request
        // carries it or 0.
        QTest::newRow("recording") << true << 2;
        QTest::newRow("play only") << false << 0;
    }

    void theEventFollowsTheCheckByTheDelayAndCarriesTheRecordingMode()
    {
        QFETCH(bool, record);
        QFETCH(int, scheduleParam);
        AppSettings::instance().SetScheduleDelaySecs(1);
        // Each row its own station: the unreachable station of a row before
        // is tried again, so its requests may still come in.
        const QString station = QStringLiteral("Delayed %1").arg(QTest::currentDataTag());
        ScheduleList list;
        Schedule s = schedule(station, 2, kToday, kNoon);
        s.rectype = 2;
        s.startRecording = record;
        list.addSchedule(s, false);
        // The list's clock stands still, yet the delay has to pass in real time.
        list.setClock([] { return at(0, 12, 0); });
        // Read before the check, so the measured span cannot come out shorter than the real delay.
        const qint64 checkedAtMs = m_catcher->elapsedMs();
        QVERIFY(list.checkSchedules());
        QVERIFY(TestSupport::waitFor([&] { return m_catcher->stations().contains(station); }, 15000));
        // The first request of this station; repeated tries come later and would make the delay
        // look longer. There is no upper bound, as a busy machine may be slow.
        const ScheduleConnectCatcher::Request first = m_catcher->requests.at(m_catcher->stations().indexOf(station));
        QVERIFY2(first.afterMs - checkedAtMs >= 1000, qPrintable(QString::number(first.afterMs - checkedAtMs)));
        QCOMPARE(first.scheduleParam, scheduleParam);
    }

    void anEmptyStationIsTakenFromTheCache()
    {
        const Preset cached = ScheduleTesting::station("Cached FM");
        PresetCache::insert(Preset::PresetPtr::create(cached));
        Schedule s = schedule("ignored", 1, kToday, QTime(9, 0));
        s.preset = Preset();
        // Nothing but the id is set, so the name in the request can only come from the cached
        // preset.
        s.preset.setStationId(cached.stationId());
        ScheduleList list;
        list.addSchedule(s, false);
        list.setClock([] { return at(0, 12, 0); });
        QVERIFY(list.checkSchedules());
        QCOMPARE(m_catcher->takeStation(), QString("Cached FM"));
    }

    void removingDeletesTheScheduledTaskOfASchedule()
    {
        ScheduleList list;
        Schedule withTask = schedule("WithTask", 2, kToday, kNoon);
        ScheduleTesting::giveTask(withTask);
        QVERIFY(ScheduleTesting::hasTask("WithTask"));
        Schedule other = schedule("Other", 2, kToday, kNoon);
        // Has a task but is never added to the list, so its task has to outlive the removal.
        ScheduleTesting::giveTask(other);
        list.addSchedule(withTask, false);
        // Without a task there is nothing to delete, and no message may appear for it.
        list.addSchedule(schedule("NoTask", 2, kToday, kNoon), false);
        QList<Schedule*> all;
        list.allSchedules(all);

        ModalBoxHelper boxes;
        list.removeSchedules(all);
        QVERIFY(!ScheduleTesting::hasTask("WithTask"));
        QVERIFY(ScheduleTesting::hasTask("Other"));
        QCOMPARE(list.count(), 0);
        // Gives a box time to open; checked at once, the list of boxes could be empty merely
        // because it is too early.
        QTest::qWait(50);
        QVERIFY(boxes.texts().isEmpty());
        QT_EXT::TaskScheduler().deleteTask("Other");
    }

    // A task the program did not make is named as such and left as it is.
    void aTaskDeletionThatFailsIsShownAndTheScheduleGoesAllTheSame_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QByteArray>("foreignTimer");
        QTest::addColumn<QString>("text");
        QTest::newRow("no task of that name")
            << "never-created" << QByteArray()
            << "The scheduled task never-created is not Velmora's and was left alone.";
        // Here a timer file does exist. It has to be the same byte for byte after the schedule is
        // gone.
        QTest::newRow("a timer another program wrote")
            << "Someone Else" << QByteArray("[Unit]\nDescription=not ours\n")
            << "The scheduled task Someone Else is not Velmora's and was left alone.";
    }

    void aTaskDeletionThatFailsIsShownAndTheScheduleGoesAllTheSame()
    {
        QFETCH(QString, task);
        QFETCH(QByteArray, foreignTimer);
        QFETCH(QString, text);
        const QString timer = ScheduleTesting::unitFile(task, ".timer");
        if (!foreignTimer.isEmpty())
            QVERIFY(TestSupport::writeFile(timer, foreignTimer));
        ScheduleList list;
        Schedule s = schedule("Gone", 2, kToday, kNoon);
        // The name by which a schedule refers to its task; removing the schedule tries to delete
        // the task so named.
        s.externalname = task;
        list.addSchedule(s, false);
        QList<Schedule*> all;
        list.allSchedules(all);
        ModalBoxHelper boxes;
        list.removeSchedule(*all.first());
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts().first(), text);
        QCOMPARE(list.count(), 0);
        if (!foreignTimer.isEmpty()) {
            QCOMPARE(TestSupport::fileContents(timer), foreignTimer);
            QFile::remove(timer);
        }
    }

    void copyingReplacesKnownIdsAndAppendsTheOthersWithIdsOfTheirOwn()
    {
        // Both lists see the same second throughout, so ids have to differ without the help of
        // passing time.
        const auto sameSecond = [] { return at(0, 12, 0); };
        ScheduleList source;
        source.setFilePath(QDir::homePath() + "/source.xml");
        source.setClock(sameSecond);
        source.addSchedule(schedule("A", 2, kToday, kNoon), false);
        source.addSchedule(schedule("B", 2, kToday, kNoon), true);
        QList<Schedule*> sourceSchedules;
        source.allSchedules(sourceSchedules);
        QVERIFY(sourceSchedules.at(0)->id != 0);
        QVERIFY(sourceSchedules.at(0)->id != sourceSchedules.at(1)->id);

        ScheduleList target;
        // Loading the source's file gives the target A and B under the same ids, which is what
        // copyFrom() matches by.
        target.setFilePath(source.filePath());
        target.load();
        target.setClock(sameSecond);
        // Changed in memory only, after the target has loaded, so the 600 can reach it through
        // copyFrom() alone.
        sourceSchedules.at(0)->duration = 600;
        // The pointers taken before are used again below, so records must keep their addresses
        // when the list grows.
        source.addSchedule(schedule("C", 2, kToday, kNoon), false);
        target.copyFrom(source);

        QCOMPARE(stationsOf(target), QStringList({"A", "B", "C"}));
        QList<Schedule*> all;
        target.allSchedules(all);
        QCOMPARE(all.at(0)->duration, 600);
        QCOMPARE(all.at(0)->id, sourceSchedules.at(0)->id);
        QVERIFY(all.at(2)->id != 0 && all.at(2)->id != all.at(0)->id && all.at(2)->id != all.at(1)->id);
    }

    void addingAStoredIdReplacesItAndKeepsItsRunningMark()
    {
        ScheduleList list;
        list.addSchedule(schedule("A", 2, kToday, kNoon), false);
        QList<Schedule*> all;
        list.allSchedules(all);
        all.first()->setRunning(true);
        // The copy keeps the id, so addSchedule() replaces the stored record in place: the count
        // stays 1 and the old pointer reads the new duration.
        Schedule edited = *all.first();
        edited.duration = 60;
        list.addSchedule(edited, false);
        QCOMPARE(list.count(), 1);
        QCOMPARE(all.first()->duration, 60);
        QVERIFY(all.first()->isRunning());
    }

    void readRecordsWithoutOrWithTakenIdsGetFreshOnes()
    {
        const QString path = QDir::homePath() + "/ids.xml";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first 5 is kept, the second is taken and gets a new id, and the third record has
        // none and gets one too. 0 means no id and must not remain.
        file.write("<schedules><schedule><id>5</id></schedule><schedule><id>5</id></schedule>"
                   "<schedule></schedule></schedules>");
        file.close();
        ScheduleList list;
        list.setFilePath(path);
        list.load();
        QList<Schedule*> all;
        list.allSchedules(all);
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(0)->id, 5u);
        QVERIFY(all.at(1)->id != 5 && all.at(1)->id != 0);
        QVERIFY(all.at(2)->id != 0 && all.at(2)->id != all.at(1)->id && all.at(2)->id != 5);
    }

    // A restored list can repeat one id thousands of times: each record
    // gets a free id without a search through all the others.
    void manyRecordsSharingAnIdLoadWithIdsOfTheirOwn_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("one id") << QByteArray("<schedule><id>5</id></schedule>");
        QTest::newRow("no id") << QByteArray("<schedule></schedule>");
    }

    void manyRecordsSharingAnIdLoadWithIdsOfTheirOwn()
    {
        QFETCH(QByteArray, record);
        // Large enough to matter: comparing each record with those before it would take about 200
        // million steps.
        const int count = 20000;
        const QString path = QDir::homePath() + "/shared-ids.xml";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<schedules>" + record.repeated(count) + "</schedules>");
        file.close();
        ScheduleList list;
        list.setFilePath(path);
        list.setClock([] { return at(0, 12, 0); });
        // Its time is measured in bench/player/bench_schedulelist.
        list.load();
        QList<Schedule*> all;
        list.allSchedules(all);
        QCOMPARE(all.size(), count);
        // A set drops repeats, so it reaches the full count only if no two ids are equal.
        QSet<quint32> ids;
        for (const Schedule* schedule : qAsConst(all))
            ids.insert(schedule->id);
        QCOMPARE(ids.size(), count);
        QVERIFY(!ids.contains(0));
    }

private:
    // Owned by the test object: made in initTestCase(), deleted in cleanupTestCase().
    Saffrel* m_window = nullptr;
    ScheduleConnectCatcher* m_catcher = nullptr;
};

VELMORA_TEST_MAIN(TestScheduleList)
#include "test_schedulelist.moc"
