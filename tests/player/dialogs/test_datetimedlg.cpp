/*
 * Checks the date dialog's form as built, its count of days back from today, and the results of OK
 * and Cancel. Each test function builds its own DateTimeDlg, so a date set in one case can't reach
 * the next. Child widgets are looked up by object name, so a renamed control in the form needs the
 * same change here.
 */
#include "player/dialogs/datetimedlg.h"
#include "tests/support/testmain.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

class TestDateTimeDlg : public QObject
{
    Q_OBJECT
private slots:
    void formShowsOneDateFromNow()
    {
        DateTimeDlg dialog;
        QCOMPARE(dialog.objectName(), QString("DateTimeDlgClass"));
        QCOMPARE(dialog.windowTitle(), QString("New Stations"));
        QCOMPARE(dialog.font().family(), QString("Tahoma"));
        QCOMPARE(dialog.size(), QSize(178, 89));
        QCOMPARE(dialog.findChild<QLabel*>("lblDateFrom")->text(), QString("Date From"));
        const auto* edit = dialog.findChild<QDateTimeEdit*>("dtFrom");
        QCOMPARE(edit->displayFormat(), QString("dd-MMM-yy"));
        QVERIFY(edit->calendarPopup());
        QCOMPARE(edit->date(), QDate::currentDate());
        const auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    }

    void daysSinceCountsCalendarDays_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::newRow("today") << 0;
        QTest::newRow("three days back") << 3;
        QTest::newRow("a day to come") << -2;
    }
    void daysSinceCountsCalendarDays()
    {
        QFETCH(int, daysBack);
        DateTimeDlg dialog;
        // The "today" row leaves the dialog untouched and so tests the date it starts with. For 3
        // the date goes three days back; for -2 addDays gets +2, and daysSince() must come out
        // negative.
        if (daysBack != 0)
            dialog.setDateTime(QDateTime::currentDateTime().addDays(-daysBack));
        QCOMPARE(dialog.daysSince(), daysBack);
    }

    void okAndCancelEndTheDialog()
    {
        DateTimeDlg dialog;
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        // exec() blocks in its own event loop, so the click has to be queued beforehand; a zero
        // timer fires once that loop runs.
        QTimer::singleShot(0, buttons->button(QDialogButtonBox::Ok), &QAbstractButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QTimer::singleShot(0, buttons->button(QDialogButtonBox::Cancel), &QAbstractButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
};

VELMORA_TEST_MAIN(TestDateTimeDlg)
#include "test_datetimedlg.moc"
