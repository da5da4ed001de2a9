/*
 * Checks a scripted HTTP server from two sides: exchange() sends and reads raw bytes to show the
 * exact framing, while QNetworkAccessManager shows how a real client takes the same answers. Each
 * test starts its own server, adds its routes, sends requests and then compares replies or the
 * requests the server recorded. exchange() blocks the test thread without running its event loop,
 * whereas waitFor() runs the loop until a reply finishes. Raw requests use HTTP/1.0 or Connection:
 * close so that the server ends the connection and exchange() need not run into its timeout.
 */
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTcpSocket>

using namespace TestSupport;

namespace {

// Sends raw bytes and reads until the server closes or `until` appears.
QByteArray exchange(quint16 port, const QByteArray& request, const QByteArray& until = {}, int timeoutMs = 5000)
{
    // A failed connection gives an empty reply, as does a server that stays silent until the
    // timeout; otherwise all bytes read so far are returned, complete or not.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(request);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // A false wait may only mean 100 ms of silence, as between slow pieces of a body. Only
        // together with a closed connection does it end the loop.
        if (!socket.waitForReadyRead(100) && socket.state() != QAbstractSocket::ConnectedState)
            break;
        reply += socket.readAll();
        if (!until.isEmpty() && reply.contains(until))
            break;
    }
    // Bytes that arrived just before the close may still be in the socket's buffer when the loop
    // ends.
    return reply + socket.readAll();
}

// Returns the same reply even if the time runs out, so callers check its error or content. The
// manager that made the reply owns it, and so must outlive its use.
QNetworkReply* waitFor(QNetworkReply* reply, int timeoutMs = 10000)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished does not emit finished() again, and waiting for it would
    // use up the whole timeout.
    if (!reply->isFinished())
        finished.wait(timeoutMs);
    return reply;
}

} // namespace

class TestLocalHttpServer : public QObject
{
    Q_OBJECT
private slots:
    void scriptedRouteAnswersAndRecordsTheRawRequest()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/hello", HttpRoute::text("hi there", "text/html"));
        // Content-Length matches the four bytes of "body", and the whole request is kept in one
        // array so that it can be compared with what the server recorded, byte for byte.
        const QByteArray request = "POST /hello?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Test: yes\r\n"
                                   "Content-Length: 4\r\nConnection: close\r\n\r\nbody";
        const QByteArray reply = exchange(server.port(), request);
        QVERIFY(reply.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(reply.contains("Content-Type: text/html\r\n"));
        QVERIFY(reply.endsWith("\r\n\r\nhi there"));
        const HttpRequest seen = server.lastRequest();
        QCOMPARE(seen.raw, request);
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path(), QByteArray("/hello"));
        QCOMPARE(seen.query(), QByteArray("x=1"));
        // Asked for in lower case although it was sent as X-Test: header names do not depend on
        // case.
        QCOMPARE(seen.header("x-test"), QByteArray("yes"));
        QCOMPARE(seen.body, QByteArray("body"));
    }

    void fullTargetRouteWinsOverPathAndUnknownIs404()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/a", HttpRoute::text("path"));
        server.route("/a?b=1", HttpRoute::text("target"));
        QNetworkAccessManager nam;
        QCOMPARE(waitFor(nam.get(QNetworkRequest(server.url("/a?b=1"))))->readAll(), QByteArray("target"));
        // No route has this full target, so the one for the path alone answers.
        QCOMPARE(waitFor(nam.get(QNetworkRequest(server.url("/a?b=2"))))->readAll(), QByteArray("path"));
        QNetworkReply* missing = waitFor(nam.get(QNetworkRequest(server.url("/nothing"))));
        QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }

    void chunkedSlowBodyArrivesWhole()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute route = HttpRoute::text(QByteArray(1000, 'x'));
        // 1000 bytes in pieces of 100 make ten chunks, with a short delay to spread them over
        // several reads.
        route.chunked = true;
        route.pieceSize = 100;
        route.pieceDelayMs = 5;
        server.route("/slow", route);
        QNetworkAccessManager nam;
        QNetworkReply* reply = waitFor(nam.get(QNetworkRequest(server.url("/slow"))));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray(1000, 'x'));
        // The manager hides the chunking, so the same route is read again raw, up to the
        // zero-length chunk that ends the body.
        const QByteArray raw = exchange(server.port(), "GET /slow HTTP/1.1\r\nConnection: close\r\n\r\n", "0\r\n\r\n");
        QVERIFY(raw.contains("Transfer-Encoding: chunked"));
        // Chunk sizes are hexadecimal: 100 bytes are announced as 64.
        QVERIFY(raw.contains("\r\n64\r\n" + QByteArray(100, 'x') + "\r\n"));
    }

    void redirectIsFollowedByTheClient()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute redirect;
        redirect.redirectTo = server.url("/target").toEncoded();
        server.route("/from", redirect);
        server.route("/target", HttpRoute::text("arrived"));
        QNetworkAccessManager nam;
        QNetworkRequest request(server.url("/from"));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QCOMPARE(waitFor(nam.get(request))->readAll(), QByteArray("arrived"));
        // The client may resend a request when a kept-alive connection drops; only the order matters.
        QList<QByteArray> paths;
        // Neighbouring repeats collapse into one, so /from, /from, /target still counts as /from,
        // /target.
        for (const HttpRequest& seen : server.requests())
            if (paths.isEmpty() || paths.last() != seen.path())
                paths << seen.path();
        QCOMPARE(paths, QList<QByteArray>({"/from", "/target"}));
    }

    void basicAuthAsksUntilCredentialsCome()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute secret = HttpRoute::text("secret");
        secret.basicAuth = "user:pass";
        server.route("/secret", secret);
        // Sent raw, so the 401 and its challenge are seen as the server wrote them, with no client
        // handling in between.
        const QByteArray denied = exchange(server.port(), "GET /secret HTTP/1.0\r\n\r\n");
        QVERIFY(denied.startsWith("HTTP/1.1 401 "));
        QVERIFY(denied.contains("WWW-Authenticate: Basic realm=\"Velmora test\""));
        const QByteArray allowed = exchange(
            server.port(), "GET /secret HTTP/1.0\r\nAuthorization: Basic " + QByteArray("user:pass").toBase64() + "\r\n\r\n");
        QVERIFY(allowed.startsWith("HTTP/1.1 200 "));
        QVERIFY(allowed.endsWith("secret"));
    }

    void rangeRequests_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentRange");
        // The file has ten bytes at offsets 0 to 9, and both ends of a range are included:
        // bytes=4- gives the six bytes 4 to 9, and bytes=2-3 gives two.
        QTest::newRow("open end") << QByteArray("bytes=4-") << QByteArray("206") << QByteArray("456789")
                                  << QByteArray("bytes 4-9/10");
        QTest::newRow("closed") << QByteArray("bytes=2-3") << QByteArray("206") << QByteArray("23")
                                << QByteArray("bytes 2-3/10");
        // Offset 10 is the first one behind the last byte, so nothing can be sent; the reply names
        // only the full size.
        QTest::newRow("past the end") << QByteArray("bytes=10-") << QByteArray("416") << QByteArray()
                                      << QByteArray("bytes */10");
    }

    void rangeRequests()
    {
        QFETCH(QByteArray, range);
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentRange);
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute file = HttpRoute::text("0123456789", "application/octet-stream");
        file.ranges = true;
        server.route("/file", file);
        const QByteArray reply = exchange(server.port(), "GET /file HTTP/1.0\r\nRange: " + range + "\r\n\r\n");
        QVERIFY(reply.startsWith("HTTP/1.1 " + status + " "));
        QVERIFY(reply.contains("Content-Range: " + contentRange + "\r\n"));
        // Tying the body to the blank line also shows that the 416 reply has no body.
        QVERIFY(reply.endsWith("\r\n\r\n" + body));
    }

    void silentRouteAnswersOnlyAfterItsSilentRequests()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute route = HttpRoute::text("late");
        route.silentRequests = 1;
        server.route("/late", route);
        // The first request uses up the single silent one. The short timeout ends this exchange,
        // since the server sends nothing.
        QVERIFY(exchange(server.port(), "GET /late HTTP/1.0\r\n\r\n", {}, 500).isEmpty());
        QVERIFY(exchange(server.port(), "GET /late HTTP/1.0\r\n\r\n").endsWith("late"));
        QCOMPARE(server.requestCount(), 2);
    }

    void servesWhileTheTestThreadBlocks()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/x", HttpRoute::text("blocked but served"));
        // exchange() never returns to the event loop of this thread.
        QVERIFY(exchange(server.port(), "GET /x HTTP/1.0\r\n\r\n").endsWith("blocked but served"));
    }

    void keepAliveServesSeveralRequestsOnOneConnection()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/k", HttpRoute::text("k"));
        // Both requests go out in one write. The first leaves the connection open and the second
        // closes it, so the server must find the second request behind the first and answer both
        // before exchange() returns.
        const QByteArray two = "GET /k HTTP/1.1\r\nHost: a\r\n\r\nGET /k HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
        const QByteArray reply = exchange(server.port(), two);
        QCOMPARE(reply.count("HTTP/1.1 200 OK"), 2);
        QCOMPARE(server.requestCount(), 2);
    }

    void httpsWithTheTestAuthorityVerifies()
    {
        LocalHttpServer server;
        QVERIFY2(server.start(true), "openssl could not make the test certificates");
        server.route("/tls", HttpRoute::text("encrypted"));
        QNetworkAccessManager nam;

        QNetworkReply* untrusted = waitFor(nam.get(QNetworkRequest(server.url("/tls"))));
        // The default configuration does not know the test authority, so the handshake has to
        // fail; otherwise the success below would prove nothing about the certificate.
        QCOMPARE(untrusted->error(), QNetworkReply::SslHandshakeFailedError);

        QNetworkRequest request(server.url("/tls"));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Replaces the list of authorities for this request alone and leaves the default
        // configuration as it was.
        tls.setCaCertificates({TlsFixture::caCertificate()});
        request.setSslConfiguration(tls);
        QNetworkAccessManager fresh; // the first manager keeps its failed TLS state for the host
        QNetworkReply* trusted = waitFor(fresh.get(request));
        QCOMPARE(trusted->error(), QNetworkReply::NoError);
        QCOMPARE(trusted->readAll(), QByteArray("encrypted"));
    }
};

VELMORA_TEST_MAIN(TestLocalHttpServer)
#include "test_localhttpserver.moc"
