/*
 * Tests the countdown to an action and the power actions themselves. The countdown tests call
 * tick() by hand, one call for each second, so half an hour takes no real time. The power tests
 * start a private bus with a fake login manager, make it the system bus through
 * startLoginManager() and then read which calls arrived there. runPowerAction() maps an action
 * number to the matching method, so that one test body serves several rows. The last two tests
 * leave out the bus or the login manager and expect each action to report failure.
 */
#include "player/playback/systemshutdown.h"
#include "tests/support/fakelogin1.h"
#include "tests/support/privatedbus.h"
#include "tests/support/testmain.h"

#include <QDateTime>
#include <QSignalSpy>

using TestSupport::FakeLogin1;
using TestSupport::PrivateDBus;

class TestSystemShutdown : public QObject
{
    Q_OBJECT
private slots:
    void theStatusTextNamesTheActionAndTheTimeLeft_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("text");
        // 1800 - 1 = 1799 seconds, which is 29 minutes and 59 seconds.
        QTest::newRow("a second of half an hour gone") << 1 << 1800 << 1 << "Shutdown Computer in 29:59";
        // At exactly 3600 seconds the hours appear; below that the text has minutes and seconds
        // only.
        QTest::newRow("an hour shows hours") << 1 << 3600 << 0 << "Shutdown Computer in 01:00:00";
        QTest::newRow("five minutes left") << 0 << 600 << 300 << "Stop Playing in 05:00";
        // A delay of 0 means off, and the text is empty although an action is set.
        QTest::newRow("timer off") << 1 << 0 << 0 << "";
        // Without a name the word "in" goes too: 90 seconds show as 01:30 alone.
        QTest::newRow("no such action: the time alone") << 9 << 90 << 0 << "01:30";
    }

    void theStatusTextNamesTheActionAndTheTimeLeft()
    {
        QFETCH(int, action);
        QFETCH(int, delay);
        QFETCH(int, ticks);
        QFETCH(QString, text);
        SystemShutdown timer;
        timer.setAction(action);
        timer.setDelay(delay);
        for (int tick = 0; tick < ticks; ++tick)
            timer.tick();
        QCOMPARE(timer.statusText(), text);
    }

    void theEndOfTheDelayIsAnnouncedAndTheCountStartsAgain()
    {
        SystemShutdown timer;
        QSignalSpy started(&timer, &SystemShutdown::signal_shutdownStarted);
        // With a delay of 1 the first tick already ends the count. The elapsed time goes back to 0
        // but the delay stays, so the timer would run again.
        timer.setDelay(1);
        timer.tick();
        QCOMPARE(started.count(), 1);
        QCOMPARE(timer.elapsed(), 0);
        QCOMPARE(timer.delay(), 1);

        timer.setDelay(3);
        timer.tick();
        timer.tick();
        // Setting the same delay again restarts the count. Two ticks before and two after make
        // four, yet nothing is announced; the third tick after this line reaches 3 and announces.
        timer.setDelay(3);
        timer.tick();
        timer.tick();
        QCOMPARE(started.count(), 1);
        timer.tick();
        QCOMPARE(started.count(), 2);
    }

    // A new timer has a delay of 0. Ticks do not even count up the elapsed time then, so nothing
    // has piled up when a delay is set later.
    void anOffTimerNeverAnnounces()
    {
        SystemShutdown timer;
        QSignalSpy started(&timer, &SystemShutdown::signal_shutdownStarted);
        for (int tick = 0; tick < 5; ++tick)
            timer.tick();
        QCOMPARE(started.count(), 0);
        QCOMPARE(timer.elapsed(), 0);
    }

    void actionsHaveNamesAndOnlyThreeConcernTheComputer_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("computer");
        QTest::newRow("0") << 0 << "Stop Playing" << false;
        QTest::newRow("1") << 1 << "Shutdown Computer" << true;
        QTest::newRow("2") << 2 << "Sleep Computer" << true;
        QTest::newRow("3") << 3 << "Hibernate Computer" << true;
        QTest::newRow("4") << 4 << "Exit Application" << false;
        // 5 and -1 lie just outside the known actions 0 to 4: they have no name and do not concern
        // the computer.
        QTest::newRow("5") << 5 << "" << false;
        QTest::newRow("-1") << -1 << "" << false;
    }

    void actionsHaveNamesAndOnlyThreeConcernTheComputer()
    {
        QFETCH(int, action);
        QFETCH(QString, name);
        QFETCH(bool, computer);
        SystemShutdown timer;
        timer.setAction(action);
        // The name is looked up by number without an object, while isComputerAction() goes by the
        // action set on the timer.
        QCOMPARE(SystemShutdown::actionName(action), name);
        QCOMPARE(timer.isComputerAction(), computer);
    }

    void shutdownSchedulesAPowerOffAfterTheTimeOut()
    {
        PrivateDBus bus;
        FakeLogin1 login;
        QVERIFY(startLoginManager(bus, login));
        SystemShutdown shutdown;
        // The clock is read on both sides of the call, so the scheduled time can be checked
        // against a range instead of one exact value.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(shutdown.shutdown(QString(), false, false, 30));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(login.actions(), QStringList {"ScheduleShutdown"});
        const QVariantList arguments = login.calls().last().arguments;
        QCOMPARE(arguments.value(0).toString(), QStringLiteral("poweroff"));
        // The login manager takes the time in microseconds since the epoch; dividing by 1000 makes
        // it comparable with Qt's milliseconds.
        const qint64 whenMs = qint64(arguments.value(1).toULongLong() / 1000);
        // The time-out of 30 is in seconds, hence 30000 milliseconds after the call.
        QVERIFY(whenMs >= before + 30000);
        QVERIFY(whenMs <= after + 30000);

        // With both flags true the scheduled kind changes from poweroff to reboot.
        QVERIFY(shutdown.shutdown(QStringLiteral("Bye"), true, true, 0));
        QCOMPARE(login.calls().last().arguments.value(0).toString(), QStringLiteral("reboot"));
    }

    void sleepSuspendsAndHibernateHibernatesWithoutAsking_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("call");
        QTest::newRow("sleep") << int(SystemShutdown::SleepComputer) << "CanSuspend" << "Suspend";
        QTest::newRow("hibernate") << int(SystemShutdown::HibernateComputer) << "CanHibernate" << "Hibernate";
    }

    void sleepSuspendsAndHibernateHibernatesWithoutAsking()
    {
        QFETCH(int, action);
        QFETCH(QString, question);
        QFETCH(QString, call);
        PrivateDBus bus;
        FakeLogin1 login;
        QVERIFY(startLoginManager(bus, login));
        SystemShutdown shutdown;
        QVERIFY(runPowerAction(shutdown, action));
        // Exactly two calls are expected: first the question whether the action is possible, then
        // the action.
        QCOMPARE(login.calls().size(), 2);
        QCOMPARE(login.calls().at(0).method, question);
        QCOMPARE(login.calls().at(1).method, call);
        // The false tells the login manager not to ask the user for authorisation.
        QCOMPARE(login.calls().at(1).arguments, QVariantList {false});
    }

    void aRefusedActionCallsNothing_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        // Both "no" and "na" count as a refusal, and each action has a question of its own.
        QTest::newRow("power off: no") << int(SystemShutdown::ShutdownComputer) << "CanPowerOff" << "no";
        QTest::newRow("suspend: na") << int(SystemShutdown::SleepComputer) << "CanSuspend" << "na";
        QTest::newRow("hibernate: no") << int(SystemShutdown::HibernateComputer) << "CanHibernate" << "no";
    }

    void aRefusedActionCallsNothing()
    {
        QFETCH(int, action);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        PrivateDBus bus;
        FakeLogin1 login;
        QVERIFY(startLoginManager(bus, login));
        // Set before the action runs, as the answer decides whether the action is called.
        login.setAnswer(question, answer);
        SystemShutdown shutdown;
        QVERIFY(!runPowerAction(shutdown, action));
        // actions() leaves out the questions, so it is empty even though the login manager was
        // asked.
        QVERIFY(login.actions().isEmpty());
    }

    // "challenge" means that the action needs authorisation first. It is not a refusal, so the
    // suspend call must still be made.
    void aChallengeStillGoesAhead()
    {
        PrivateDBus bus;
        FakeLogin1 login;
        QVERIFY(startLoginManager(bus, login));
        login.setAnswer(QStringLiteral("CanSuspend"), QStringLiteral("challenge"));
        SystemShutdown shutdown;
        QVERIFY(shutdown.sleep());
        QCOMPARE(login.actions(), QStringList {"Suspend"});
    }

    // No private bus lives in this test, and those of earlier tests ended with their functions.
    void withoutABusEveryActionFails()
    {
        SystemShutdown shutdown;
        QVERIFY(!shutdown.enablePrivilege(Win::LoginManager::Action::PowerOff));
        QVERIFY(!shutdown.shutdown(QString(), false, false, 30));
        QVERIFY(!shutdown.sleep());
        QVERIFY(!shutdown.hibernate());
    }

    void withoutALoginManagerOnTheBusEveryActionFails()
    {
        PrivateDBus bus;
        QVERIFY(bus.start());
        // The bus answers, but no login manager is registered on it: the connection works and the
        // call on it has to fail.
        bus.useAsSystemBus();
        SystemShutdown shutdown;
        QVERIFY(!shutdown.shutdown(QString(), false, false, 30));
        QVERIFY(!shutdown.sleep());
    }

private:
    // The bus has to run first, since the fake login manager connects to its address. Only when
    // both are up does it become the system bus, and the tests create their SystemShutdown after
    // that.
    static bool startLoginManager(PrivateDBus& bus, FakeLogin1& login)
    {
        if (!bus.start() || !login.start(bus.address()))
            return false;
        bus.useAsSystemBus();
        return true;
    }

    // Actions that do not concern the computer have no method here and give false without a call.
    static bool runPowerAction(SystemShutdown& shutdown, int action)
    {
        switch (action) {
        case SystemShutdown::ShutdownComputer:
            return shutdown.shutdown(QString(), false, false, 30);
        case SystemShutdown::SleepComputer:
            return shutdown.sleep();
        case SystemShutdown::HibernateComputer:
            return shutdown.hibernate();
        }
        return false;
    }
};

VELMORA_TEST_MAIN(TestSystemShutdown)
#include "test_systemshutdown.moc"
