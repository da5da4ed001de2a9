/*
 * Sends one wheel event to a TrayMenu and checks that exactly one of its two signals fires, chosen
 * by the sign of the delta, and that the menu accepts the event.
 */
#include "player/dialogs/traymenu.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

using InputEvents::wheelEvent;

// The wheel over the tray menu is a volume step, never a scroll.
class TestTrayMenu : public QObject
{
    Q_OBJECT
private slots:
    void eachWheelTurnIsReportedByItsDirection_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("up");
        QTest::newRow("towards the user") << -120 << true;
        QTest::newRow("away from the user") << 120 << false;
        // Only a negative delta counts as up, so 0 goes to the down signal together with 120.
        QTest::newRow("no turn counts as away") << 0 << false;
    }

    void eachWheelTurnIsReportedByItsDirection()
    {
        QFETCH(int, delta);
        QFETCH(bool, up);
        TrayMenu menu;
        for (int i = 0; i < 40; ++i)
            menu.addAction(QStringLiteral("Entry %1").arg(i));
        QSignalSpy upSpy(&menu, &TrayMenu::signal_mouseWheelUp);
        QSignalSpy downSpy(&menu, &TrayMenu::signal_mouseWheelDown);
        QWheelEvent event = wheelEvent(menu, delta);
        // Starts as ignored, so the accepted state checked below comes from the delivery.
        event.ignore();

        QApplication::sendEvent(&menu, &event);

        QCOMPARE(upSpy.count(), up ? 1 : 0);
        QCOMPARE(downSpy.count(), up ? 0 : 1);
        QVERIFY(event.isAccepted());
    }
};

VELMORA_TEST_MAIN(TestTrayMenu)
#include "test_traymenu.moc"
