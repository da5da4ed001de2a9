/*
 * Checks a Schedule as an XML record and as the source of the texts shown for it. written() and
 * readBack() form a pair: one wraps the record in a "schedule" element, the other finds that
 * element and fills a new record from it. The remaining tests cover copying, the frequency and
 * tool tip texts, the start time check and the id. Records are local to each test, and the current
 * time is passed in where it matters, so results do not depend on the clock.
 */
#include "player/storage/schedule.h"
#include "qtextlib/stringhash.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/support/testmain.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using Dravik::Schedule;

namespace {

// writeXml() writes only the child elements, so the enclosing element has to be opened and closed
// here.
QByteArray written(Schedule& schedule)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartElement("schedule");
    schedule.writeXml(writer);
    writer.writeEndElement();
    return bytes;
}

// Despite its name, readToXml() reads from the XML into the record, and it expects the reader to
// stand on the start element. Without a "schedule" element the result is a record with its
// defaults.
Schedule readBack(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    Schedule schedule;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("schedule")) {
            schedule.readToXml(reader);
            break;
        }
    }
    return schedule;
}

// The element names directly under "schedule", in order.
QStringList childNames(const QByteArray& xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    QStringList names;
    // Only direct children are visited, so the "day" elements and whatever lies inside "Preset"
    // are not listed.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

} // namespace

class TestSchedule : public QObject
{
    Q_OBJECT
private slots:
    // Day names and date formats in the expected texts are English, so the machine's own language
    // must not play a part.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void theChildrenAreWrittenInTheirOrderAndReadBack()
    {
        Schedule schedule = ScheduleTesting::schedule("Jazz", Schedule::kWeekly, QDate(2026, 3, 9), QTime(20, 5, 37));
        // Larger than 2147483647, the highest signed 32-bit value, so a signed conversion on
        // either way would lose it.
        schedule.id = 4000000000u;
        schedule.duration = 5400;
        schedule.splitmins = 30;
        schedule.days = {1, 3};
        schedule.muteVolume = true;
        schedule.externalname = "Velmora 180_Unknown_task";
        const QByteArray xml = written(schedule);
        QCOMPARE(childNames(xml), QStringList({"id", "externalname", "startDate", "startTime", "duration", "frequency",
                                               "startRecording", "muteVolume", "rectype", "splitmins", "days",
                                               "Preset"}));
        // The day comes before the month, and the time has no seconds. 20:05:37 is written as
        // 20:05 and comes back as 20:05:00.
        QVERIFY(xml.contains("<startDate>09-03-2026</startDate><startTime>20:05</startTime>"));
        QVERIFY(xml.contains("<days><day>1</day><day>3</day></days>"));

        const Schedule back = readBack(xml);
        QCOMPARE(back.id, 4000000000u);
        QCOMPARE(back.startDate, QDate(2026, 3, 9));
        QCOMPARE(back.startTime, QTime(20, 5, 0));
        QCOMPARE(back.duration, 5400);
        QCOMPARE(back.frequency, int(Schedule::kWeekly));
        QCOMPARE(back.days, QList<int>({1, 3}));
        QCOMPARE(back.splitmins, 30);
        QCOMPARE(back.rectype, 1);
        QVERIFY(back.muteVolume);
        QVERIFY(back.startRecording);
        // No autoStart element is among the children; the value follows from the external name not
        // being empty.
        QVERIFY(back.autoStart);
        QCOMPARE(back.externalname, schedule.externalname);
        QCOMPARE(back.preset.stationName(), QString("Jazz"));
        QCOMPARE(back.preset.currentUrl(), QString("http://jazz.test/live"));
    }

    // An id of 0 marks a new record, and it must still be 0 after a round trip. Recording is on by
    // default, so that "true" has to survive being written and read.
    void aFreshRecordKeepsItsDefaultsThroughTheFile()
    {
        Schedule fresh;
        const Schedule back = readBack(written(fresh));
        QVERIFY(back.startRecording);
        QCOMPARE(back.frequency, 0);
        QVERIFY(back.isNew());
        QVERIFY(!back.autoStart);
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("children");
        QTest::addColumn<bool>("startRecording");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<int>("duration");
        QTest::addColumn<quint32>("id");
        // Without any child the defaults stay, so a missing startRecording means true.
        QTest::newRow("nothing: records, no task, new")
            << QByteArray() << true << false << QList<int>() << 0 << 0u;
        // Only the exact text "true" counts. Any other text turns recording off, which is not the
        // same as leaving the element out.
        QTest::newRow("True is no true") << QByteArray("<startRecording>True</startRecording>") << false << false
                                         << QList<int>() << 0 << 0u;
        QTest::newRow("1 is no true") << QByteArray("<startRecording>1</startRecording>") << false << false
                                      << QList<int>() << 0 << 0u;
        QTest::newRow("a task name means auto start")
            << QByteArray("<externalname>t</externalname>") << true << true << QList<int>() << 0 << 0u;
        // A second "days" element adds to the list instead of replacing it: 1, then 5 and 7.
        QTest::newRow("two days elements append")
            << QByteArray("<days><day>1</day></days><days><day>5</day><day>7</day></days>") << true << false
            << QList<int>({1, 5, 7}) << 0 << 0u;
        // Text that is not wholly a number gives 0, so "1h" is 0 and not 1. A bad day is not
        // skipped but adds a 0 to the list.
        QTest::newRow("bad numbers read 0")
            << QByteArray("<id>x12</id><duration>1h</duration><days><day>Mon</day></days>") << true << false
            << QList<int>({0}) << 0 << 0u;
        // Only the unknown tag itself is passed over. Elements inside it are read as if they stood
        // directly under "schedule", so the duration becomes 60.
        QTest::newRow("unknown elements are passed over")
            << QByteArray("<extra><duration>60</duration></extra><id>7</id>") << true << false << QList<int>() << 60
            << 7u;
    }

    void reading()
    {
        QFETCH(QByteArray, children);
        QFETCH(bool, startRecording);
        QFETCH(bool, autoStart);
        QFETCH(QList<int>, days);
        QFETCH(int, duration);
        QFETCH(quint32, id);
        const Schedule schedule = readBack("<schedule>" + children + "</schedule>");
        QCOMPARE(schedule.startRecording, startRecording);
        QCOMPARE(schedule.autoStart, autoStart);
        QCOMPARE(schedule.days, days);
        QCOMPARE(schedule.duration, duration);
        QCOMPARE(schedule.id, id);
    }

    void readingStopsAtItsOwnEndElement()
    {
        QXmlStreamReader reader(QByteArray("<schedules><schedule><id>1</id></schedule><schedule><id>2</id>"
                                           "</schedule></schedules>"));
        reader.readNextStartElement();
        // The first call enters "schedules" and this one the first "schedule", which is where
        // readToXml() has to start.
        reader.readNextStartElement();
        Schedule first;
        first.readToXml(reader);
        QCOMPARE(first.id, 1u);
        // The reader was left at the end of the first record, so the next start element is the
        // second one. Had it read on, the id would have become 2.
        reader.readNextStartElement();
        QCOMPARE(reader.name().toString(), QString("schedule"));
    }

    // A new copy starts as not running, so the mark stays with the one object that was started.
    // Assignment takes over the other values, such as the id 9, but leaves the target's own mark
    // alone.
    void aCopyOfARunningScheduleIsNotRunning()
    {
        Schedule running;
        running.id = 9;
        running.setRunning(true);
        const Schedule copy(running);
        QVERIFY(!copy.isRunning());
        Schedule assigned;
        assigned = running;
        QVERIFY(!assigned.isRunning());
        QCOMPARE(assigned.id, 9u);
        Schedule target;
        target.setRunning(true);
        // Here the target is the running one, and assigning a fresh record must not stop it.
        target = Schedule();
        QVERIFY2(target.isRunning(), "assignment leaves the target's mark as it was");
    }

    void frequencyTexts_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("one time") << 1 << QList<int>() << "One time";
        // Days are listed only for weekly schedules; a day left in a daily one is ignored.
        QTest::newRow("daily") << 2 << QList<int>({1}) << "Daily";
        QTest::newRow("weekly on two days") << 3 << QList<int>({1, 3}) << "Weekly Mon,Wed";
        // Days count from 1 for Monday to 7 for Sunday and keep the order in which they were
        // added, so {7, 1} gives Sunday first.
        QTest::newRow("weekly in the order added") << 3 << QList<int>({7, 1}) << "Weekly Sun,Mon";
        // With no days the text has no trailing space or comma.
        QTest::newRow("weekly without days") << 3 << QList<int>() << "Weekly";
        QTest::newRow("not set") << 0 << QList<int>() << "";
    }

    void frequencyTexts()
    {
        QFETCH(int, frequency);
        QFETCH(QList<int>, days);
        QFETCH(QString, text);
        Schedule schedule;
        schedule.frequency = frequency;
        schedule.days = days;
        QCOMPARE(schedule.frequencyText(), text);
    }

    void theToolTipIsOneTableWithTheValuesInBold()
    {
        Schedule schedule = ScheduleTesting::schedule("Jazz", Schedule::kDaily, QDate(2026, 3, 9), QTime(20, 5));
        schedule.duration = 5400;
        schedule.startRecording = false;
        schedule.rectype = 2;
        const QString html = schedule.toolTipHtml();
        QVERIFY(html.startsWith("<table class=\"clsTableTT\">"));
        // Together with the check above, this shows that the whole tip is a single table with no
        // other nested in it.
        QCOMPARE(html.count("<table"), 1);
        // The frequency text serves as the label of the row that shows the start.
        QVERIFY(html.contains("<td>Daily</td><td><b>Mon Mar 9 2026 @ 8:05 PM</b></td>"));
        // 5400 seconds are 1 hour and 30 minutes, shown with two digits for each part.
        QVERIFY(html.contains("<td>Duration</td><td><b>01:30:00</b></td>"));
        QVERIFY(html.contains("<td>Recording</td><td><b>Off</b></td>"));
        QVERIFY(html.contains("<td>Recording Mode</td><td><b>No splitting</b></td>"));
        QVERIFY(html.contains("<td>Auto Start</td><td><b>No</b></td>"));
        QVERIFY(html.contains("<td>Mute volume</td><td><b>No</b></td>"));
    }

    void startInFuture_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("future");
        // All rows are measured against noon on 9 March 2026. The date decides before the time
        // does: 23:00 is later than noon, but yesterday is past.
        QTest::newRow("yesterday, later time") << QDate(2026, 3, 8) << QTime(23, 0) << false;
        QTest::newRow("today, a minute ago") << QDate(2026, 3, 9) << QTime(11, 59) << false;
        // A start at exactly the current moment still counts as future.
        QTest::newRow("today, now") << QDate(2026, 3, 9) << QTime(12, 0) << true;
        QTest::newRow("tomorrow, earlier time") << QDate(2026, 3, 10) << QTime(1, 0) << true;
    }

    void startInFuture()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(bool, future);
        Schedule schedule;
        schedule.startDate = date;
        schedule.startTime = time;
        QCOMPARE(schedule.isStartInFuture(QDateTime(QDate(2026, 3, 9), QTime(12, 0))), future);
    }

    void theIdIsTheHashOfTheTimeToTheSecond()
    {
        // The text form of this time ends its clock part at the seconds, so two ids made within
        // the same second are equal. One second more changes the text and, for this pair, the
        // hash.
        const QDateTime when(QDate(2026, 3, 9), QTime(12, 0, 5));
        Schedule a;
        a.createId(when);
        Schedule b;
        b.createId(when.addSecs(1));
        QVERIFY(!a.isNew());
        QCOMPARE(a.id, stringHash101(when.toString(Qt::TextDate)));
        QVERIFY(a.id != b.id);
    }
};

VELMORA_TEST_MAIN(TestSchedule)
#include "test_schedule.moc"
