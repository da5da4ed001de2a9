/*
 * Runs PublicIpLookup against a local HTTP server and checks that its finished signal comes once,
 * with the address and country found or with empty texts. Before each row init() clears the server
 * and points the lookup services of BaseRadioAPI at it. A test then adds the routes it needs,
 * starts the look-up and waits on a signal spy.
 */
#include "bassqt/baseradioapi.h"
#include "bassqt/publiciplookup.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using BASS::BaseRadioAPI;
using BASS::PublicIpLookup;
using namespace TestSupport;

namespace {

// Used both for the configured services and for the route in placeTarget(), so that the request
// and the route agree.
const QByteArray kLookupKey = "k1";

QByteArray placeOf(const QByteArray& ip, const QByteArray& country)
{
    return "<Response><Ip>" + ip + "</Ip><Status>OK</Status><CountryName>" + country
           + "</CountryName><City>Springfield</City></Response>";
}

QByteArray placeTarget(const QByteArray& ip)
{
    return "/v2/ip_query.php?key=" + kLookupKey + "&ip=" + ip;
}

// An empty base is passed on as it is, giving "", "/", the key and "".
void useLookupServices(const QString& base)
{
    BaseRadioAPI::setLookupServices({base, base + "/", QString::fromLatin1(kLookupKey), base});
}

} // namespace

// The public address and its place, asked without waiting for the answer.
class TestPublicIpLookup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    // Qt Test calls this before each data row. A route left from the row before would answer where
    // "no page" expects none, and old requests would spoil the count.
    void init()
    {
        m_server.clearRequests();
        m_server.removeRoute("/ip.shtml");
        m_server.removeRoute(placeTarget("203.0.113.5"));
        useLookupServices(m_server.url(QString()).toString());
    }

    void theLookUpEndsOnceWithWhatItFound_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("place");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("country");
        // The place is asked for only once an address is known: two requests with an address, one
        // without.
        QTest::addColumn<int>("requests");
        QTest::newRow("address and place") << QByteArray("var ip = '203.0.113.5';")
                                           << placeOf("203.0.113.5", "Chile") << "203.0.113.5" << "Chile" << 2;
        QTest::newRow("place unknown") << QByteArray("var ip = '203.0.113.5';") << QByteArray() << "203.0.113.5"
                                       << "" << 2;
        QTest::newRow("page without an address") << QByteArray("<html>hidden</html>") << QByteArray() << "" << ""
                                                 << 1;
        QTest::newRow("no page") << QByteArray() << QByteArray() << "" << "" << 1;
    }
    void theLookUpEndsOnceWithWhatItFound()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, place);
        QFETCH(int, requests);
        // An empty page or place means that no route is added for it.
        if (!page.isEmpty())
            m_server.route("/ip.shtml", HttpRoute::text(page, "text/html"));
        if (!place.isEmpty())
            m_server.route(placeTarget("203.0.113.5"), HttpRoute::text(place, "text/xml"));
        PublicIpLookup lookup;
        // The spy has to be connected before start() to catch the signal.
        QSignalSpy finished(&lookup, &PublicIpLookup::sig_finished);
        lookup.start();
        QVERIFY(lookup.isRunning());
        // A second start joins the running look-up.
        lookup.start();
        QVERIFY(finished.wait(10000));
        // Keeps the event loop running a little longer, so that a second signal or further
        // requests would show in the counts below.
        QTest::qWait(100);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!lookup.isRunning());
        QTEST(finished.first().at(0).toString(), "ip");
        QTEST(finished.first().at(1).toString(), "country");
        QCOMPARE(m_server.requestCount(), requests);
    }

    // Also a service that cannot start a request ends, after start().
    void anUnreachableServiceEndsWithNothingFound_data()
    {
        QTest::addColumn<QString>("base");
        // Relies on nothing listening on port 9 of this machine.
        QTest::newRow("refused") << "http://127.0.0.1:9";
        QTest::newRow("no address") << "";
    }
    void anUnreachableServiceEndsWithNothingFound()
    {
        QFETCH(QString, base);
        // Replaces the setting made by init(), which puts it back before the next row.
        useLookupServices(base);
        PublicIpLookup lookup;
        QSignalSpy finished(&lookup, &PublicIpLookup::sig_finished);
        lookup.start();
        // Even when no request can be made, the signal must not be sent from inside start(), but
        // later from the event loop.
        QCOMPARE(finished.size(), 0);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first(), (QList<QVariant>{QString(), QString(), QString()}));
        QVERIFY(!lookup.isRunning());
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestPublicIpLookup)
#include "test_publiciplookup.moc"
