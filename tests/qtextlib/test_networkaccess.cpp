/*
 * Sends requests through the shared NetworkAccess object to a local HTTP server and checks both
 * sides: the signals a caller receives, and the requests the server counted. A test sets a route,
 * starts a request, attaches an Outcome to the returned watcher and waits for "finished".
 * Comparing the whole event list shows missing, repeated and misplaced signals alike. The server
 * is shared by all tests and its request list is cleared before each.
 */
#include "qtextlib/networkaccess.h"
#include "qtextlib/networkreply.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

using QT_EXT::NetworkAccess;
using QT_EXT::NetworkReply;
using namespace TestSupport;

namespace {

// What the receivers of one watcher saw, in order.
struct Outcome : QObject
{
    // Must be attached right after the request is started; the signals arrive later, from the
    // event loop.
    explicit Outcome(NetworkReply* watcher)
    {
        connect(watcher, &NetworkReply::data, this, [this](const QByteArray& bytes) {
            events.append("data");
            // Replaces instead of appending, so body holds the latest data signal, and a reply
            // handed over in pieces would not match.
            body = bytes;
        });
        connect(watcher, &NetworkReply::error, this, [this](QNetworkReply*) { events.append("error"); });
        connect(watcher, qOverload<QNetworkReply*>(&NetworkReply::finished), this,
                [this](QNetworkReply*) { events.append("finished"); });
    }

    bool waitFinished(int timeoutMs) { return TestSupport::waitFor([&] { return events.contains("finished"); }, timeoutMs); }

    QStringList events;
    QByteArray body;
};

} // namespace

class TestNetworkAccess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    // Clears the recorded requests but no routes, which is why the tests use paths of their own.
    void init() { m_server.clearRequests(); }

    // The query of a web service's address may hold its key.
    void aFailedRequestsLogLineLeavesTheQueryOut()
    {
        m_server.route("/missing", HttpRoute::withStatus(404));
        // Has to exist before the request starts, or the line could be missed.
        LogCapture log;
        Outcome outcome(NetworkAccess::instance()->get(withSecrets(m_server.url("/missing"))));
        QVERIFY(outcome.waitFinished(10000));
        const QStringList lines = log.linesStartingWith("Network error:");
        // Also makes the first() calls below valid. The line must still name the path, so the
        // failed request can be recognised.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("/missing"), qPrintable(lines.first()));
        QVERIFY2(!lines.first().contains("secret"), qPrintable(lines.first()));
    }

    void quickAnswerGivesOneDataAndOneFinished()
    {
        m_server.route("/suggest", HttpRoute::text("radio, rock"));
        Outcome outcome(NetworkAccess::instance()->get(m_server.url("/suggest?q=r")));
        QVERIFY(outcome.waitFinished(10000));
        // Keeps the event loop running after "finished", so a late second signal would still land
        // in the event list.
        QTest::qWait(100);
        QCOMPARE(outcome.events, QStringList({"data", "finished"}));
        QCOMPARE(outcome.body, QByteArray("radio, rock"));
        QCOMPARE(m_server.requestCount(), 1);
        const HttpRequest request = m_server.lastRequest();
        // These headers come from NetworkAccess itself, as the caller passes nothing but an
        // address.
        QCOMPARE(request.header("User-Agent"),
                 QByteArray("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_7_2) AppleWebKit/535.1 (KHTML, like Gecko) "
                            "Chrome/14.0.835.202 Safari/535.1"));
        QCOMPARE(request.header("Accept-Charset"), QByteArray("ISO-8859-1,utf-8;q=0.7,*;q=0.7"));
        QCOMPARE(request.header("Accept"),
                 QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        QCOMPARE(request.header("Accept-Language"), QByteArray("en-us,en;q=0.5"));
        // Lowered because the case of this value carries no meaning.
        QCOMPARE(request.header("Connection").toLower(), QByteArray("keep-alive"));
    }

    void silentServerIsAskedAgainAndOneResultArrives()
    {
        HttpRoute route = HttpRoute::text("second try");
        // The server leaves the first request unanswered and serves the second, hence two requests
        // below. The abandoned attempt must not show up as an error or an extra data signal.
        route.silentRequests = 1;
        m_server.route("/silent-once", route);
        Outcome outcome(NetworkAccess::instance()->get(m_server.url("/silent-once")));
        QVERIFY(outcome.waitFinished(30000));
        QTest::qWait(100);
        QCOMPARE(outcome.events, QStringList({"data", "finished"}));
        QCOMPARE(outcome.body, QByteArray("second try"));
        QCOMPARE(m_server.requestCount(), 2);
    }

    void firstDataInTimeMeansNoRestartHoweverSlowTheRest()
    {
        HttpRoute route = HttpRoute::text("aaabbbccc");
        // Nine bytes in pieces of three make three writes, at about 3, 6 and 9 s. A time limit on
        // the whole reply would cause a second request; the limit covers the wait for the first
        // bytes.
        route.pieceSize = 3;
        route.pieceDelayMs = 3000; // first bytes after 3 s, the last after 9 s
        m_server.route("/slow", route);
        Outcome outcome(NetworkAccess::instance()->get(m_server.url("/slow")));
        QVERIFY(outcome.waitFinished(30000));
        QCOMPARE(outcome.events, QStringList({"data", "finished"}));
        QCOMPARE(outcome.body, QByteArray("aaabbbccc"));
        QCOMPARE(m_server.requestCount(), 1);
    }

    void serverThatNeverAnswersIsGivenUpAfterTwoResends()
    {
        HttpRoute route;
        // A negative count keeps the server silent for good.
        route.silentRequests = -1;
        m_server.route("/never", route);
        Outcome outcome(NetworkAccess::instance()->get(m_server.url("/never")));
        QVERIFY(outcome.waitFinished(40000));
        QTest::qWait(100);
        // A failure still ends with data, here empty, and finished, so a receiver that waits for
        // either is not left hanging.
        QCOMPARE(outcome.events, QStringList({"error", "data", "finished"}));
        QVERIFY(outcome.body.isEmpty());
        // The first request plus two resends.
        QCOMPARE(m_server.requestCount(), 3);
    }

    void redirectionsAreFollowedAndOnlyTheFinalBodyArrives_data()
    {
        QTest::addColumn<QByteArray>("location");
        // The server's address can be used here because initTestCase() has started it before any
        // data function runs.
        QTest::newRow("absolute") << m_server.url("/final").toEncoded();
        QTest::newRow("relative") << QByteArray("/final");
    }

    void redirectionsAreFollowedAndOnlyTheFinalBodyArrives()
    {
        QFETCH(QByteArray, location);
        HttpRoute moved = HttpRoute::text("moved");
        moved.redirectTo = location;
        m_server.route("/moved", moved);
        m_server.route("/final", HttpRoute::text("final body"));
        Outcome outcome(NetworkAccess::instance()->get(m_server.url("/moved")));
        QVERIFY(outcome.waitFinished(10000));
        QTest::qWait(100);
        QCOMPARE(outcome.events, QStringList({"data", "finished"}));
        QCOMPARE(outcome.body, QByteArray("final body"));
        // One request for /moved and one for /final; the "moved" body of the first must not reach
        // the caller.
        QCOMPARE(m_server.requestCount(), 2);
    }

    void redirectionLoopEndsWithAnError()
    {
        HttpRoute loop;
        loop.redirectTo = m_server.url("/loop").toEncoded();
        m_server.route("/loop", loop);
        Outcome outcome(NetworkAccess::instance()->get(m_server.url("/loop")));
        QVERIFY(outcome.waitFinished(10000));
        QCOMPARE(outcome.events, QStringList({"error", "data", "finished"}));
        // The first request plus ten followed redirections; the next one is refused with an error.
        QCOMPARE(m_server.requestCount(), 11);
    }

    void onlyGetAndHeadAreSent()
    {
        m_server.route("/head", HttpRoute::text("head body"));
        // An operation that is not supported gives null instead of a watcher, so callers of
        // request() must check the result before connecting to it.
        QCOMPARE(NetworkAccess::instance()->request(QNetworkAccessManager::PostOperation, m_server.url("/head")),
                 nullptr);
        Outcome outcome(NetworkAccess::instance()->head(m_server.url("/head")));
        QVERIFY(outcome.waitFinished(10000));
        QCOMPARE(m_server.lastRequest().method, QByteArray("HEAD"));
        // The route has a body, but a HEAD reply carries none, and the request still finishes.
        QVERIFY(outcome.body.isEmpty());
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestNetworkAccess)
#include "test_networkaccess.moc"
