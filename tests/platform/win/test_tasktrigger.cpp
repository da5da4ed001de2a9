/*
 * Checks how a Windows task trigger record is turned into a systemd calendar expression, and that
 * the record keeps its binary layout. The helpers build records with a fixed begin date, 2 March
 * 2024, and a row changes what it is about. An empty expression means that the trigger is invalid
 * or has no calendar form.
 */
#include "platform/win/tasktrigger.h"
#include "tests/support/testmain.h"

#include <cstring>

namespace {

// Zeroes the record first, so the part that depends on the kind is empty until daily() or weekly()
// fills it.
Win::TaskTrigger trigger(int type, int hour, int minute)
{
    Win::TaskTrigger t;
    std::memset(&t, 0, sizeof t);
    t.cbTriggerSize = sizeof t;
    t.TriggerType = type;
    t.wBeginYear = 2024;
    t.wBeginMonth = 3;
    t.wBeginDay = 2;
    t.wStartHour = quint16(hour);
    t.wStartMinute = quint16(minute);
    return t;
}

Win::TaskTrigger daily(int interval)
{
    Win::TaskTrigger t = trigger(Win::TaskTimeTriggerDaily, 7, 5);
    t.Type.Daily.DaysInterval = quint16(interval);
    return t;
}

// days is a mask with one bit per weekday, combined with |.
Win::TaskTrigger weekly(int days, int interval = 1)
{
    Win::TaskTrigger t = trigger(Win::TaskTimeTriggerWeekly, 20, 0);
    t.Type.Weekly.WeeksInterval = quint16(interval);
    t.Type.Weekly.rgfDaysOfTheWeek = quint16(days);
    return t;
}

} // namespace

// Lets the record be stored in a QVariant, which the test's data table needs. It has to stand
// outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(Win::TaskTrigger)

class TestTaskTrigger : public QObject
{
    Q_OBJECT
private slots:
    void triggersBecomeCalendarExpressions_data()
    {
        QTest::addColumn<Win::TaskTrigger>("trigger");
        QTest::addColumn<QString>("expression");
        QTest::newRow("once") << trigger(Win::TaskTimeTriggerOnce, 14, 35) << "2024-03-02 14:35:00";
        QTest::newRow("daily") << daily(1) << "*-*-* 07:05:00";
        // The days are written from Monday on, with Sunday last.
        QTest::newRow("weekly Monday Wednesday Sunday")
            << weekly(Win::TaskMonday | Win::TaskWednesday | Win::TaskSunday) << "Mon,Wed,Sun *-*-* 20:00:00";
        QTest::newRow("weekly every day") << weekly(0x7F) << "Mon,Tue,Wed,Thu,Fri,Sat,Sun *-*-* 20:00:00";
        QTest::newRow("weekly without days") << weekly(0) << "";
        // An interval above one has no expression, for weeks as for days in the next row, instead
        // of quietly firing too often.
        QTest::newRow("every second week") << weekly(Win::TaskFriday, 2) << "";
        QTest::newRow("every second day") << daily(2) << "";
        QTest::newRow("monthly kind") << trigger(3, 1, 0) << "";
        QTest::newRow("hour out of range") << trigger(Win::TaskTimeTriggerOnce, 24, 0) << "";
        Win::TaskTrigger noDate = trigger(Win::TaskTimeTriggerOnce, 1, 0);
        // Year and day stay valid; the zero month alone makes the date unusable.
        noDate.wBeginMonth = 0;
        QTest::newRow("once without a date") << noDate << "";
    }

    void triggersBecomeCalendarExpressions()
    {
        QFETCH(Win::TaskTrigger, trigger);
        QFETCH(QString, expression);
        QCOMPARE(Win::calendarExpression(trigger), expression);
    }

    void recordHasTheWindowsLayout()
    {
        QCOMPARE(sizeof(Win::TaskTrigger), size_t(48));
        QCOMPARE(offsetof(Win::TaskTrigger, MinutesDuration), size_t(20));
        QCOMPARE(offsetof(Win::TaskTrigger, TriggerType), size_t(32));
        // Type spans the eight bytes from 36 up to Reserved2 at 44, so a larger member in it would
        // move what follows.
        QCOMPARE(offsetof(Win::TaskTrigger, Type), size_t(36));
        QCOMPARE(offsetof(Win::TaskTrigger, Reserved2), size_t(44));
    }
};

VELMORA_TEST_MAIN(TestTaskTrigger)
#include "test_tasktrigger.moc"
