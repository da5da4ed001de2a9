/*
 * Fills Schedule objects and checks the Win::TaskTrigger record they write. The record cases set a
 * start time, a recurrence or a duration, take the record through triggerOf and compare its fields
 * or, through bytesOf, its raw bytes. The texts do not go through the record here; they are read
 * back from the schedule itself.
 */
#include "qtextlib/schedule.h"
#include "tests/support/testmain.h"

#include <cstring>

namespace {

Win::TaskTrigger triggerOf(const QT_EXT::Schedule& schedule)
{
    Win::TaskTrigger trigger;
    // The junk fill shows up bytes that trigger() leaves unwritten; a zeroed record would hide
    // them.
    std::memset(&trigger, 0xAB, sizeof trigger);
    schedule.trigger(trigger);
    return trigger;
}

QByteArray bytesOf(const Win::TaskTrigger& trigger)
{
    // Takes the whole record, so a comparison also covers bytes that no field check names.
    return QByteArray(reinterpret_cast<const char*>(&trigger), sizeof trigger);
}

} // namespace

class TestSchedule : public QObject
{
    Q_OBJECT
private slots:
    void newRecordIsAOneTimeTriggerOfSize48()
    {
        QT_EXT::Schedule schedule;
        const QByteArray bytes = bytesOf(triggerOf(schedule));
        QCOMPARE(bytes.size(), 48);
        // The size comes first in the record, lowest byte first: 48, then 0. The 47 zeros also
        // mean that the one-time trigger type is stored as zero.
        QCOMPARE(quint8(bytes[0]), quint8(48));
        QCOMPARE(bytes.mid(1), QByteArray(47, '\0'));
        QVERIFY(schedule.startTime().isNull());
        QVERIFY(schedule.name().isEmpty());
        QVERIFY(schedule.applicationName().isEmpty());
    }

    void startTimeGoesIntoTheTriggerWithoutSeconds()
    {
        QT_EXT::Schedule schedule;
        // The 50 seconds have no place in the record, which is checked to the minute, but
        // startTime() must still return them.
        const QDateTime start(QDate(2024, 3, 2), QTime(14, 35, 50));
        schedule.setStartTime(start);
        const Win::TaskTrigger t = triggerOf(schedule);
        QCOMPARE(t.wBeginYear, quint16(2024));
        QCOMPARE(t.wBeginMonth, quint16(3));
        QCOMPARE(t.wBeginDay, quint16(2));
        QCOMPARE(t.wStartHour, quint16(14));
        QCOMPARE(t.wStartMinute, quint16(35));
        QCOMPARE(t.TriggerType, Win::TaskTimeTriggerOnce);
        QCOMPARE(schedule.startTime(), start);
    }

    void weeklyDaysMapToWindowsDayBits_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<int>("bits");
        // Days count from Monday as 1 to Sunday as 7, while bit 0 is Sunday, so the bit is 1 <<
        // (day % 7): Monday 0x02, Wednesday 0x08 and Sunday 0x01 add up to 0x0B.
        QTest::newRow("Monday Wednesday Sunday") << QList<int>{1, 3, 7} << 0x0B;
        QTest::newRow("every day") << QList<int>{1, 2, 3, 4, 5, 6, 7} << 0x7F;
        QTest::newRow("Saturday") << QList<int>{6} << 0x40;
        QTest::newRow("none") << QList<int>{} << 0;
        // 0, 8 and -1 must be dropped, not wrapped into the week; only Friday's 0x20 remains.
        QTest::newRow("numbers outside the week") << QList<int>{0, 8, -1, 5} << 0x20;
    }

    void weeklyDaysMapToWindowsDayBits()
    {
        QFETCH(QList<int>, days);
        QFETCH(int, bits);
        QT_EXT::Schedule schedule;
        // Days from an earlier call must not linger: Tuesday and Thursday would leave 0x14 in the
        // mask.
        schedule.setWeekly({2, 4});
        schedule.setWeekly(days);
        const Win::TaskTrigger t = triggerOf(schedule);
        QCOMPARE(t.TriggerType, Win::TaskTimeTriggerWeekly);
        QCOMPARE(t.Type.Weekly.WeeksInterval, quint16(1));
        QCOMPARE(int(t.Type.Weekly.rgfDaysOfTheWeek), bits);
    }

    void dailyIsEveryDay()
    {
        QT_EXT::Schedule schedule;
        schedule.setDaily();
        const Win::TaskTrigger t = triggerOf(schedule);
        QCOMPARE(t.TriggerType, Win::TaskTimeTriggerDaily);
        QCOMPARE(t.Type.Daily.DaysInterval, quint16(1));
    }

    void durationChangesNothingElse()
    {
        QT_EXT::Schedule schedule;
        schedule.setStartTime(QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
        QByteArray before = bytesOf(triggerOf(schedule));
        schedule.setDuration(60);
        const Win::TaskTrigger t = triggerOf(schedule);
        QCOMPARE(t.MinutesDuration, quint32(60));
        QByteArray after = bytesOf(t);
        // The duration is the four bytes at offset 20. Blanked out again, the record must equal
        // the earlier one, where they were still zero.
        after.replace(20, 4, QByteArray(4, '\0'));
        QCOMPARE(after, before);
    }

    void textsAreKept()
    {
        QT_EXT::Schedule schedule;
        schedule.setName("task");
        schedule.setCreator("Velmora 1.80");
        schedule.setAccountName("listener");
        schedule.setPassword("secret");
        schedule.setApplicationName("/opt/velmora/velmora");
        schedule.setParameters("/scheduled");
        QCOMPARE(schedule.name(), QString("task"));
        QCOMPARE(schedule.creator(), QString("Velmora 1.80"));
        QCOMPARE(schedule.accountName(), QString("listener"));
        QCOMPARE(schedule.password(), QString("secret"));
        QCOMPARE(schedule.applicationName(), QString("/opt/velmora/velmora"));
        QCOMPARE(schedule.parameters(), QString("/scheduled"));
        QVERIFY(schedule.comment().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestSchedule)
#include "test_schedule.moc"
