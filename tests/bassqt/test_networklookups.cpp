/*
 * Checks the address and location lookups of BaseRadioAPI against a local HTTP server. The service
 * addresses are static and shared by all instances; initTestCase points them at m_server once, so
 * no test goes out to the real services. A test registers its answers, runs a lookup on a new
 * BaseRadioAPI and checks the filled record and the requests that arrived. The lookups form a
 * chain, a page that yields an address and then a query for its place, so the number of requests
 * shows where the chain ended. cleanup clears the requests so that each count starts from zero.
 */
#include "bassqt/baseradioapi.h"
#include "bassqt/constants.h"
#include "bassqt/iplocation.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

using BASS::BaseRadioAPI;
using namespace TestSupport;

namespace {

// Both the configured services and the expected request targets take the key from here, so they
// cannot drift apart.
const QByteArray kKey = BASS::kIpLocationServiceKey;

// The reply names the country "United States" while the tests expect "USA", so the lookup has to
// map the name and not just copy it.
QByteArray locationReply(const QByteArray& ip)
{
    return "<Response><Ip>" + ip + "</Ip><Status>OK</Status><CountryName>United States</CountryName>"
           "<City>Springfield</City></Response>";
}

// The address must already be percent-encoded, because the result is compared with the target as
// it was sent: 2001:db8::1 has to be given as 2001%3Adb8%3A%3A1.
QByteArray locationTarget(const QByteArray& encodedIp)
{
    return "/v2/ip_query.php?key=" + kKey + "&ip=" + encodedIp;
}

} // namespace

class TestNetworkLookups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        const QString base = m_server.url(QString()).toString();
        m_services.publicIpUrl = base;
        // Only this address gets a slash added. The expected targets, such as /ip.shtml and
        // /v2/ip_query.php, depend on that difference.
        m_services.ipLocationUrl = base + "/";
        m_services.ipLocationKey = QString::fromLatin1(kKey);
        m_services.domainIpUrl = base;
        BaseRadioAPI::setLookupServices(m_services);
    }

    void cleanup()
    {
        m_server.clearRequests();
    }

    void defaultsComeFromTheConstants()
    {
        // The services are shared by the whole class, so they are put back at the end; otherwise
        // the tests that follow would ask the public services.
        const BaseRadioAPI::LookupServices saved = BaseRadioAPI::lookupServices();
        BaseRadioAPI::setLookupServices({BASS::kPublicIpServiceUrl, BASS::kIpLocationServiceUrl,
                                         BASS::kIpLocationServiceKey, BASS::kDomainIpServiceUrl});
        QCOMPARE(BaseRadioAPI::lookupServices().ipLocationKey,
                 QString("3e7c09a1d5f28b46c0e93a7d15b2f84e6a0c3d9f71e52b8a4c06d3e9f2a7b150"));
        BaseRadioAPI::setLookupServices(saved);
        QCOMPARE(BaseRadioAPI::lookupServices().publicIpUrl, m_services.publicIpUrl);
    }

    void publicAddressAndItsPlaceFillTheUser()
    {
        m_server.route("/ip.shtml", HttpRoute::text("<script>var ip = '203.0.113.5';</script>", "text/html"));
        m_server.route(locationTarget("203.0.113.5"), HttpRoute::text(locationReply("203.0.113.5"), "text/xml"));
        BaseRadioAPI api;
        BaseRadioAPI::User user;
        // The name is no part of the lookup and must come through unchanged.
        user.userName = "anna";
        api.lookupPublicIP(user);
        QCOMPARE(user.ipAddress, QString("203.0.113.5"));
        QCOMPARE(user.country, QString("USA"));
        QCOMPARE(user.city, QString("Springfield"));
        QCOMPARE(user.userName, QString("anna"));
        const QList<HttpRequest> sent = m_server.requests();
        // The order is fixed, since the second request carries the address found by the first.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).target, QByteArray("/ip.shtml"));
        QCOMPARE(sent.at(1).target, locationTarget("203.0.113.5"));
    }

    void aPageWithoutAnAddressAsksNoFurther_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("no marker") << QByteArray("<html>Your address is hidden</html>");
        // The address and its closing quote are there, but not the "var ip = '" that has to come
        // before them.
        QTest::newRow("address without marker") << QByteArray("203.0.113.5';");
        // Here the marker is right but the text inside the quotes is no address. Passed on, its
        // "&key=x" would become a parameter of the location query.
        QTest::newRow("script text") << QByteArray("var ip = '1.2.3.4&key=x';");
        QTest::newRow("empty") << QByteArray();
    }
    void aPageWithoutAnAddressAsksNoFurther()
    {
        QFETCH(QByteArray, page);
        m_server.route("/ip.shtml", HttpRoute::text(page, "text/html"));
        BaseRadioAPI api;
        BaseRadioAPI::User user;
        // Old values must not survive: lookupPublicIP empties the address, country and city even
        // when it finds nothing. lookupIpLocation, by contrast, leaves its record alone on
        // failure.
        user.ipAddress = "old";
        user.country = "old";
        api.lookupPublicIP(user);
        QVERIFY(user.ipAddress.isEmpty());
        QVERIFY(user.country.isEmpty());
        QVERIFY(user.city.isEmpty());
        QCOMPARE(m_server.requestCount(), 1);
    }

    void aFailedLocationKeepsTheFoundAddress()
    {
        // No other test serves a location for this address, so the second step of the chain is
        // sure to fail.
        m_server.route("/ip.shtml", HttpRoute::text("var ip = '203.0.113.9';", "text/html"));
        BaseRadioAPI api;
        BaseRadioAPI::User user;
        user.country = "old";
        api.lookupPublicIP(user); // the location service answers 404
        QCOMPARE(user.ipAddress, QString("203.0.113.9"));
        QVERIFY(user.country.isEmpty());
        QVERIFY(user.city.isEmpty());
        // Both steps were tried. The address from the first is kept, while the old country is
        // emptied and not left beside an address it does not belong to.
        QCOMPARE(m_server.requestCount(), 2);
    }

    void locationOfAnAddress()
    {
        // The colons of an IPv6 address must arrive encoded in the query.
        m_server.route(locationTarget("2001%3Adb8%3A%3A1"), HttpRoute::text(locationReply("2001:db8::1"), "text/xml"));
        BaseRadioAPI api;
        IPLocation location;
        api.lookupIpLocation("2001:db8::1", location);
        QCOMPARE(location.Ip, QString("2001:db8::1"));
        QCOMPARE(location.CountryName, QString("USA"));
    }

    void anEmptyOrFalseAddressLeavesTheRecordUntouched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << QString();
        QTest::newRow("not an address") << QString("1.2.3.4&key=other");
        // A host name is refused here without a request; names go through lookupDomainLocation.
        QTest::newRow("host name") << QString("example.org");
    }
    void anEmptyOrFalseAddressLeavesTheRecordUntouched()
    {
        QFETCH(QString, address);
        BaseRadioAPI api;
        IPLocation location;
        // A marker value, as an empty field could not tell "untouched" from "emptied".
        location.City = "unchanged";
        api.lookupIpLocation(address, location);
        QCOMPARE(location.City, QString("unchanged"));
        QCOMPARE(m_server.requestCount(), 0);
    }

    void aFailedLookupLeavesTheRecordUntouched_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("404") << false;
        QTest::newRow("connection closed without an answer") << true;
    }
    void aFailedLookupLeavesTheRecordUntouched()
    {
        QFETCH(bool, dropped);
        HttpRoute failure = HttpRoute::withStatus(404);
        failure.dropConnection = dropped;
        m_server.route(locationTarget("203.0.113.20"), failure);
        // The domain lookup fails at its first request, so it never gets an address to ask the
        // location service about.
        m_server.route("/ip.php?domain=down.example.org", failure);
        BaseRadioAPI api;
        IPLocation location;
        location.City = "unchanged";
        location.CountryName = "unchanged";
        api.lookupIpLocation("203.0.113.20", location);
        api.lookupDomainLocation("down.example.org", location);
        QCOMPARE(location.City, QString("unchanged"));
        QCOMPARE(location.CountryName, QString("unchanged"));
        // Nothing is asked after a failure (a dropped request may be sent again).
        for (const HttpRequest& sent : m_server.requests())
            QVERIFY2(sent.target == locationTarget("203.0.113.20") || sent.target == "/ip.php?domain=down.example.org",
                     sent.target.constData());
    }

    void locationOfAWebSite_data()
    {
        QTest::addColumn<QString>("given");
        // All three forms must lead to the same request: scheme, port, path and query are dropped
        // and only the host is asked for.
        QTest::newRow("bare domain") << "radio.example.org";
        QTest::newRow("with scheme") << "https://radio.example.org/listen?x=1";
        QTest::newRow("with port") << "http://radio.example.org:8000/";
    }
    void locationOfAWebSite()
    {
        QFETCH(QString, given);
        // The address is the first word of the title attribute, and the text after it has to be
        // cut off.
        m_server.route("/ip.php?domain=radio.example.org",
                       HttpRoute::text("<a href=\"/x\" target=\"_self\" title=\"198.51.100.7 radio\">", "text/html"));
        m_server.route(locationTarget("198.51.100.7"), HttpRoute::text(locationReply("198.51.100.7"), "text/xml"));
        BaseRadioAPI api;
        IPLocation location;
        api.lookupDomainLocation(given, location);
        QCOMPARE(location.Ip, QString("198.51.100.7"));
        QCOMPARE(location.City, QString("Springfield"));
        QCOMPARE(m_server.requests().first().target, QByteArray("/ip.php?domain=radio.example.org"));
        // Override cursors are stacked for the whole application, so one left behind by the lookup
        // would stay on every window.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void aDomainPageWithoutMarkerAsksNoFurther_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("no address") << QByteArray("<html>unknown host</html>");
        // The page does hold an address, but outside the markup where the lookup expects it, so it
        // is not used.
        QTest::newRow("address without marker") << QByteArray("198.51.100.7 is not known");
    }
    void aDomainPageWithoutMarkerAsksNoFurther()
    {
        QFETCH(QByteArray, page);
        m_server.route("/ip.php", HttpRoute::text(page, "text/html"));
        BaseRadioAPI api;
        IPLocation location;
        api.lookupDomainLocation("nowhere.example", location);
        QVERIFY(location.Ip.isEmpty());
        QCOMPARE(m_server.requestCount(), 1);
    }

    void aTextWithoutHostAsksNothing()
    {
        BaseRadioAPI api;
        IPLocation location;
        // Without a host there is nothing to ask, and the lookup must end before its first
        // request.
        api.lookupDomainLocation(QString(), location);
        QCOMPARE(m_server.requestCount(), 0);
    }

private:
    LocalHttpServer m_server;
    // Kept for the whole run so that the test which swaps the services can check that they were
    // restored.
    BaseRadioAPI::LookupServices m_services;
};

VELMORA_TEST_MAIN(TestNetworkLookups)
#include "test_networklookups.moc"
