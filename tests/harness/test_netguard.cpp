/*
 * Checks that name lookups and connections leaving loopback are refused, in the test process and
 * in programs it starts, while loopback still works. Each refusal is looked up in NetGuard's
 * record as well, because a failure alone could also come from a machine without a network.
 */
#include "tests/support/localhttpserver.h"
#include "tests/support/netguard.h"
#include "tests/support/testmain.h"

#include <QHostInfo>
#include <QProcess>
#include <QTcpSocket>

using TestSupport::NetGuard;

// Every test process and its children stay on loopback.
class TestNetGuard : public QObject
{
    Q_OBJECT
private slots:
    void guardIsInTheTestProcess() { QVERIFY(NetGuard::active()); }

    void namesOffLoopbackAreNotLookedUp_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("found");
        QTest::newRow("web service") << "ajax.googleapis.com" << false;
        QTest::newRow("station") << "radio.example.org" << false;
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("numeric loopback") << "127.0.0.1" << true;
    }
    void namesOffLoopbackAreNotLookedUp()
    {
        QFETCH(QString, host);
        QFETCH(bool, found);
        const QHostInfo info = QHostInfo::fromName(host);
        QCOMPARE(info.error() == QHostInfo::NoError, found);
        // The record must agree with the result both ways: a refused name is listed, an allowed
        // one is not.
        QCOMPARE(NetGuard::refused().contains("name " + host), !found);
    }

    void connectionsOffLoopbackFailAtOnce_data()
    {
        QTest::addColumn<QString>("address");
        // These addresses come from ranges reserved for documentation. The last row wraps an IPv4
        // address in IPv6, a form that a check of plain IPv4 addresses would miss.
        QTest::newRow("v4") << "192.0.2.7";
        QTest::newRow("v6") << "2001:db8::7";
        QTest::newRow("v4 in v6") << "::ffff:192.0.2.8";
    }
    void connectionsOffLoopbackFailAtOnce()
    {
        QFETCH(QString, address);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress(address), 80);
        QVERIFY(!socket.waitForConnected(5000));
        // A timeout would also make waitForConnected() false; the entry shows that the guard
        // refused the address.
        QVERIFY(NetGuard::refusedAddresses().contains("address " + address));
    }

    void loopbackConnectionsPass()
    {
        TestSupport::LocalHttpServer server;
        QVERIFY(server.start());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(socket.waitForConnected(5000));
    }

    void childProcessesAreGuardedToo()
    {
        QProcess lookup;
        lookup.start(QStringLiteral("getent"), {QStringLiteral("ahosts"), QStringLiteral("child.example.net")});
        QVERIFY(lookup.waitForFinished(10000));
        // No other test here uses this name, so the entry below must come from the child, whose
        // refusals have to reach the record this process reads.
        QVERIFY(lookup.exitCode() != 0);
        QVERIFY(NetGuard::refused().contains(QStringLiteral("name child.example.net")));
    }
};

VELMORA_TEST_MAIN(TestNetGuard)
#include "test_netguard.moc"
