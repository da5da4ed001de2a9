/*
 * Sends mouse presses and wheel turns to an InfoPanel and counts the signals it emits in reply.
 * Presses are checked for the button and for the screen position the signal carries. The wheel
 * test runs once for each row of its _data function.
 */
#include "player/dialogs/infopanel.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using InputEvents::turnWheel;

class TestInfoPanel : public QObject
{
    Q_OBJECT
private slots:
    void clicksReportTheirScreenPosition()
    {
        InfoPanel panel;
        panel.setGeometry(100, 200, 150, 80);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy left(&panel, &InfoPanel::signal_mouseButtonLeft);
        QSignalSpy right(&panel, &InfoPanel::signal_mouseButtonRight);
        QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The middle press sits between the other two so that the counts of 1 below also show that
        // it raises neither signal.
        QTest::mousePress(&panel, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mousePress(&panel, Qt::RightButton, Qt::NoModifier, QPoint(7, 9));
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.first().first().toPoint(), panel.mapToGlobal(QPoint(5, 5)));
        // Window origin (100, 200) plus the local point (5, 5) gives (105, 205). The literal keeps
        // the check independent of mapToGlobal.
        QCOMPARE(left.first().first().toPoint(), QPoint(105, 205));
        QCOMPARE(right.count(), 1);
        QCOMPARE(right.first().first().toPoint(), QPoint(107, 209));
    }

    void aWheelTurnTowardsTheUserIsUp_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("up");
        QTest::newRow("towards the user") << -120 << true;
        QTest::newRow("away") << 120 << false;
        QTest::newRow("none") << 0 << false;
    }

    void aWheelTurnTowardsTheUserIsUp()
    {
        QFETCH(int, delta);
        QFETCH(bool, up);
        InfoPanel panel;
        QSignalSpy wheelUp(&panel, &InfoPanel::signal_mouseWheelUp);
        QSignalSpy wheelDown(&panel, &InfoPanel::signal_mouseWheelDown);
        turnWheel(panel, delta);
        QCOMPARE(wheelUp.count(), up ? 1 : 0);
        // A turn gives exactly one of the two signals. A delta of 0 counts as down.
        QCOMPARE(wheelDown.count(), up ? 0 : 1);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
VELMORA_TEST_MAIN(TestInfoPanel)
#include "test_infopanel.moc"
