/*
 * Checks that a probe of a host gives one answer, true or false, through signal_answered, whether
 * the host accepts, refuses or stays silent. start() returns before the answer and takes the
 * longest wait in milliseconds; a second start() replaces the probe still running. After the
 * answer the tests wait on past the short time-out, to catch a second signal from a timer left
 * running.
 */
#include "player/services/directoryprobe.h"
#include "tests/support/testmain.h"
#include "tests/support/unansweredport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QUrl>

#include <memory>

namespace {

QUrl address(quint16 port)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

// A port that was just free: nothing listens there.
quint16 closedPort()
{
    // The system picks the port. The server closes as it goes out of scope, which leaves the port
    // without a listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

class TestDirectoryProbe : public QObject
{
    Q_OBJECT
private slots:
    void theAnswerComesOnceAsASignal_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("a listening host") << "listening" << true;
        QTest::newRow("a closed port") << "closed" << false;
        QTest::newRow("no answer within the time-out") << "unanswered" << false;
    }
    void theAnswerComesOnceAsASignal()
    {
        QFETCH(QString, host);
        QFETCH(bool, reachable);
        QTcpServer server;
        TestSupport::UnansweredPort unanswered;
        QUrl url;
        if (host == "listening") {
            // Nothing is written to the connection, so being connected is enough to count as
            // reachable, without an HTTP reply.
            QVERIFY(server.listen(QHostAddress::LocalHost));
            url = address(server.serverPort());
        } else if (host == "closed") {
            url = address(closedPort());
        } else {
            QVERIFY(unanswered.open());
            url = address(unanswered.port());
        }
        DirectoryProbe probe;
        QSignalSpy answered(&probe, &DirectoryProbe::signal_answered);
        probe.start(url, 300);
        QVERIFY(probe.isRunning());
        QVERIFY(answered.isEmpty());
        QVERIFY(answered.wait(10000));
        QCOMPARE(answered.first(), QList<QVariant>{reachable});
        QVERIFY(!probe.isRunning());
        QTest::qWait(400);
        QCOMPARE(answered.size(), 1);
    }

    void aNewStartDropsTheProbeBefore()
    {
        TestSupport::UnansweredPort unanswered;
        QVERIFY(unanswered.open());
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        DirectoryProbe probe;
        QSignalSpy answered(&probe, &DirectoryProbe::signal_answered);
        // Left alone, the first probe would answer false after 200 ms. The 400 ms waited after the
        // answer cover that moment, so a single true shows that it was dropped.
        probe.start(address(unanswered.port()), 200);
        probe.start(address(server.serverPort()), 5000);
        QVERIFY(answered.wait(10000));
        QTest::qWait(400);
        QCOMPARE(answered.size(), 1);
        QCOMPARE(answered.first(), QList<QVariant>{true});
    }
};

VELMORA_TEST_MAIN(TestDirectoryProbe)
#include "test_directoryprobe.moc"
