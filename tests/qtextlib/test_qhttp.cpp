/*
 * Runs QHttp against servers on the loopback address and checks its signals, its state and the
 * bytes it sends. Commands are queued and get ids at once; the event loop then runs them, and
 * HttpLog records started, header and finished events plus the body. Ordinary replies come from a
 * scripted server that the test class shares, while broken, endless or dropped ones come from
 * small servers made per test. Time-outs, the request deadline and the extra certificate
 * authorities are static settings, which cleanup resets after each test.
 */
#include "qtextlib/qhttp.h"
#include "qtextlib/qhttpext.h"
#include "tests/support/hostilehttpserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"
#include "tests/support/waitfor.h"

#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>

#include <memory>

using QT_EXT::QHttp;
using QT_EXT::QHttpRequestHeader;
using QT_EXT::QHttpResponseHeader;
using namespace TestSupport;

namespace {

// Writes down what one QHttp reports, in order.
class HttpLog : public QObject
{
public:
    explicit HttpLog(QHttp* http)
    {
        connect(http, &QHttp::requestStarted, this, [this](int id) { events << QStringLiteral("started %1").arg(id); });
        connect(http, &QHttp::requestFinished, this, [this](int id, bool error) {
            events << QStringLiteral("finished %1 %2").arg(id).arg(error ? "error" : "ok");
        });
        connect(http, &QHttp::responseHeaderReceived, this, [this](const QHttpResponseHeader& response) {
            events << QStringLiteral("header %1").arg(response.statusCode());
        });
        connect(http, &QHttp::readyRead, this, [this, http](const QHttpResponseHeader&) {
            ++readyReads;
            // Draining on each readyRead leaves nothing for the test to read afterwards, and the
            // body grows across requests: two replies of "kept" give "keptkept".
            body += http->readAll();
        });
        connect(http, &QHttp::dataReadProgress, this, [this](int done, int total) { progress << qMakePair(done, total); });
        connect(http, &QHttp::sslErrors, this, [this](const QList<QSslError>& errors) { sslErrors += errors.size(); });
    }

    // Runs the event loop until the log shows the request as finished, with or without an error;
    // false means the time ran out first.
    bool waitFinished(int id, int timeoutMs = 20000)
    {
        // The blank after the id keeps request 1 from matching "finished 12 ok".
        return TestSupport::waitFor(
            [&] { return !events.filter(QRegularExpression(QStringLiteral("^finished %1 ").arg(id))).isEmpty(); },
            timeoutMs);
    }

    QStringList events;
    QByteArray body;
    int readyReads = 0;
    int sslErrors = 0;
    QList<QPair<int, int>> progress;
};

// A marker, not a reply: RawServer compares its answer with this and then closes the connection
// without waiting for a request.
const QByteArray kCloseAtOnce = "close at once";

// Answers every connection with fixed bytes once a request came in, then
// closes it: for replies that the scripted server does not make.
class RawServer : public QTcpServer
{
public:
    explicit RawServer(const QByteArray& answer)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, answer] {
            QTcpSocket* socket = nextPendingConnection();
            if (answer == kCloseAtOnce) {
                socket->disconnectFromHost();
                return;
            }
            connect(socket, &QTcpSocket::readyRead, socket, [socket, answer] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write(answer);
                socket->disconnectFromHost();
            });
        });
    }
};

// Keeps each connection open after its answers; `answers` is how many
// requests a connection gets answered before the server closes it without
// a word at the next one, `closeAfterMs` >= 0 closes it that long after an
// answer. Counts the connections made.
class KeepAliveServer : public QTcpServer
{
public:
    // State is kept per connection, so a replacement connection starts again with no answers
    // given. With answers = 1 the first request gets "kept", the second finds *answered == 1 and
    // is met with a close instead of a reply.
    KeepAliveServer(int answers, int closeAfterMs)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, answers, closeAfterMs] {
            QTcpSocket* socket = nextPendingConnection();
            ++connections;
            // Both values outlive this handler: the readyRead lambda holds copies of the pointers
            // for as long as its connection exists.
            auto received = std::make_shared<QByteArray>();
            auto answered = std::make_shared<int>(0);
            connect(socket, &QTcpSocket::readyRead, socket, [=] {
                *received += socket->readAll();
                if (!received->contains("\r\n\r\n"))
                    return;
                received->clear();
                if (*answered == answers) {
                    socket->disconnectFromHost();
                    return;
                }
                ++*answered;
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nkept");
                if (closeAfterMs >= 0) {
                    // Even with 0 ms the close waits for the event loop, so it comes after this
                    // handler returned. The socket is the timer's context, which cancels the call
                    // if the socket is gone by then.
                    QTimer::singleShot(closeAfterMs, socket, [this, socket] {
                        socket->disconnectFromHost();
                        ++closed;
                    });
                }
            });
        });
    }

    int connections = 0;
    // Counts the closes made by the timer, not those at a request beyond the limit.
    int closed = 0;
};

// Builds the same text that HttpLog writes for requestFinished, so the two formats have to change
// together.
QString finished(int id, bool error)
{
    return QStringLiteral("finished %1 %2").arg(id).arg(error ? "error" : "ok");
}

} // namespace

// One server and the saved settings are shared by the test functions, so a test that changes a
// static setting relies on cleanup to undo it. Routes added to the shared server stay for the
// tests that follow; a test therefore takes a path of its own or the common /hello, and /nowhere
// has to stay without a route.
class TestQHttp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Five characters but seven bytes in UTF-8, so a length counted in characters would show
        // up in the tests that read this route.
        m_server.route("/hello", HttpRoute::text("Grüße"));
        m_connectTimeout = QHttp::connectTimeout();
        m_silenceTimeout = QHttp::silenceTimeout();
        m_deadline = QHttp::requestDeadline();
    }

    // Runs after each test function and each data row, also when a check failed and left the test
    // early. Clearing the requests lets the next test count from zero.
    void cleanup()
    {
        QT_EXT::QHttpExt::setCaCertificates({});
        QHttp::setConnectTimeout(m_connectTimeout);
        QHttp::setSilenceTimeout(m_silenceTimeout);
        QHttp::setRequestDeadline(m_deadline);
        m_server.clearRequests();
    }

    void commandsRunInOrderUnderIdsOfTheirOwn()
    {
        QHttp http;
        HttpLog log(&http);
        const int host = http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, m_server.port());
        const int get = http.get("/hello?x=1");
        QHttp other;
        const int otherHost = other.setHost("127.0.0.1");
        // The ids rise across separate QHttp objects, which shows that they come from one shared
        // counter.
        QVERIFY(host > 0 && get > host && otherHost > get);
        // The first command is current as soon as it is queued, though its started signal waits
        // for the event loop.
        QCOMPARE(http.currentId(), host);
        QVERIFY(log.events.isEmpty()); // the caller has the ids first

        QVERIFY(log.waitFinished(get));
        QCOMPARE(log.events, QStringList({QStringLiteral("started %1").arg(host), finished(host, false),
                                          QStringLiteral("started %1").arg(get), "header 200", finished(get, false)}));
        QCOMPARE(log.body, QString("Grüße").toUtf8());
        QCOMPARE(http.bytesAvailable(), qint64(0));
        QCOMPARE(http.error(), QHttp::NoError);
        QCOMPARE(http.lastResponse().statusCode(), 200);
        QCOMPARE(http.lastResponse().reasonPhrase(), QString("OK"));
        QCOMPARE(http.lastResponse().value("content-length"), QString::number(QString("Grüße").toUtf8().size()));
        QCOMPARE(http.state(), QHttp::Unconnected);
        QCOMPARE(http.currentId(), 0);
        QCOMPARE(m_server.lastRequest().raw,
                 "GET /hello?x=1 HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_server.port()) + "\r\n\r\n");
    }

    // Owners take LocalRequestId for an answer made without the network.
    void noCommandGetsTheLocalRequestId()
    {
        QHttp http;
        QList<int> ids {http.setHost("127.0.0.1")};
        // The counter is shared with the tests before this one; had it already gone past the
        // reserved id, the loop below would not run and there would be nothing to compare.
        QVERIFY2(ids.first() < QHttp::LocalRequestId, "the counter passed the id before the test");
        while (ids.last() <= QHttp::LocalRequestId)
            ids << http.setHost("127.0.0.1");
        QVERIFY(!ids.contains(QHttp::LocalRequestId));
        // With a reserved id N the last two ids are N - 1 and N + 1: the counter steps over N.
        QCOMPARE(ids.mid(ids.size() - 2), (QList<int> {QHttp::LocalRequestId - 1, QHttp::LocalRequestId + 1}));
    }

    void theBodyIsKeptUntilTheNextCommandStarts()
    {
        // No HttpLog here, as it would read the body on readyRead and leave nothing to count.
        QHttp http;
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, m_server.port());
        const int get = http.get("/hello");
        const int next = http.get("/hello");
        QList<QByteArray> atFinish;
        connect(&http, &QHttp::requestFinished, this, [&](int id, bool) {
            if (id == get)
                atFinish << QByteArray::number(http.bytesAvailable());
            if (id == next)
                atFinish << http.readAll();
        });
        // The start of the second request must already find the first body gone. The three entries
        // are therefore 7 bytes at the first finish, 0 at this start, and the second body itself.
        connect(&http, &QHttp::requestStarted, this, [&](int id) {
            if (id == next)
                atFinish << QByteArray::number(http.bytesAvailable());
        });
        QVERIFY(TestSupport::waitFor([&] { return atFinish.size() == 3; }, 20000));
        const QByteArray body = QString("Grüße").toUtf8();
        QCOMPARE(atFinish, QList<QByteArray>({QByteArray::number(body.size()), "0", body}));
    }

    void requestsGoOutAsTheirHeaderSays()
    {
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, m_server.port());
        // Host is set by the caller and stays as given, the other fields go out in the order they
        // were set, and the client adds the length of the body: 12 bytes for a=1&b=%C3%BC, counted
        // as encoded.
        QHttpRequestHeader post("POST", "/form");
        post.setValue("Host", "example.org");
        post.setValue("X-Test", "a");
        post.setContentType("application/x-www-form-urlencoded");
        const int withBody = http.request(post, "a=1&b=%C3%BC");
        // An empty path goes out as / and a missing Host is filled in behind the fields already
        // set.
        QHttpRequestHeader get("GET", QString());
        get.setValue("User-Agent", "Test agent");
        const int withoutBody = http.request(get);
        // A default-made header is turned down at once with id 0 and puts nothing in the queue, so
        // the server sees two requests.
        QCOMPARE(http.request(QHttpRequestHeader()), 0);
        QVERIFY(log.waitFinished(withoutBody));
        QVERIFY(log.events.contains(finished(withBody, false)));

        const QList<HttpRequest> sent = m_server.requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).raw, QByteArray("POST /form HTTP/1.1\r\n"
                                            "Host: example.org\r\n"
                                            "X-Test: a\r\n"
                                            "Content-Type: application/x-www-form-urlencoded\r\n"
                                            "Content-Length: 12\r\n"
                                            "\r\n"
                                            "a=1&b=%C3%BC"));
        QCOMPARE(sent.at(1).raw, "GET / HTTP/1.1\r\nUser-Agent: Test agent\r\nHost: 127.0.0.1:"
                                     + QByteArray::number(m_server.port()) + "\r\n\r\n");
    }

    // A slow body that takes longer than the silence time-out in all is
    // no silence as long as its pieces keep coming.
    void bodiesArriveInPieces_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<int>("pieceDelayMs");
        QTest::newRow("sized") << false << 5;
        QTest::newRow("chunked") << true << 5;
        QTest::newRow("slow but steady") << false << 200;
    }
    void bodiesArriveInPieces()
    {
        QFETCH(bool, chunked);
        QFETCH(int, pieceDelayMs);
        // The body is 16 x 8 = 128 bytes, so pieces of 20 make seven. With 200 ms between them the
        // slow row needs about 1.2 s, more than this limit of 1 s on a single silence.
        QHttp::setSilenceTimeout(1000);
        const QByteArray body = QByteArray("0123456789abcdef").repeated(8);
        HttpRoute route = HttpRoute::text(body);
        route.chunked = chunked;
        route.pieceSize = 20;
        route.pieceDelayMs = pieceDelayMs;
        m_server.route("/pieces", route);
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, m_server.port());
        const int id = http.get("/pieces");
        QVERIFY(log.waitFinished(id));
        QCOMPARE(log.events.last(), finished(id, false));
        QCOMPARE(log.body, body);
        QVERIFY(log.readyReads > 1);
        // A chunked reply does not announce its size, so its last progress is 128 of 0, against
        // 128 of 128 for a sized one.
        QCOMPARE(log.progress.last(), qMakePair(body.size(), chunked ? 0 : body.size()));
    }

    void aBodyWithoutLengthEndsWithTheConnection()
    {
        // With neither a Content-Length nor chunks, the close of the connection is the regular end
        // of the body and no error.
        RawServer raw("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nuntil the end");
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, raw.serverPort());
        const int id = http.get("/");
        QVERIFY(log.waitFinished(id));
        QCOMPARE(log.events.last(), finished(id, false));
        QCOMPARE(log.body, QByteArray("until the end"));
    }

    void anErrorStatusIsAnOrdinaryReply()
    {
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, m_server.port());
        // The finished signal tells whether a reply came through, not what it says: a 404 ends
        // without error and its status is read from lastResponse.
        const int id = http.get("/nowhere");
        QVERIFY(log.waitFinished(id));
        QCOMPARE(log.events.last(), finished(id, false));
        QCOMPARE(http.lastResponse().statusCode(), 404);
        QCOMPARE(log.body, QByteArray("not found"));
    }

    void brokenRepliesFail_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("error");
        QTest::newRow("not HTTP") << QByteArray("garbage\r\n\r\n") << int(QHttp::InvalidResponseHeader);
        QTest::newRow("closed at once") << kCloseAtOnce << int(QHttp::UnexpectedClose);
        // Ten bytes are announced and five arrive; unlike with a body without a length, the close
        // here is an error.
        QTest::newRow("body cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort")
                                        << int(QHttp::WrongContentLength);
        QTest::newRow("bad chunk") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
                                   << int(QHttp::WrongContentLength);
    }
    void brokenRepliesFail()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, error);
        RawServer raw(answer);
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, raw.serverPort());
        const int id = http.get("/");
        QVERIFY(log.waitFinished(id));
        QCOMPARE(log.events.last(), finished(id, true));
        QCOMPARE(int(http.error()), error);
        QVERIFY(!http.errorString().isEmpty());
    }

    // Servers whose reply never ends: the header and its lines are capped,
    // and a reply that goes on past the request's deadline fails, while the
    // server would still send more.
    void repliesWithoutEndFail_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<int>("error");
        // Ten minutes of deadline lie far beyond the 30 s the test waits, so the caps have to end
        // the first three rows. The last row is the one that its deadline of 1500 ms ends.
        QTest::newRow("endless header lines") << int(HostileHttpServer::EndlessHeaderLines) << 600000
                                              << int(QHttp::InvalidResponseHeader);
        QTest::newRow("one header line without end") << int(HostileHttpServer::EndlessHeaderLine) << 600000
                                                     << int(QHttp::InvalidResponseHeader);
        QTest::newRow("chunk size line without end") << int(HostileHttpServer::EndlessChunkSize) << 600000
                                                     << int(QHttp::WrongContentLength);
        QTest::newRow("a byte every 100 ms past the deadline") << int(HostileHttpServer::Trickle) << 1500
                                                               << int(QHttp::TimedOut);
    }
    void repliesWithoutEndFail()
    {
        QFETCH(int, kind);
        QFETCH(int, deadlineMs);
        QFETCH(int, error);
        HostileHttpServer hostile {HostileHttpServer::Kind(kind)};
        QVERIFY(hostile.start());
        QHttp::setRequestDeadline(deadlineMs);
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, hostile.serverPort());
        const int id = http.get("/endless");
        QVERIFY(log.waitFinished(id, 30000));
        QCOMPARE(log.events.last(), finished(id, true));
        QCOMPARE(int(http.error()), error);
        // Bounds on what the server sent and on what reached the caller show that the client
        // stopped taking data instead of buffering it until the deadline.
        QVERIFY(hostile.bytesSent() < 16 * 1024 * 1024);
        QVERIFY(log.body.size() < 1024 * 1024);
        QTRY_VERIFY_WITH_TIMEOUT(!hostile.clientConnected(), 30000);
    }

    void aFailedCommandEndsAloneAndTheQueueGoesOn()
    {
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, closedLoopbackPort());
        const int refused = http.get("/hello");
        // The host is changed by a queued command, so the refused request still goes to the closed
        // port and the next one to the working server.
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, m_server.port());
        const int good = http.get("/hello");
        QVERIFY(log.waitFinished(good));
        QVERIFY(log.events.contains(finished(refused, true)));
        QCOMPARE(log.events.last(), finished(good, false));
        QCOMPARE(log.body, QString("Grüße").toUtf8());
        // The error belongs to the latest command: the good request has cleared that of the
        // refused one.
        QCOMPARE(http.error(), QHttp::NoError);

        QHttp nowhere;
        HttpLog nowhereLog(&nowhere);
        const int noHost = nowhere.get("/");
        QVERIFY(nowhereLog.waitFinished(noHost));
        QCOMPARE(nowhereLog.events.last(), finished(noHost, true));
    }

    void abortEndsTheCurrentCommandAndDropsTheQueue()
    {
        HttpRoute silent = HttpRoute::text("never");
        silent.silentRequests = -1;
        m_server.route("/silent", silent);
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, m_server.port());
        const int current = http.get("/silent");
        const int queued = http.get("/hello");
        // The request must be at the server before abort, so that a running command is cut off and
        // not one still in the queue.
        QVERIFY(m_server.waitForRequests(1));
        http.abort();
        // Unlike QFtp::abort, which reports from the event loop later, this abort has emitted
        // requestFinished by the time it returns.
        QCOMPARE(log.events.last(), finished(current, true));
        QCOMPARE(http.error(), QHttp::Aborted);
        QCOMPARE(http.errorString(), QString("Request aborted"));
        QTest::qWait(200);
        QCOMPARE(log.events.last(), finished(current, true));
        QVERIFY(log.events.filter(QString::number(queued)).isEmpty());
        QCOMPARE(m_server.requestCount(), 1);
        http.abort(); // nothing left: no signal
        QCOMPARE(log.events.count(finished(current, true)), 1);
    }

    // A server that accepts and never writes: a plain request is sent and
    // meets silence, a TLS handshake never ends.
    void aSilentServerTimesOutAndTheQueueGoesOn_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("connectMs");
        QTest::addColumn<int>("silenceMs");
        QTest::addColumn<QString>("text");
        // In each row the time-out not under test is set to 60 s, beyond the 10 s the test waits,
        // and the error text tells which of the two ran out.
        QTest::newRow("no answer") << int(QHttp::ConnectionModeHttp) << 60000 << 200
                                   << "Server 127.0.0.1 did not answer in time";
        QTest::newRow("no handshake") << int(QHttp::ConnectionModeHttps) << 200 << 60000
                                      << "Connection to 127.0.0.1 timed out";
    }
    void aSilentServerTimesOutAndTheQueueGoesOn()
    {
        QFETCH(int, mode);
        QFETCH(int, connectMs);
        QFETCH(int, silenceMs);
        QFETCH(QString, text);
        QHttp::setConnectTimeout(connectMs);
        QHttp::setSilenceTimeout(silenceMs);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionMode(mode), silent.serverPort());
        const int stuck = http.get("/");
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, m_server.port());
        const int next = http.get("/hello");
        // Both are copied inside requestFinished, since the request that follows resets the
        // client's error.
        QHttp::Error error = QHttp::NoError;
        QString errorString;
        connect(&http, &QHttp::requestFinished, this, [&](int id) {
            if (id != stuck)
                return;
            error = http.error();
            errorString = http.errorString();
            // The next request gets the usual time-outs, however slow the machine.
            QHttp::setConnectTimeout(m_connectTimeout);
            QHttp::setSilenceTimeout(m_silenceTimeout);
        });
        QVERIFY(log.waitFinished(stuck, 10000));
        QVERIFY(log.events.contains(finished(stuck, true)));
        QCOMPARE(error, QHttp::TimedOut);
        QCOMPARE(errorString, text);
        // A pending connection shows that the client did reach the port, so what ran out was the
        // wait for an answer or a handshake.
        QVERIFY(silent.hasPendingConnections());

        QVERIFY(log.waitFinished(next));
        QCOMPARE(log.events.last(), finished(next, false));
        QCOMPARE(log.body, QString("Grüße").toUtf8());
    }

    void abortInsideReadyReadIsSafe()
    {
        HttpRoute slow = HttpRoute::text(QByteArray(400, 'x'));
        slow.pieceSize = 50;
        slow.pieceDelayMs = 10;
        m_server.route("/slow", slow);
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, m_server.port());
        const int id = http.get("/slow");
        // Slots run in the order they were connected, so the log reads the first piece of the 400
        // bytes before abort is called within the same signal. One readyRead is then the most that
        // may come.
        connect(&http, &QHttp::readyRead, &http, &QHttp::abort);
        QVERIFY(log.waitFinished(id));
        QTest::qWait(200);
        QCOMPARE(log.events.last(), finished(id, true));
        QCOMPARE(log.readyReads, 1);
        QCOMPARE(log.events.count(finished(id, true)), 1);
    }

    void credentialsGoOnceTheServerAsks_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("requests");
        // The first request goes out without credentials and a second one carries them after the
        // server asked. A wrong password ends after that second try, and without a user there is
        // no second try.
        QTest::newRow("right") << "anna" << "se:cret" << true << 2;
        QTest::newRow("wrong") << "anna" << "wrong" << false << 2;
        QTest::newRow("none") << QString() << QString() << false << 1;
    }
    void credentialsGoOnceTheServerAsks()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(int, requests);
        HttpRoute guarded = HttpRoute::text("inside");
        // Basic authentication joins user and password with a colon and splits at the first one,
        // so the password here is se:cret with a colon of its own.
        guarded.basicAuth = "anna:se:cret";
        m_server.route("/guarded", guarded);
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, m_server.port());
        if (!user.isEmpty())
            http.setUser(user, password);
        const int id = http.get("/guarded");
        QVERIFY(log.waitFinished(id));
        QCOMPARE(log.events.last(), finished(id, !accepted));
        QCOMPARE(m_server.requestCount(), requests);
        QVERIFY(!m_server.requests().first().hasHeader("Authorization"));
        if (accepted)
            QCOMPARE(log.body, QByteArray("inside"));
        else
            QCOMPARE(http.error(), QHttp::AuthenticationRequiredError);
    }

    void httpsTrustsTheExtraAuthoritiesAndNothingElse()
    {
        QVERIFY(TlsFixture::ensure());
        LocalHttpServer secure;
        QVERIFY(secure.start(true));
        secure.route("/secret", HttpRoute::text("encrypted"));
        QHttp http;
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttps, secure.port());
        const int refused = http.get("/secret");
        QVERIFY(log.waitFinished(refused));
        QCOMPARE(log.events.last(), finished(refused, true));
        QVERIFY(log.sslErrors > 0);
        // The handshake fails before the request is written, so the path never reaches the server.
        QCOMPARE(secure.requestCount(), 0);

        // The setting is static but takes effect for the existing client's next request; its host
        // is still the one set above.
        QT_EXT::QHttpExt::setCaCertificates({TlsFixture::caCertificate()});
        const int trusted = http.get("/secret");
        QVERIFY(log.waitFinished(trusted));
        QCOMPARE(log.events.last(), finished(trusted, false));
        QCOMPARE(log.body, QByteArray("encrypted"));
        QCOMPARE(secure.lastRequest().header("Host"), "127.0.0.1:" + QByteArray::number(secure.port()));
    }

    // Kept: both requests over one connection, which stays open.
    void aKeptConnectionCarriesTheNextRequest_data()
    {
        QTest::addColumn<bool>("keepAlive");
        QTest::addColumn<bool>("serverCloses");
        QTest::addColumn<int>("openAfter");
        QTest::newRow("kept") << true << false << 1;
        QTest::newRow("not asked to keep") << false << false << 0;
        QTest::newRow("the server's reply says close") << true << true << 0;
    }

    void aKeptConnectionCarriesTheNextRequest()
    {
        QFETCH(bool, keepAlive);
        QFETCH(bool, serverCloses);
        QFETCH(int, openAfter);
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute route = HttpRoute::text("twice");
        route.closeConnection = serverCloses;
        server.route("/again", route);
        QHttp http;
        http.setKeepAlive(keepAlive);
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, server.port());
        const int first = http.get("/again");
        QVERIFY(log.waitFinished(first));
        // Polled before the second request goes out, as the server notices a closed connection a
        // little later than the client.
        QTRY_COMPARE(server.openConnections(), openAfter);
        const int second = http.get("/again");
        QVERIFY(log.waitFinished(second));
        QCOMPARE(log.events.filter("finished").last(), finished(second, false));
        QCOMPARE(log.body, QByteArray("twicetwice"));
        QCOMPARE(server.requestCount(), 2);
        QTRY_COMPARE(server.openConnections(), openAfter);
    }

    // However the server ends a kept connection, the next request gets its
    // answer over a new one.
    void aConnectionTheServerEndedIsReplaced_data()
    {
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("closeAfterMs");
        // The first row closes by timer right after the answer, while no request is under way. The
        // second leaves the connection open and drops it when the next request arrives, so the
        // client has to send that request again.
        QTest::newRow("closed while idle") << 1 << 0;
        QTest::newRow("closed at the next request") << 1 << -1;
    }

    void aConnectionTheServerEndedIsReplaced()
    {
        QFETCH(int, answers);
        QFETCH(int, closeAfterMs);
        KeepAliveServer server(answers, closeAfterMs);
        QHttp http;
        http.setKeepAlive(true);
        HttpLog log(&http);
        http.setHost("127.0.0.1", QHttp::ConnectionModeHttp, server.serverPort());
        const int first = http.get("/");
        QVERIFY(log.waitFinished(first));
        // In the idle row the close must have happened before the second request; in the other row
        // the timer closes nothing and the count stays 0.
        QTRY_COMPARE(server.closed, closeAfterMs >= 0 ? 1 : 0);
        const int second = http.get("/");
        QVERIFY(log.waitFinished(second));
        QCOMPARE(log.events.filter("finished").last(), finished(second, false));
        QCOMPARE(log.body, QByteArray("keptkept"));
        QCOMPARE(server.connections, 2);
    }

private:
    LocalHttpServer m_server;
    int m_connectTimeout = 0;
    int m_silenceTimeout = 0;
    int m_deadline = 0;
};

VELMORA_TEST_MAIN(TestQHttp)
#include "test_qhttp.moc"
