/*
 * Tests the single-instance application with real processes. The test process is the running copy
 * for kId, and a helper program plays the second start, reporting its outcome through its exit
 * code. Messages reach the test as messageReceived signals, which a QSignalSpy records, so each
 * spy must exist before its message is sent. The crash case uses its own id and a helper as
 * server, leaving the test's own instance out of it.
 */
#include "tests/support/testmain.h"

#include "qtextlib/qtsingleapplication.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using QT_EXT::QtSingleApplication;

namespace {

const QString kId = "single-instance-test";

// Runs the helper program to its end; its exit code, or -1 when it did not end normally.
int runHelper(const QStringList& arguments)
{
    QProcess helper;
    helper.start(SINGLE_INSTANCE_HELPER, arguments);
    if (!helper.waitForFinished(30000) || helper.exitStatus() != QProcess::NormalExit)
        return -1;
    return helper.exitCode();
}

// Counts all lock files in the runtime folder, whatever their id, so only the difference between
// two counts has a meaning.
int lockFileCount()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).entryList({"*.lock"}, QDir::Files).size();
}

// The cast is unchecked and relies on the runner at the end of the file, which creates exactly
// this type as the application object.
QtSingleApplication* application()
{
    return static_cast<QtSingleApplication*>(QCoreApplication::instance());
}

} // namespace

class TestQtSingleApplication : public QObject
{
    Q_OBJECT
private slots:
    void secondStartHandsItsMessageToTheRunningCopy()
    {
        QWidget window;
        QWidget other;
        application()->setActivationWindow(&window);
        window.showMinimized();
        // The second window takes the focus first; otherwise the activation check at the end could
        // pass without any message having arrived.
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        QSignalSpy received(application(), &QtSingleApplication::messageReceived);

        const QString message = QString::fromUtf8("Wake up! Grüße");
        QCOMPARE(runHelper({"send", kId, message}), 0);

        // runHelper blocks without running an event loop, so the signal may arrive only while this
        // macro processes events.
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), message);
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
        QTRY_VERIFY(window.isActiveWindow());
    }

    void hiddenActivationWindowStaysHidden()
    {
        QWidget window;
        application()->setActivationWindow(&window);
        QSignalSpy received(application(), &QtSingleApplication::messageReceived);
        QCOMPARE(runHelper({"send", kId, "scheduled"}), 0);
        QTRY_COMPARE(received.count(), 1);
        QVERIFY(window.isHidden());
    }

    void startWithAnotherIdIsNotHandedOver()
    {
        QSignalSpy received(application(), &QtSingleApplication::messageReceived);
        QCOMPARE(runHelper({"send", "another program", "hello"}), 1);
        // An absent signal can't be waited for, so events are processed for 300 ms to give a
        // wrongly delivered message time to show up.
        QTest::qWait(300);
        QCOMPARE(received.count(), 0);
    }

    void runningCopyDoesNotSendToItself()
    {
        QVERIFY(!application()->sendMessage("hello", 100));
    }

    void copyThatCrashedIsReplacedByTheNextStart()
    {
        const QString id = "crashing program";
        const int locksBefore = lockFileCount();
        QCOMPARE(runHelper({"crash", id}), 3);
        // The crashed helper leaves its lock file behind, which is the stale state the next start
        // has to get past.
        QCOMPARE(lockFileCount(), locksBefore + 1);

        QProcess next;
        next.start(SINGLE_INSTANCE_HELPER, {"serve", id});
        QVERIFY(next.waitForReadyRead(30000));
        // Waiting for "ready" keeps the order right: a message sent before the server listens
        // would find no running copy.
        QCOMPARE(next.readLine(), QByteArray("ready\n"));

        QCOMPARE(runHelper({"send", id, "hello"}), 0);
        QVERIFY(next.waitForFinished(30000));
        QCOMPARE(next.exitCode(), 0);
        QCOMPARE(next.readAll(), QByteArray("hello\n"));
    }

    void messageListArrivesAsOneMessage_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two") << QStringList{"a", "b"} << "a\nb";
        QTest::newRow("one") << QStringList{"a"} << "a";
        // An empty list still gives one signal, with empty text, rather than none.
        QTest::newRow("none") << QStringList() << "";
    }

    void messageListArrivesAsOneMessage()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, expected);
        QSignalSpy received(application(), &QtSingleApplication::messageReceived);
        application()->receiveMessageList(texts);
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), expected);
    }
};

// The test process itself is the running copy, so it needs the
// single-instance application object instead of the usual one.
VELMORA_TEST_RUN(TestQtSingleApplication, [](int argc, char** argv) {
    // Locals are destroyed in reverse order, so the temporary home outlives the application and
    // the test object.
    TestSupport::TempHome home;
    QtSingleApplication app(kId, argc, argv);
    TestQtSingleApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
})

#include "test_qtsingleapplication.moc"
