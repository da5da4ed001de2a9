/*
 * Checks an action that also passes on wheel turns: it must otherwise behave as a QAction, its two
 * wheel signals must be connectable by signature, and a turn must raise exactly one of them. The
 * wheel events are handed straight to the action, so no tool bar or mouse is involved.
 */
#include "player/dialogs/appaction.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/support/testmain.h"

#include <QMenu>
#include <QSignalSpy>
#include <QWidget>

class TestAppAction : public QObject
{
    Q_OBJECT
private slots:
    // A heap action with an owner, as a window would make it; the owner deletes it at the end of
    // the test.
    void itIsBuiltLikeAPlainAction()
    {
        QObject owner;
        auto* action = new AppAction(QStringLiteral("Toggle volume mute"), &owner);
        QCOMPARE(action->text(), QStringLiteral("Toggle volume mute"));
        QCOMPARE(action->parent(), &owner);
        QVERIFY(action->isEnabled());
        QVERIFY(!action->isCheckable());
        QVERIFY(action->icon().isNull());
        QCOMPARE(QString::fromLatin1(action->metaObject()->className()), QStringLiteral("AppAction"));
    }

    // The window connects by signature; a missing signal would fail quietly
    // at run time.
    void theWheelSignalsConnectByNameAndStayQuietWhenTriggered()
    {
        AppAction action(QStringLiteral("Toggle volume mute"), nullptr);
        // SIGNAL and SLOT are resolved at run time, so a wrong signature compiles and only makes
        // connect() return false. A slot may take fewer arguments than the signal sends.
        QVERIFY(connect(&action, SIGNAL(signal_mouseWheelUp(QWheelEvent*)), this, SLOT(noteWheel())));
        QVERIFY(connect(&action, SIGNAL(signal_mouseWheelDown(QWheelEvent*)), this, SLOT(noteWheel())));
        QSignalSpy triggered(&action, &QAction::triggered);
        QMenu menu;
        menu.addAction(&action);
        action.trigger();
        action.hover();
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(m_wheelSignals, 0);
    }

    // A delta of 0 counts as down, so no turn passes without a signal.
    void aForwardedWheelTurnTowardsTheUserIsUp_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("up");
        QTest::newRow("towards the user") << -120 << true;
        QTest::newRow("away") << 120 << false;
        QTest::newRow("none") << 0 << false;
    }

    void aForwardedWheelTurnTowardsTheUserIsUp()
    {
        QFETCH(int, delta);
        QFETCH(bool, up);
        AppAction action(nullptr);
        QSignalSpy wheelUp(&action, &AppAction::signal_mouseWheelUp);
        QSignalSpy wheelDown(&action, &AppAction::signal_mouseWheelDown);
        // Serves only to build the event; it is never shown.
        QWidget widget;
        QWheelEvent event = InputEvents::wheelEvent(widget, delta);
        action.wheelEvent(&event);
        QCOMPARE(wheelUp.count(), up ? 1 : 0);
        QCOMPARE(wheelDown.count(), up ? 0 : 1);
    }

public slots:
    // Kept out of the private slots, because Qt Test would run it there as a test of its own.
    void noteWheel() { ++m_wheelSignals; }

private:
    int m_wheelSignals = 0;
};

VELMORA_TEST_MAIN(TestAppAction)
#include "test_appaction.moc"
