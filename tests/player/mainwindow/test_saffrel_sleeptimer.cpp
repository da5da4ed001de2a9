/*
 * Checks the sleep timer from the choice in its dialog to the action at its end. Most tests set
 * action and delay directly and call the ticks by hand, so no real waiting is needed for the
 * countdown. The end is then read from the streams, the timer button and a fake login manager on a
 * private bus, which has to be in place before the window is created. The exit action is
 * different: it asks a question and ends the event loop, so that test runs the application's real
 * loop with a fail-safe timer.
 */
#include "player/mainwindow/saffrel.h"
#include "player/playback/systemshutdown.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/fakelogin1.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/privatedbus.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace PlayingTesting;
using TestSupport::FakeLogin1;
using TestSupport::IcyTestServer;
using TestSupport::ModalBoxHelper;
using TestSupport::PrivateDBus;

namespace {

const QString kExitQuestion = QStringLiteral("The system will now shutdown. Are you sure you wish to continue?");

// Selects by the item's data, not its position, so the order of the entries does not matter. A
// value that is missing gives index -1, which clears the selection. QVERIFY returns from this
// helper alone; the calling test records the failure but goes on.
void choose(QDialog* dialog, const char* name, int data)
{
    auto* box = dialog->findChild<QComboBox*>(QLatin1String(name));
    QVERIFY(box);
    box->setCurrentIndex(box->findData(data));
}

// The timer runs out on its second tick.
void runOut(Saffrel& window, int action)
{
    window.systemShutdown().setAction(action);
    window.systemShutdown().setDelay(2);
    // Makes the button match the delay just set, so that a test can see it go at the end.
    window.updateSleepTimerButton();
    window.systemShutdown().tick();
    window.systemShutdown().tick();
}

// The application's loop, ended by the window's exit, else with 1 after
// the time-out. Running it also clears the quit request, which would end
// every later modal loop at once.
int runApplication(int timeoutMs)
{
    QTimer failsafe;
    failsafe.setSingleShot(true);
    // Exit code 1 tells the time-out apart from the window's own exit, which gives 0.
    QObject::connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    failsafe.start(timeoutMs);
    return QApplication::exec();
}

} // namespace

// The sleep timer of the main window: set from its dialog, and what its end
// stops and starts.
class TestSaffrelSleepTimer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // Without this, the test that needs two stations playing at once could not have them.
        AppSettings::instance().SetMultipleStreams(true);
    }
    void cleanupTestCase() { m_world.reset(); }

    void theDialogsChoiceStartsTheTimerAndShowsItsButton()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        // The handler has to be set before the slot runs, because the checks after the slot expect
        // the dialog to be answered already.
        boxes.onDialog(QStringLiteral("ShutdownDlgClass"), [](QDialog* dialog) {
            choose(dialog, "cbTimer", 15);
            choose(dialog, "cbShutdown", SystemShutdown::HibernateComputer);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });

        window.slot_menuSleeperAction();

        // The dialog's choice is in minutes and the delay in seconds: 15 becomes 900.
        QCOMPARE(window.systemShutdown().delay(), 15 * 60);
        QCOMPARE(window.systemShutdown().action(), int(SystemShutdown::HibernateComputer));
        QVERIFY(window.sleepTimerButton());
        QCOMPARE(window.sleepTimerButton()->text(), window.systemShutdown().statusText());
    }

    // Two stations play; the login manager only records what it is asked.
    void theEndStopsEveryStreamThenRunsTheAction_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("stop playing") << int(SystemShutdown::StopPlaying) << QStringList();
        QTest::newRow("shut down") << int(SystemShutdown::ShutdownComputer) << QStringList {"ScheduleShutdown"};
        QTest::newRow("sleep") << int(SystemShutdown::SleepComputer) << QStringList {"Suspend"};
        QTest::newRow("hibernate") << int(SystemShutdown::HibernateComputer) << QStringList {"Hibernate"};
    }

    void theEndStopsEveryStreamThenRunsTheAction()
    {
        QFETCH(int, action);
        QFETCH(QStringList, calls);
        PrivateDBus bus;
        FakeLogin1 login;
        // The private bus takes the system bus's place before the window exists, so requests to
        // shut down or sleep reach the recorder.
        QVERIFY(startLoginManager(bus, login));
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 2);
        QCOMPARE(streams.size(), 2);

        runOut(window, action);

        for (AppStream* stream : streams)
            QVERIFY(!stream->GetHChannel());
        QVERIFY(!window.currentStream());
        QCOMPARE(window.systemShutdown().delay(), 0);
        QVERIFY(!window.sleepTimerButton());
        QCOMPARE(login.actions(), calls);
        // value(0) gives an invalid QVariant when there is no argument, so the comparison fails
        // instead of reading past the end.
        if (action == SystemShutdown::ShutdownComputer)
            QCOMPARE(login.calls().last().arguments.value(0).toString(), QStringLiteral("poweroff"));
    }

    void aStreamStillCurrentKeepsTheComputerOn()
    {
        PrivateDBus bus;
        FakeLogin1 login;
        QVERIFY(startLoginManager(bus, login));
        Saffrel window;
        // Made current but never connected: nothing stops it.
        AppStream* stream = window.streamManager().createStream(m_radio.url().toString());
        window.streamManager().setCurrentStream(stream);

        runOut(window, SystemShutdown::ShutdownComputer);

        // The timer has run out, as the delay of 0 shows, yet the stream is still current and no
        // request went out.
        QCOMPARE(window.currentStream(), stream);
        QCOMPARE(window.systemShutdown().delay(), 0);
        QVERIFY(login.actions().isEmpty());
    }

    void theExitActionAsksAndEndsTheProgramASecondAfterYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("failsafeMs"); // for No, how long nothing may end the program
        QTest::newRow("Yes") << int(QMessageBox::Yes) << 0 << 30000;
        QTest::newRow("No") << int(QMessageBox::No) << 1 << 4000;
    }

    void theExitActionAsksAndEndsTheProgramASecondAfterYes()
    {
        QFETCH(int, answer);
        QFETCH(int, failsafeMs);
        Saffrel window;
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::StandardButton(answer));
        QElapsedTimer clock;
        // The zero timer fires once the loop below is running, so the question and the delayed
        // exit both happen inside it. The clock starts before the ticks and so covers the whole
        // second.
        QTimer::singleShot(0, &window, [&window, &clock] {
            clock.start();
            runOut(window, SystemShutdown::ExitApplication);
        });

        // For Yes the 30000 ms are just an upper limit, and the window should end the loop with 0
        // long before. For No the loop has to last the full 4000 ms and end with the fail-safe's
        // 1.
        QTEST(runApplication(failsafeMs), "exitCode");

        QCOMPARE(boxes.texts(), QStringList {kExitQuestion});
        // This matters for Yes; after No the fail-safe alone takes longer than a second.
        QVERIFY(clock.elapsed() >= 1000);
        QCOMPARE(window.systemShutdown().delay(), 0);
    }

private:
    // The login manager needs the address of a running bus, so the bus starts first. The switch of
    // the system bus comes last, after both have started.
    static bool startLoginManager(PrivateDBus& bus, FakeLogin1& login)
    {
        if (!bus.start() || !login.start(bus.address()))
            return false;
        bus.useAsSystemBus();
        return true;
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelSleepTimer)
#include "test_saffrel_sleeptimer.moc"
