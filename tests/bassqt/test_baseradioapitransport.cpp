#include "bassqt/baseradioapi.h"
#include "bassqt/constants.h"
#include "qtextlib/qhttpext.h"
#include "tests/bassqt/testradioapi.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"
#include "tests/support/waitfor.h"

using BASS::BaseRadioAPI;
using BASS::BaseRadioXmlRequest;
using TestRadio::TestRadioAPI;
using namespace TestSupport;

namespace {

const QByteArray kAgent = BASS::kRadioApiUserAgent;
const QByteArray kStations = QString("<?xml version=\"1.0\"?><stations>"
                                     "<station><name>Grüße FM</name><genre>Pop</genre></station>"
                                     "<station><name>Radio Two</name><genre>Jazz</genre></station>"
                                     "<station><name>Three &amp;amp; Co</name><genre>Rock</genre></station>"
                                     "</stations>")
                                 .toUtf8();
const QStringList kStationEvents = {"station Grüße FM", "station Radio Two", "station Three & Co"};

HttpRoute stationsRoute(int pieceSize = 0)
{
    HttpRoute route = HttpRoute::text(kStations, "text/xml; charset=utf-8");
    route.pieceSize = pieceSize;
    route.pieceDelayMs = pieceSize > 0 ? 2 : 0;
    return route;
}

// The events of one request, from its start to its end, with nothing between
// but what the request reported.
QStringList runOf(const QStringList& events, int id)
{
    const int start = events.indexOf(QStringLiteral("started %1").arg(id));
    const int end = events.indexOf(QRegularExpression(QStringLiteral("finished %1 (ok|error)").arg(id)), start);
    return start < 0 || end < start ? QStringList() : events.mid(start + 1, end - start - 1);
}

} // namespace

class TestBaseRadioApiTransport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TlsFixture::ensure());
    }

    void cleanup()
    {
        BaseRadioAPI::setUseNetworkManager(true);
        BaseRadioAPI::setServiceDomain(QString());
        QT_EXT::QHttpExt::setCaCertificates({});
    }

    // Network path

    void networkRequestsSendTheAgentAndAreKeyedByTheUrl()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/list", stationsRoute());
        TestRadioAPI api;
        const QString url = server.url("/list?genre=Jazz").toString();
        const BaseRadioXmlRequest* request = api.get(url, BaseRadioAPI::RequestSearch);
        QVERIFY(request);
        const int id = BaseRadioAPI::requestKey(url);
        QCOMPARE(request->getId(), id);
        QCOMPARE(api.events, QStringList({QStringLiteral("started %1").arg(id)}));
        QVERIFY(api.waitForFinish(id));

        const HttpRequest sent = server.lastRequest();
        QVERIFY(sent.raw.startsWith("GET /list?genre=Jazz HTTP/1.1\r\n"));
        QCOMPARE(sent.header("User-Agent"), kAgent);
        QVERIFY(sent.body.isEmpty());
        QCOMPARE(api.stations.size(), 3); // parsed once at the end
        QCOMPARE(runOf(api.events, id), kStationEvents);
    }

    void incrementalParsingReportsStationsAsPiecesArrive()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/list", stationsRoute(5));
        TestRadioAPI api;
        api.setIncrementalParsing(true);
        const int id = api.searchByUrl(server.url("/list").toString());
        QVERIFY(api.waitForFinish(id));
        QCOMPARE(runOf(api.events, id), kStationEvents);
        QCOMPARE(api.events.last(), QStringLiteral("finished %1 ok").arg(id));
        QVERIFY(api.errors.isEmpty());
        QVERIFY(api.findRequest(id)->isFinished());
    }

    void aReplyThatIsNotXmlGivesTheFormatMessage()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/down", HttpRoute::text("Service temporarily unavailable"));
        TestRadioAPI api;
        api.setIncrementalParsing(true);
        const int id = api.searchByUrl(server.url("/down").toString());
        // The reply may or may not have ended before the abort reaches it.
        QVERIFY(TestSupport::waitFor([&] { return api.events.size() == 3; }, 20000));
        QCOMPARE(api.events.mid(0, 2), QStringList({QStringLiteral("started %1").arg(id), "error"}));
        QVERIFY(api.events.last().startsWith("finished 0 "));
        QVERIFY(api.errors.first().startsWith("The data returned from the server was not in the correct format."));
        QVERIFY(api.findRequest(0).isNull());
        QVERIFY(!api.isBusy());
    }

    // None ends as a request that went well: bad data gives the format
    // message, a redirect loop the request's error.
    void aBrokenReplyEndsInAnError_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("redirectTo");
        QTest::addColumn<bool>("incremental");
        QTest::addColumn<bool>("formatMessage");
        const QByteArray half = kStations.left(kStations.size() / 2);
        const QByteArray deep = QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
        for (bool incremental : {false, true}) {
            const char* way = incremental ? " as it arrives" : " at the end";
            QTest::addRow("cut in half%s", way) << half << QByteArray() << incremental << true;
            QTest::addRow("nested 100000 deep%s", way) << deep << QByteArray() << incremental << true;
            QTest::addRow("redirect loop%s", way) << QByteArray() << QByteArray("/list") << incremental << false;
        }
    }
    void aBrokenReplyEndsInAnError()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, redirectTo);
        QFETCH(bool, incremental);
        QFETCH(bool, formatMessage);
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute route = HttpRoute::text(body, "text/xml");
        route.redirectTo = redirectTo;
        server.route("/list", route);
        TestRadioAPI api;
        api.setIncrementalParsing(incremental);
        const int id = api.searchByUrl(server.url("/list").toString());
        QVERIFY(TestSupport::waitFor([&] { return api.events.last().startsWith("finished "); }, 20000));
        QVERIFY2(!api.events.contains(QStringLiteral("finished %1 ok").arg(id)), qPrintable(api.events.join(", ")));
        QVERIFY(api.stations.size() < 2);
        if (formatMessage) {
            QCOMPARE(api.errors.size(), 1);
            QVERIFY(api.errors.first().startsWith("The data returned from the server was not in the correct format."));
        } else {
            QVERIFY(api.errors.isEmpty());
            QCOMPARE(api.events.last(), QStringLiteral("finished %1 error").arg(id));
        }
    }

    void encodedUrlsAreNotEncodedAgain_data()
    {
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("encoded") << "/list?q=a%20b%2Bc" << QByteArray("/list?q=a%20b%2Bc");
        QTest::newRow("blank") << "/list?q=a b" << QByteArray("/list?q=a%20b");
    }
    void encodedUrlsAreNotEncodedAgain()
    {
        QFETCH(QString, pathAndQuery);
        QFETCH(QByteArray, target);
        LocalHttpServer server;
        QVERIFY(server.start());
        TestRadioAPI api;
        QVERIFY(api.get(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(pathAndQuery), 6));
        QVERIFY(server.waitForRequests(1));
        QCOMPARE(server.lastRequest().target, target);
    }

    void theSameUrlAgainEndsTheEarlierRequestFirst()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute slow = stationsRoute(4);
        slow.pieceDelayMs = 20;
        server.route("/slow", slow);
        TestRadioAPI api;
        api.setIncrementalParsing(true);
        const QString url = server.url("/slow").toString();
        const int first = api.searchByUrl(url);
        const int second = api.searchByUrl(url);
        QCOMPARE(second, first);
        const QString started = QStringLiteral("started %1").arg(first);
        const QString finished = QStringLiteral("finished %1 ok").arg(first);
        QCOMPARE(api.events, QStringList({started, finished, started}));
        QVERIFY(TestSupport::waitFor([&] { return api.events.count(finished) == 2; }, 20000));
        QCOMPARE(api.stations.size(), 3); // the stopped one parsed nothing
    }

    // As a client that asks again when a list arrives (or fails).
    void aRequestAskedAgainAtItsEndIsReportedEndedOnce_data()
    {
        QTest::addColumn<bool>("networkManager");
        QTest::newRow("network path") << true;
        QTest::newRow("old path") << false;
    }
    void aRequestAskedAgainAtItsEndIsReportedEndedOnce()
    {
        QFETCH(bool, networkManager);
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/list", stationsRoute());
        BaseRadioAPI::setUseNetworkManager(networkManager);
        TestRadioAPI api;
        const QString url = server.url("/list").toString();
        int first = 0;
        int second = 0;
        bool askedAgain = false;
        connect(&api, &BaseRadioAPI::signal_requestFinished, this, [&](int id) {
            if (id == first && !std::exchange(askedAgain, true))
                second = api.searchByUrl(url);
        });
        first = api.searchByUrl(url);
        QVERIFY(TestSupport::waitFor([&] { return second != 0 && api.findRequest(second)->isFinished(); }, 20000));
        const QRegularExpression ownEvents(QStringLiteral("^(started|finished) (%1|%2)( |$)").arg(first).arg(second));
        QCOMPARE(api.events.filter(ownEvents),
                 QStringList({QStringLiteral("started %1").arg(first), QStringLiteral("finished %1 ok").arg(first),
                              QStringLiteral("started %1").arg(second), QStringLiteral("finished %1 ok").arg(second)}));
    }

    void aStoppedRequestEndsWithItsIdThenWithZero()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute never = stationsRoute();
        never.silentRequests = -1;
        server.route("/never", never);
        TestRadioAPI api;
        const int id = api.searchByUrl(server.url("/never").toString());
        QVERIFY(server.waitForRequests(1));
        api.stopRequestById(id);
        QCOMPARE(api.events.last(), QStringLiteral("finished %1 ok").arg(id));
        QVERIFY(api.waitFor("finished 0 error"));
        QVERIFY(api.stations.isEmpty());
    }

    void progressIsReportedOnlyForAKnownSize()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/sized", stationsRoute());
        HttpRoute chunked = stationsRoute();
        chunked.chunked = true;
        server.route("/chunked", chunked);
        TestRadioAPI api;
        const int sized = api.searchByUrl(server.url("/sized").toString());
        QVERIFY(api.waitForFinish(sized));
        QCOMPARE(api.progress.last(), QStringLiteral("%1/%1 100%").arg(kStations.size()));

        api.progress.clear();
        const int unknown = api.searchByUrl(server.url("/chunked").toString());
        QVERIFY(api.waitForFinish(unknown));
        QCOMPARE(api.stations.size(), 6);
        for (const QString& step : qAsConst(api.progress))
            QVERIFY2(!step.contains("/-"), qPrintable(step)); // never "of -1"
    }

    void httpsTrustsTheExtraAuthoritiesAndNothingElse()
    {
        LocalHttpServer server;
        QVERIFY(server.start(true));
        server.route("/list", stationsRoute());
        TestRadioAPI api;
        const int refused = api.searchByUrl(server.url("/list?1").toString());
        QVERIFY(api.waitForFinish(refused));
        QCOMPARE(api.events.last(), QStringLiteral("finished %1 error").arg(refused));
        QVERIFY(api.stations.isEmpty());

        QT_EXT::QHttpExt::setCaCertificates({TlsFixture::caCertificate()});
        const int trusted = api.searchByUrl(server.url("/list?2").toString());
        QVERIFY(api.waitForFinish(trusted));
        QCOMPARE(runOf(api.events, trusted), kStationEvents);
    }

    void anInvalidUrlIsReportedWithoutRequest()
    {
        TestRadioAPI api;
        QVERIFY(!api.get("http://[bad/", 6));
        QCOMPARE(api.errors, QStringList({"Invalid URL specified"}));
        QCOMPARE(api.errorRequests.first(), nullptr);
        QCOMPARE(api.searchByUrl(QString()), 0);
        QVERIFY(!api.isBusy());
    }

    // Old path

    void theServiceDomainGetsItsQueryAsAFormBody_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty values left out") << "a=1&b=&c=3" << QByteArray("a=1&c=3");
        QTest::newRow("UTF-8 encoded") << "name=Grüße 日本&x=a+b"
                                       << QByteArray("name=Gr%C3%BC%C3%9Fe%20%E6%97%A5%E6%9C%AC&x=a+b");
        QTest::newRow("already encoded") << "q=a%20b&r=" << QByteArray("q=a%20b&r=");
    }
    void theServiceDomainGetsItsQueryAsAFormBody()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        LocalHttpServer server;
        QVERIFY(server.start());
        BaseRadioAPI::setUseNetworkManager(false);
        BaseRadioAPI::setServiceDomain("127.0.0.1");
        TestRadioAPI api;
        const int id = api.searchByUrl(QStringLiteral("http://127.0.0.1:%1/api/list.php?%2").arg(server.port()).arg(query));
        QVERIFY(id != 0);
        QVERIFY(server.waitForRequests(1));
        const QByteArray expected = "GET /api/list.php HTTP/1.1\r\n"
                                    "Host: 127.0.0.1\r\n"
                                    "Accept: */*\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\n"
                                    "User-Agent: "
            + kAgent + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        QCOMPARE(server.lastRequest().raw, expected);
        QVERIFY(api.waitForFinish(id));
    }

    void otherUrlsAreSentAsTheirEncodedText_data()
    {
        QTest::addColumn<QString>("url");    // {port}: the server's
        QTest::addColumn<QString>("target");
        QTest::newRow("query") << "http://127.0.0.1:{port}/my list/x.php?q=rock pop&n=1"
                               << "http://127.0.0.1:{port}/my%20list/x.php?q=rock%20pop&n=1";
        QTest::newRow("path only") << "http://127.0.0.1:{port}/a b/list" << "/a%20b/list";
        QTest::newRow("no path") << "http://127.0.0.1:{port}" << "/";
        QTest::newRow("already encoded") << "http://127.0.0.1:{port}/x?q=a%20b" << "http://127.0.0.1:{port}/x?q=a%20b";
        QTest::newRow("credentials left out") << "http://anna:secret@127.0.0.1:{port}/x?q=a b"
                                              << "http://127.0.0.1:{port}/x?q=a%20b";
        QTest::newRow("encoded credentials left out") << "http://anna:s%40cret@127.0.0.1:{port}/x?q=a%20b"
                                                      << "http://127.0.0.1:{port}/x?q=a%20b";
    }
    void otherUrlsAreSentAsTheirEncodedText()
    {
        QFETCH(QString, url);
        QFETCH(QString, target);
        LocalHttpServer server;
        QVERIFY(server.start());
        BaseRadioAPI::setUseNetworkManager(false);
        BaseRadioAPI::setServiceDomain("directory.example");
        TestRadioAPI api;
        const QString port = QString::number(server.port());
        QVERIFY(api.searchByUrl(url.replace("{port}", port)));
        QVERIFY(server.waitForRequests(1));
        const QByteArray expected = "GET " + target.replace("{port}", port).toLatin1() + " HTTP/1.1\r\nUser-Agent: "
            + kAgent + "\r\nHost: 127.0.0.1:" + port.toLatin1() + "\r\n\r\n";
        QCOMPARE(server.lastRequest().raw, expected);
    }

    void oldPathReportsItsCommandsAndParsesAsDataArrives()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/list", stationsRoute(5));
        BaseRadioAPI::setUseNetworkManager(false);
        TestRadioAPI api;
        const int id = api.searchByUrl(server.url("/list").toString());
        QVERIFY(id != 0);
        QVERIFY(api.events.isEmpty()); // QHttp starts from the event loop
        QVERIFY(api.waitForFinish(id));
        QCOMPARE(api.events.size(), 6);
        QVERIFY(api.events.first().startsWith("started ")); // the host command
        QVERIFY(api.events.first() != QStringLiteral("started %1").arg(id));
        QCOMPARE(runOf(api.events, id), kStationEvents);
        QVERIFY(api.progress.contains(QStringLiteral("%1/%1 100%").arg(kStations.size())));
    }

    void oldPathParsesTheBodyOfARedirection()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute moved = stationsRoute();
        moved.status = 302;
        addHeader(moved.headers, "Location", "/elsewhere");
        server.route("/moved", moved);
        BaseRadioAPI::setUseNetworkManager(false);
        TestRadioAPI api;
        const int id = api.searchByUrl(server.url("/moved").toString());
        QVERIFY(api.waitForFinish(id));
        QCOMPARE(runOf(api.events, id), kStationEvents);
        QCOMPARE(server.requestCount(), 1);
    }

    void oldPathReportsAnErrorStatusAndEndsTwice_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("with body") << QByteArray("<p>missing</p>") << 0;
        QTest::newRow("body in pieces") << QByteArray("<p>missing</p>") << 4;
        QTest::newRow("empty body") << QByteArray() << 0;
    }
    void oldPathReportsAnErrorStatusAndEndsTwice()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, pieceSize);
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute missing = HttpRoute::text(body);
        missing.status = 404;
        missing.pieceSize = pieceSize;
        missing.pieceDelayMs = pieceSize > 0 ? 10 : 0;
        server.route("/missing", missing);
        BaseRadioAPI::setUseNetworkManager(false);
        TestRadioAPI api;
        const int id = api.searchByUrl(server.url("/missing").toString());
        QVERIFY(TestSupport::waitFor([&] { return api.findRequest(id)->isFinished(); }, 20000));
        QCOMPARE(api.events.count(QStringLiteral("finished %1 ok").arg(id)), 2);
        QCOMPARE(api.errors, QStringList({"Error returned<br>Reason: <b>Not Found</b>"}));
        QCOMPARE(runOf(api.events, id), QStringList({"error"}));
        QVERIFY(api.findRequest(id)->isFinished());
    }

    void oldPathUsesHttpsOnTheUrlsPort()
    {
        QT_EXT::QHttpExt::setCaCertificates({TlsFixture::caCertificate()});
        LocalHttpServer server;
        QVERIFY(server.start(true));
        server.route("/list", stationsRoute());
        BaseRadioAPI::setUseNetworkManager(false);
        TestRadioAPI api;
        const int id = api.searchByUrl(server.url("/list").toString());
        QVERIFY(api.waitForFinish(id));
        QCOMPARE(runOf(api.events, id), kStationEvents);

        QT_EXT::QHttpExt::setCaCertificates({});
        const int refused = api.searchByUrl(server.url("/list").toString());
        QVERIFY(api.waitForFinish(refused));
        QCOMPARE(api.events.last(), QStringLiteral("finished %1 error").arg(refused));
    }

    void oldPathSendsTheUrlsCredentialsWhenAsked()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute guarded = stationsRoute();
        guarded.basicAuth = "anna:secret";
        server.route("/guarded", guarded);
        BaseRadioAPI::setUseNetworkManager(false);
        TestRadioAPI api;
        QUrl url = server.url("/guarded");
        url.setUserInfo("anna:secret");
        const int id = api.searchByUrl(url.toString());
        QVERIFY(api.waitForFinish(id));
        QCOMPARE(runOf(api.events, id), kStationEvents);
        QCOMPARE(server.requestCount(), 2);
        QVERIFY(!server.requests().first().hasHeader("Authorization"));
        QCOMPARE(server.lastRequest().header("Authorization"), "Basic " + QByteArray("anna:secret").toBase64());
        QCOMPARE(api.events.mid(0, 2).filter("started ").size(), 2); // host and user commands
    }
};

VELMORA_TEST_MAIN(TestBaseRadioApiTransport)
#include "test_baseradioapitransport.moc"
