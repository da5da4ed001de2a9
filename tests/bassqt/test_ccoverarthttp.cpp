/*
 * Runs the cover art downloader against a local HTTP server and checks both ends: the requests the
 * server received and the results the downloader reported. get() returns an id at once, the
 * transfer goes on in the background, and sig_Finished later delivers the record under that id.
 * FinishLog copies these records, so a test starts its downloads, waits for a number of reports
 * and then looks them up by id. Routes are set on the server before the get() that asks for them.
 * Redirections, size limits, time-outs, aborting and destruction in mid-transfer are covered too.
 */
#include "bassqt/ccoverarthttp.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/qhttpext.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"
#include "tests/support/waitfor.h"


using BASS::CCoverArtHttp;
using namespace TestSupport;

namespace {

// What one downloader reported, in order.
struct Finished
{
    int id = 0;
    bool error = false;
    int redirectCount = 0;
    QByteArray data;
    QString text;
};

// Has to be created before get() is called, so that no report is missed.
class FinishLog : public QObject
{
public:
    explicit FinishLog(CCoverArtHttp* http)
    {
        // The fields are copied because the record belongs to the downloader and may be removed
        // later. With this object as context, the connection ends when either side is destroyed.
        connect(http, &CCoverArtHttp::sig_Finished, this, [this](const CCoverArtHttp::httpInfo* record) {
            finished.append({record->id, record->error, record->redirectCount, record->data, record->text});
        });
    }

    bool waitFor(int count, int timeoutMs = 20000)
    {
        // The qualified name is needed: inside the class, waitFor alone would find this member and
        // not the helper. The count is a lower bound, so tests that allow one report check the
        // size as well.
        return TestSupport::waitFor([&] { return finished.size() >= count; }, timeoutMs);
    }

    // An id that has not finished gives a default record with id 0, no error and empty data, so
    // wait for the report before asking for it.
    Finished of(int id) const
    {
        for (const Finished& f : finished) {
            if (f.id == id)
                return f;
        }
        return {};
    }

    QList<Finished> finished;
};

HttpRoute redirect(int status, const QByteArray& target)
{
    HttpRoute route;
    route.status = status;
    route.redirectTo = target;
    return route;
}

// Keeps the order in which the headers were received, since the order is part of what is compared.
QList<QByteArray> headerNames(const HttpRequest& request)
{
    QList<QByteArray> names;
    for (const auto& header : request.headers)
        names.append(header.first);
    return names;
}

// A body of 4 KB in 64 byte pieces, 50 ms apart: still arriving for
// seconds.
HttpRoute slowCoverRoute()
{
    // 4096 bytes in pieces of 64 make 64 pieces, which at 50 ms each take about 3.2 seconds. That
    // leaves time to abort or destroy the downloader while the body is arriving.
    HttpRoute slow = HttpRoute::text(QByteArray(4096, 'x'));
    slow.pieceSize = 64;
    slow.pieceDelayMs = 50;
    return slow;
}

} // namespace

class TestCCoverArtHttp : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. If it fails, QtTest skips them all.
    void initTestCase()
    {
        QVERIFY(TlsFixture::ensure());
    }

    // Runs after each test and each data row, also after a failed one. The certificate list is
    // static, so what the TLS test sets would otherwise stay in force for later tests.
    void cleanup()
    {
        QT_EXT::QHttpExt::setCaCertificates({});
    }

    void aRequestCarriesTheBrowserHeadersInOrder()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/img/a.jpg", HttpRoute::text("picture bytes"));
        // Declared before the downloader that is given its address, so it is destroyed after it.
        QObject owner;
        CCoverArtHttp http(&owner);
        FinishLog log(&http);
        const int id = http.get(server.url("/img/a.jpg?size=big").toString(), true);
        QVERIFY(id != 0);
        QVERIFY(log.waitFor(1));

        const HttpRequest sent = server.lastRequest();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.target, QByteArray("/img/a.jpg?size=big"));
        QCOMPARE(sent.version, QByteArray("HTTP/1.1"));
        // The whole list is compared, so an additional header or a changed order fails the test.
        QCOMPARE(headerNames(sent), QList<QByteArray>({"Host", "User-Agent", "Accept-Charset", "Accept"}));
        QCOMPARE(sent.header("Host"), QByteArray("127.0.0.1"));
        QCOMPARE(sent.header("User-Agent"),
                 QByteArray("Mozilla/5.0 (Windows; U; Windows NT 6.0; en-US; rv:1.9.2.3) Gecko/20100401 Firefox/3.6.3"));
        QCOMPARE(sent.header("Accept-Charset"), QByteArray("ISO-8859-1,utf-8;q=0.7,*;q=0.7"));
        QCOMPARE(sent.header("Accept"), QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));

        QCOMPARE(log.finished.size(), 1);
        const Finished reply = log.of(id);
        QVERIFY(!reply.error);
        QCOMPARE(reply.data, QByteArray("picture bytes"));
        QCOMPARE(reply.text, QString("picture bytes"));
        // The record stays available after the report until removeById() is called with its id.
        QVERIFY(http.findById(id));
        http.removeById(id);
        QVERIFY(!http.findById(id));
    }

    void theTargetIsThePathAndTheQueryAsWritten_data()
    {
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("path and query") << "/a/b.png?x=1&y=2" << true << QByteArray("/a/b.png?x=1&y=2");
        // With a second question mark the whole query is dropped, not just the part after that
        // mark.
        QTest::newRow("two question marks lose the query") << "/p?x=1?y=2" << true << QByteArray("/p");
        // Decoding the path would turn %2F into one more slash and so address something else.
        QTest::newRow("encoded path stays encoded") << "/music/ac%2Fdc/+wiki" << false << QByteArray("/music/ac%2Fdc/+wiki");
        // The percent sign overrides the readable flag. Encoding the text once more would send
        // %2520 in place of %20.
        QTest::newRow("a percent makes a readable url encoded") << "/a%20b.png" << true << QByteArray("/a%20b.png");
        QTest::newRow("blank in a readable path") << "/my cover.png" << true << QByteArray("/my%20cover.png");
        QTest::newRow("blank in the query") << "/i.png?q=a b" << true << QByteArray("/i.png?q=a%20b");
        QTest::newRow("no path") << "" << true << QByteArray("/");
    }

    void theTargetIsThePathAndTheQueryAsWritten()
    {
        QFETCH(QString, pathAndQuery);
        QFETCH(bool, readable);
        QFETCH(QByteArray, target);
        LocalHttpServer server;
        QVERIFY(server.start());
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        // The row's text is appended to the plain base string, not passed through server.url(), so
        // get() receives it exactly as written.
        const QString base = server.url(QString()).toString();
        QVERIFY(http.get(base + pathAndQuery, readable) != 0);
        QVERIFY(log.waitFor(1));
        // Just the request matters here. No route is set up for these paths, and the reply is not
        // looked at.
        QCOMPARE(server.requests().first().target, target);
    }

    void httpsAddressesGoOverTls()
    {
        LocalHttpServer server;
        QVERIFY(server.start(true));
        // Must come before get(), because the server's certificate is vouched for by the fixture's
        // own authority. cleanup() takes it out again.
        QT_EXT::QHttpExt::setCaCertificates({TlsFixture::caCertificate()});
        server.route("/secure.png", HttpRoute::text("tls body"));
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        const int id = http.get(server.url("/secure.png").toString(), true);
        QVERIFY(log.waitFor(1));
        QVERIFY(!log.of(id).error);
        QCOMPARE(log.of(id).data, QByteArray("tls body"));
    }

    void anEmptyAddressStartsNothing()
    {
        CCoverArtHttp http(nullptr);
        // Zero is the id for "nothing started", which is why other tests check that get() returns
        // something else.
        QCOMPARE(http.get(QString(), true), 0);
    }

    void aMovedReplyIsFollowedUnderTheFirstId_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("location");
        // A placeholder: the server's address is not known until the test has started it, and the
        // full URL is put in there.
        QTest::newRow("301 absolute") << 301 << QByteArray("ABSOLUTE");
        QTest::newRow("303 relative") << 303 << QByteArray("/final.png");
        // Without a leading slash the name is resolved against the first address, so /first.png
        // leads to /final.png.
        QTest::newRow("307 relative") << 307 << QByteArray("final.png");
    }

    void aMovedReplyIsFollowedUnderTheFirstId()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, location);
        LocalHttpServer server;
        QVERIFY(server.start());
        if (location == "ABSOLUTE")
            location = server.url("/final.png").toEncoded();
        server.route("/first.png", redirect(status, location));
        server.route("/final.png", HttpRoute::text("final body"));
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        const int id = http.get(server.url("/first.png").toString(), true);
        QVERIFY(log.waitFor(1));
        // Gives a second report time to turn up. Without the wait, one that came for the
        // redirection itself could be missed.
        QTest::qWait(300);
        QCOMPARE(log.finished.size(), 1);
        const Finished reply = log.of(id);
        QCOMPARE(reply.data, QByteArray("final body"));
        QCOMPARE(reply.redirectCount, 1);
        QCOMPARE(server.requests().last().target, QByteArray("/final.png"));
        // The record kept under the first id now carries the address that finally answered.
        QCOMPARE(http.findById(id)->url, server.url("/final.png").toString());
    }

    void aFoundReplyWithABodyIsReportedAsItIs()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute found = redirect(302, "/elsewhere.png");
        // A 302 reply that brings its own body is passed on as the result. The single request
        // counted below shows that its target was not fetched.
        found.body = "moved, see elsewhere";
        server.route("/found.png", found);
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        const int id = http.get(server.url("/found.png").toString(), true);
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.of(id).text, QString("moved, see elsewhere"));
        QCOMPARE(server.requestCount(), 1);
    }

    void anEmptyBodyWithoutLocationIsReportedEmpty()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        // An empty body alone must not be taken for a redirection, as there is no target to
        // follow.
        server.route("/empty.png", HttpRoute::text(""));
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        const int id = http.get(server.url("/empty.png").toString(), true);
        QVERIFY(log.waitFor(1));
        QVERIFY(!log.of(id).error);
        QVERIFY(log.of(id).data.isEmpty());
        QCOMPARE(log.of(id).redirectCount, 0);
        QCOMPARE(server.requestCount(), 1);
    }

    void aChainOfSixRedirectionsStopsAfterFive()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        // Sets up /r0 to /r5, each pointing to the next number, so that /r5 leads to /r6.
        for (int i = 0; i < 6; ++i)
            server.route("/r" + QByteArray::number(i), redirect(301, "/r" + QByteArray::number(i + 1)));
        server.route("/r6", HttpRoute::text("never reached"));
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        const int id = http.get(server.url("/r0").toString(), true);
        QVERIFY(log.waitFor(1));
        QTest::qWait(300);
        QCOMPARE(log.finished.size(), 1);
        QCOMPARE(log.of(id).redirectCount, CCoverArtHttp::kMaxRedirects);
        QVERIFY(log.of(id).data.isEmpty());
        // The first request for /r0 and five followed redirections, /r1 to /r5, make six. The
        // redirection from /r5 to /r6 is not followed, and the download is reported with an empty
        // body.
        QCOMPARE(server.requestCount(), 6);
        QCOMPARE(server.lastRequest().target, QByteArray("/r5"));
    }

    void overlappingRedirectionsKeepTheirOwnTargets()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/a", redirect(301, "/a-final"));
        server.route("/b", redirect(301, "/b-final"));
        server.route("/a-final", HttpRoute::text("body of a"));
        server.route("/b-final", HttpRoute::text("body of b"));
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        const int a = http.get(server.url("/a").toString(), true);
        // Started before the first one can have been reported, so two redirections are pending on
        // one downloader. A target shared between them would give one id the other's body.
        const int b = http.get(server.url("/b").toString(), true);
        QVERIFY(log.waitFor(2));
        QCOMPARE(log.of(a).data, QByteArray("body of a"));
        QCOMPARE(log.of(b).data, QByteArray("body of b"));
    }

    void downloadsStartedTogetherHaveDistinctIdsAndBodies()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/one.png", HttpRoute::text("first"));
        server.route("/two.png", HttpRoute::text("second"));
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        const int one = http.get(server.url("/one.png").toString(), true);
        const int two = http.get(server.url("/two.png").toString(), true);
        QVERIFY(one != 0 && two != 0);
        QVERIFY(one != two);
        QVERIFY(log.waitFor(2));
        QCOMPARE(log.of(one).data, QByteArray("first"));
        QCOMPARE(log.of(two).data, QByteArray("second"));
    }

    void aFailedTransferIsReportedWithTheError()
    {
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        // Nothing listens on this port, so the connection itself fails and no HTTP reply exists.
        const int id = http.get(QStringLiteral("http://127.0.0.1:%1/x.png").arg(closedLoopbackPort()), true);
        QVERIFY(log.waitFor(1));
        QVERIFY(log.of(id).error);
        QVERIFY(log.of(id).data.isEmpty());
        QVERIFY(!http.errorString().isEmpty());
    }

    void anOversizedReplyFailsAndTheQueueGoesOn()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute big = HttpRoute::text(QByteArray(64 * 1024, 'x'));
        big.pieceSize = 4096;
        server.route("/big.png", big);
        server.route("/small.png", HttpRoute::text("small"));
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        // The third argument limits the body to 16 KB, which is 16384 bytes or four of the
        // server's pieces, while the route sends sixteen. What had arrived by then is not handed
        // out.
        const int large = http.get(server.url("/big.png").toString(), true, 16 * 1024);
        // Waits behind the large one and has to be served normally after that one fails.
        const int small = http.get(server.url("/small.png").toString(), true, 16 * 1024);
        QVERIFY(log.waitFor(2));
        QVERIFY(log.of(large).error);
        QVERIFY(log.of(large).data.isEmpty());
        QVERIFY(!log.of(small).error);
        QCOMPARE(log.of(small).data, QByteArray("small"));
    }

    void aSilentServerNoLongerHoldsTheRequestsBehindIt()
    {
        const int silence = QT_EXT::QHttp::silenceTimeout();
        // The time-out is static and applies to other transfers too, so the old value is read
        // first and put back at the first report. The short value lets the stuck request fail
        // after 200 ms.
        QT_EXT::QHttp::setSilenceTimeout(200);
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute silent;
        silent.silentRequests = -1;
        server.route("/silent.png", silent);
        server.route("/next.png", HttpRoute::text("next"));
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        // The next request gets the usual time-out, however slow the machine.
        connect(&http, &CCoverArtHttp::sig_Finished, this, [silence] { QT_EXT::QHttp::setSilenceTimeout(silence); });
        const int stuck = http.get(server.url("/silent.png").toString(), true);
        const int next = http.get(server.url("/next.png").toString(), true);
        QVERIFY(log.waitFor(2));
        QVERIFY(log.of(stuck).error);
        QVERIFY(!log.of(next).error);
        QCOMPARE(log.of(next).data, QByteArray("next"));
    }

    void aSignInQueryNeverReachesTheLog()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/login", HttpRoute::text("ok"));
        // Created before the downloader, so that it catches what is logged from the start.
        LogCapture capture;
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        QVERIFY(http.get(withSecrets(server.url("/login")).toString(), true));
        QVERIFY(log.waitFor(1));
        // Proves that the query really was sent. Otherwise the log could lack the secret merely
        // because it was never used.
        QVERIFY(server.lastRequest().target.startsWith("/login?pwd=secretDigest"));
        const QString logged = capture.text();
        // The address must still be logged, but cut off before the query. On failure the captured
        // log is printed.
        QVERIFY2(logged.contains("URL: \"" + server.url("/login").toString() + "\""), qPrintable(logged));
        QVERIFY2(!logged.contains("secret"), qPrintable(logged));
    }

    void abortReportsTheRunningRequestAndDropsTheQueuedOnes()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/slow.png", slowCoverRoute());
        server.route("/next.png", HttpRoute::text("next"));
        CCoverArtHttp http(nullptr);
        FinishLog log(&http);
        const int running = http.get(server.url("/slow.png").toString(), true);
        const int queued = http.get(server.url("/next.png").toString(), true);
        // Makes sure that the first transfer has reached the server, so abort() meets one running
        // and one queued request.
        QVERIFY(server.waitForRequests(1));
        http.abort();
        // Checked without returning to the event loop, so abort() has to report the running
        // request before it returns.
        QCOMPARE(log.finished.size(), 1);
        QVERIFY(log.of(running).error);
        QVERIFY(!http.findById(queued));
        // A late report for either request would show up in this time.
        QTest::qWait(300);
        QCOMPARE(log.finished.size(), 1);
    }

    // The transfers run on another thread: the downloader may go while one
    // runs, waits for its redirection or keeps its connection, and takes
    // its connection with it.
    void aDownloaderDestroyedMidRequestClosesItsConnection_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("waitForReply");
        QTest::newRow("body arriving") << QByteArray("/slow.png") << false;
        QTest::newRow("redirection waiting") << QByteArray("/moved.png") << false;
        // Here the reply is complete, and it is the idle connection that has to be closed.
        QTest::newRow("connection kept after the reply") << QByteArray("/final.png") << true;
    }

    void aDownloaderDestroyedMidRequestClosesItsConnection()
    {
        QFETCH(QByteArray, target);
        QFETCH(bool, waitForReply);
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/slow.png", slowCoverRoute());
        server.route("/moved.png", redirect(301, "/final.png"));
        server.route("/final.png", HttpRoute::text("final body"));
        // Created on the heap so that the test decides when it goes. The log outlives it and can
        // still be read.
        auto* http = new CCoverArtHttp(nullptr);
        FinishLog log(http);
        QVERIFY(http->get(server.url(QString::fromLatin1(target)).toString(), true));
        QVERIFY(server.waitForRequests(1));
        if (waitForReply)
            QVERIFY(log.waitFor(1));
        // Without this check, the later wait for zero could pass with no connection ever having
        // been open.
        QCOMPARE(server.openConnections(), 1);
        const int reported = log.finished.size();
        delete http;
        // The server notices the closing with a delay, so the count is polled for up to 10
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 10000);
        // Destroying the downloader must not send a report for the transfer it cuts off.
        QCOMPARE(log.finished.size(), reported);
    }
};

VELMORA_TEST_MAIN(TestCCoverArtHttp)
#include "test_ccoverarthttp.moc"
