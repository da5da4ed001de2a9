/*
 * Runs the HTTP client QHttpExt against servers on the loopback address and compares both ends:
 * the request as it arrived and the record that the client's signals hand out. A typical test sets
 * routes on a server, creates a client, attaches an HttpRecorder, starts a request and waits for
 * its end. The recorder has to be attached before the request, because the start signals are
 * emitted inside the call. The default user agent and the extra certificate authorities are static
 * in QHttpExt, so they are shared by clients and cleared between tests. Timing matters in several
 * tests: delayed or endless replies decide which request ends first, or whether a deadline
 * strikes.
 */
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/settings.h"
#include "tests/qtextlib/httprecorder.h"
#include "tests/support/compressedbody.h"
#include "tests/support/hostilehttpserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"

#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>

using QT_EXT::QHttpExt;
using TestHttp::HttpRecorder;
using namespace TestSupport;

using FieldMap = QMap<QString, QString>;

namespace {

// Compared byte for byte with the header that arrives, so a change of the client's built-in agent
// has to be repeated here.
const QByteArray kFirefoxAgent =
    "Mozilla/5.0 (Windows; U; Windows NT 6.0; en-US; rv:1.9.2.3) Gecko/20100401 Firefox/3.6.3";

// Twice the largest limit and then some: far below the 256 MB a packed
// body unpacks to.
const qint64 kMostBodyGrowth = 96 * 1024 * 1024;

// Takes the expected text from the client's own table. Tests that use it check which error code
// was chosen, not the wording; the wording is pinned literally in errorTextTable().
QString textOf(QNetworkReply::NetworkError code)
{
    return QHttpExt::networkErrorText(code);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// test of the same name, which then runs once per row and reads its columns with QFETCH by name
// and exact type.
class TestQHttpExt : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test and every data row, also when one has failed, so a
    // failing test cannot pass its static settings on to the next.
    void cleanup()
    {
        QHttpExt::setDefaultUserAgent(QString());
        QHttpExt::setCaCertificates({});
    }

    // Pins the order of signals for a plain request. Receivers may rely on the id that get()
    // returned being the one in the start signal and in the finished record.
    void getDeliversTheBodyUnderOneIdWithSignalsInOrder()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/hello", HttpRoute::text("Grüße"));
        QHttpExt http;
        HttpRecorder recorder(&http);
        const QString url = server.url("/hello").toString();

        const int id = http.get(url, false);
        QVERIFY(id != 0);
        // There is no wait between get() and this check, so the first three signals must have been
        // emitted before get() returned.
        QCOMPARE(recorder.order, QStringList({"initializing", "started", "signal_Started"}));
        QCOMPARE(recorder.started, QList<int>({id}));
        QVERIFY(recorder.waitFinished());
        // Skips the three start signals compared above and leaves those that came with the reply.
        QCOMPARE(recorder.order.mid(3), QStringList({"finished", "signal_Finished"}));
        const auto seen = recorder.last();
        QCOMPARE(seen.id, id);
        QVERIFY(!seen.error);
        QCOMPARE(seen.url, url);
        QCOMPARE(seen.text, QString("Grüße"));
        // The raw bytes stay beside the decoded text: five characters in text, seven bytes in
        // data, since ü and ß take two bytes each in UTF-8.
        QCOMPARE(seen.data, QString("Grüße").toUtf8());
        QVERIFY(seen.errorText.isEmpty());
        QVERIFY(seen.redirectUrl.isEmpty());

        const HttpRequest request = server.lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache"));
        QVERIFY(!request.hasHeader("Range"));
        // Without setSendAcceptHeaders(true) the client does not send this header;
        // acceptHeadersOnlyWhenAsked() checks the other case.
        QVERIFY(!request.hasHeader("Accept-Charset"));
    }

    // Replies that never end: the request's deadline ends them with the
    // time-out error while the server would still send more; a download's
    // deadline stops once its header is in.
    void repliesWithoutEndMeetTheDeadline_data()
    {
        // The kind travels as an int and is cast back in the test, so the enum need not be known
        // to Qt's meta type system.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("download");
        QTest::newRow("endless header lines") << int(HostileHttpServer::EndlessHeaderLines) << false;
        QTest::newRow("one header line without end") << int(HostileHttpServer::EndlessHeaderLine) << false;
        QTest::newRow("a byte every 100 ms") << int(HostileHttpServer::Trickle) << false;
        QTest::newRow("download: endless header lines") << int(HostileHttpServer::EndlessHeaderLines) << true;
    }
    void repliesWithoutEndMeetTheDeadline()
    {
        QFETCH(int, kind);
        QFETCH(bool, download);
        // The client still reads what was sent before it lets go of the
        // connection, a byte at a time in a header: a smaller limit keeps
        // that short on a busy machine, well above what the deadline lets in.
        const qint64 limit = 4 * 1024 * 1024;
        HostileHttpServer hostile {HostileHttpServer::Kind(kind), limit};
        QVERIFY(hostile.start());
        // Declared before the client and so destroyed after it: the folder is still there while
        // the client lets go of a file it may have open.
        QTemporaryDir folder;
        QHttpExt http;
        // In milliseconds. At a byte every 100 ms the trickling server gets out about 15 bytes
        // before this strikes, so a reply that keeps making progress must be ended too, not just a
        // silent one.
        http.setRequestDeadline(1500);
        HttpRecorder recorder(&http);
        const int id = download ? http.download(hostile.url(), folder.filePath("file"), false, true)
                                : http.get(hostile.url(), false);
        QVERIFY(id != 0);
        // Waits for one finished request, for up to 30 seconds. That is far more than the
        // deadline, so a slow machine does not fail the test while a missing deadline still does.
        QVERIFY(recorder.waitFinished(1, 30000));
        QVERIFY(recorder.last().error);
        QCOMPARE(recorder.last().errorText, QHttpExt::networkErrorText(QNetworkReply::TimeoutError));
        // Had the server reached its limit, the reply could have ended for that reason. Staying
        // below it shows that the client's deadline ended the request.
        QVERIFY(hostile.bytesSent() < limit);
        // The network thread lets go only once it has read what came before
        // the deadline, a byte at a time: slow on a machine running the suite.
        QTRY_VERIFY_WITH_TIMEOUT(!hostile.clientConnected(), 120000);
    }

    // The counterpart to the download row above: here the header arrives in time and just the body
    // is slow, so the download has to go on past its deadline.
    void aDownloadsDeadlineEndsWithItsHeader()
    {
        HostileHttpServer hostile(HostileHttpServer::Trickle);
        QVERIFY(hostile.start());
        QTemporaryDir folder;
        QHttpExt http;
        http.setRequestDeadline(300);
        HttpRecorder recorder(&http);
        qint64 received = 0;
        // The first argument is the number of bytes received so far, so the latest value replaces
        // the one before instead of being added to it.
        connect(&http, &QHttpExt::sig_ReadProgress, this, [&received](qint64 done, qint64) { received = done; });
        QVERIFY(http.download(hostile.url(), folder.filePath("file"), false, true) != 0);
        // Ten bytes take a second: three times the deadline.
        QTRY_VERIFY_WITH_TIMEOUT(received >= 10, 20000);
        // Neither success nor time-out may have been reported by now, although the deadline of 300
        // ms has long passed.
        QVERIFY(recorder.finished.isEmpty());
        // The body is still trickling in, so the download is ended here while the variables that
        // its signals write to still exist.
        http.abortAll();
    }

    // The id is the hash of the address plus a number from 0 to 999. The reply does not matter
    // here, so the test ends without waiting for it.
    void requestIdIsTheUrlHashPlusTheMillisecond()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        QHttpExt http;
        const QString url = server.url("/id").toString();
        // The hash can be negative, so both numbers are first read as unsigned 32-bit values and
        // then subtracted in 64 bits. With a hash of -1940890041, read as 2354077255, and an id
        // read as 2354077755, the offset is 500.
        const qint64 offset = qint64(quint32(http.get(url, false))) - qint64(quint32(QHttpExt::urlHash(url)));
        QVERIFY2(offset >= 0 && offset <= 999, QByteArray::number(offset));
    }

    // Two clicks on one link start two requests at once: each keeps its own id.
    void requestsOfOneAddressAtOnceHaveTheirOwnIds()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        QHttpExt http;
        HttpRecorder recorder(&http);
        const QString url = server.url("/twice").toString();
        // The two calls follow each other so closely that they can fall into the same millisecond.
        // Hash plus millisecond would then give one number twice, so the client has to pick
        // another for the second request.
        const int first = http.get(url, false);
        const int second = http.get(url, false);
        QVERIFY(first != 0);
        QVERIFY(second != 0);
        QVERIFY(first != second);
        // No route is set for this path, so both requests may end with an error. What counts is
        // that two ends are reported, one for each id.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.finished.size(), 2, 10000);
    }

    // An empty agent means not set and lets the next source decide: first the client's own, then
    // the program's default, then the built-in browser agent.
    void userAgentFollowsClientThenProgramThenBrowser_data()
    {
        QTest::addColumn<QString>("clientAgent");
        QTest::addColumn<QString>("programAgent");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("client's own") << "Client/1" << "Program/2" << QByteArray("Client/1");
        QTest::newRow("program default") << "" << "Program/2" << QByteArray("Program/2");
        QTest::newRow("fixed browser agent") << "" << "" << kFirefoxAgent;
    }

    void userAgentFollowsClientThenProgramThenBrowser()
    {
        QFETCH(QString, clientAgent);
        QFETCH(QString, programAgent);
        QFETCH(QByteArray, expected);
        LocalHttpServer server;
        QVERIFY(server.start());
        // Static, and so in force for clients of later tests as well until cleanup() sets it back
        // to empty.
        QHttpExt::setDefaultUserAgent(programAgent);
        QHttpExt http;
        http.setUserAgent(clientAgent);
        HttpRecorder recorder(&http);
        QVERIFY(http.get(server.url("/agent").toString(), false));
        QVERIFY(recorder.waitFinished());
        QCOMPARE(server.lastRequest().header("User-Agent"), expected);
        // Holds in every row: the built-in agent stays the same whatever the client or the program
        // has set.
        QCOMPARE(QHttpExt::browserUserAgent().toLatin1(), kFirefoxAgent);
    }

    void acceptHeadersOnlyWhenAsked()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        QHttpExt http;
        // A setting of this one client, made before the request because the headers are built when
        // the request starts.
        http.setSendAcceptHeaders(true);
        HttpRecorder recorder(&http);
        QVERIFY(http.get(server.url("/accept").toString(), false));
        QVERIFY(recorder.waitFinished());
        const HttpRequest request = server.lastRequest();
        QCOMPARE(request.header("Accept-Charset"), QByteArray("ISO-8859-1,utf-8;q=0.7,*;q=0.7"));
        QCOMPARE(request.header("Accept"), QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    }

    // FieldMap is a QMap, so the fields go out sorted by key and not in the order they were added.
    // The expected bodies depend on that.
    void postFieldsSendsTheFormBody_data()
    {
        QTest::addColumn<FieldMap>("fields");
        QTest::addColumn<QByteArray>("body");
        // A blank becomes %20 and not a plus sign, the field with the empty value is left out
        // together with its separator, and ä is encoded as its two UTF-8 bytes, C3 and A4.
        QTest::newRow("blank, empty and umlaut") << FieldMap{{"a", "x y"}, {"b", ""}, {"c", "ä&"}}
                                                 << QByteArray("a=x%20y&c=%C3%A4%26");
        // The separator goes before a written field that is not the first of the map, even when
        // the first was left out. So the body starts with an ampersand here.
        QTest::newRow("empty first value") << FieldMap{{"a", ""}, {"b", "1"}} << QByteArray("&b=1");
        // Letters, digits, hyphen, dot, underscore and tilde pass unchanged. Plus, slash and
        // equals sign are encoded, since a plus would be read as a blank in a form and an equals
        // sign ends the name.
        QTest::newRow("unreserved stay") << FieldMap{{"k", "A-z.0_9~+/="}} << QByteArray("k=A-z.0_9~%2B%2F%3D");
    }

    void postFieldsSendsTheFormBody()
    {
        QFETCH(FieldMap, fields);
        QFETCH(QByteArray, body);
        LocalHttpServer server;
        QVERIFY(server.start());
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.postFields(server.url("/form").toString(), fields, false));
        QVERIFY(recorder.waitFinished());
        const HttpRequest request = server.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded;charset=UTF-8"));
        // The length counts the encoded bytes, not the characters of the fields: the first row's
        // body, a=x%20y&c=%C3%A4%26, has 19.
        QCOMPARE(request.header("Content-Length"), QByteArray::number(body.size()));
    }

    // Values are encoded so that they cannot end the field early: a&b must arrive as a%26b, or the
    // server would see a second field named b.
    void getWithQueryAppendsTheFields_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FieldMap>("fields");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("no query yet") << "/q" << FieldMap{{"q", "a&b"}} << QByteArray("/q?q=a%26b");
        // An address that already has a query and ends in an ampersand is continued as it is, with
        // no second question mark and no doubled ampersand.
        QTest::newRow("query ending in &") << "/q?x=1&" << FieldMap{{"q", "a&b"}} << QByteArray("/q?x=1&q=a%26b");
        QTest::newRow("question mark and empty value")
            << "/q" << FieldMap{{"a", "why?"}, {"b", ""}, {"c", "2"}} << QByteArray("/q?a=why%3F&c=2");
        // With nothing to append the address stays untouched, without a bare question mark at its
        // end.
        QTest::newRow("no fields") << "/q" << FieldMap{} << QByteArray("/q");
    }

    void getWithQueryAppendsTheFields()
    {
        QFETCH(QString, path);
        QFETCH(FieldMap, fields);
        QFETCH(QByteArray, target);
        LocalHttpServer server;
        QVERIFY(server.start());
        QHttpExt http;
        HttpRecorder recorder(&http);
        // The address is joined as plain text, so the question mark and the trailing ampersand of
        // a row reach getWithQuery() just as they are written there.
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        QVERIFY(http.getWithQuery(base + path, fields, false));
        QVERIFY(recorder.waitFinished());
        QCOMPARE(server.lastRequest().method, QByteArray("GET"));
        QCOMPARE(server.lastRequest().target, target);
    }

    // Blank, slash and percent sign pass unchanged. A value that is already encoded, such as
    // a%26b, therefore keeps its percent sign and is not encoded a second time.
    void urlEncodeTouchesOnlyAmpersandAndQuestionMark()
    {
        QCOMPARE(QHttpExt::urlEncode("a&b?c d/%"), QString("a%26b%3Fc d/%"));
    }

    // The values are fixed because request ids build on them. The hash starts at 0 and, for each
    // UTF-16 unit, is multiplied by 31 before the unit is added: abc gives (97 * 31 + 98) * 31 +
    // 99 = 96354.
    void urlHashIsTheSameEverywhere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hash");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("a") << "a" << 97;
        QTest::newRow("abc") << "abc" << 96354;
        QTest::newRow("url") << "http://127.0.0.1/stations?id=42" << 87524612;
        // Shows that UTF-16 units are hashed and not UTF-8 bytes: ü enters as the single value 252
        // and ß as 223.
        QTest::newRow("umlauts") << "Grüße" << 69215351;
        // The sum outgrows 32 bits and wraps, so the result can be negative. Code that works with
        // hashes or ids must not take the sign for an error; only 0 from a request means that it
        // was not started.
        QTest::newRow("wraps") << "station 12345" << -1940890041;
    }

    void urlHashIsTheSameEverywhere()
    {
        QFETCH(QString, text);
        QFETCH(int, hash);
        QCOMPARE(QHttpExt::urlHash(text), hash);
    }

    // For the receiver a redirected request stays one request: one start, one end, one id, with
    // the final address in the record.
    void redirectKeepsOneIdAndRecordsTheTarget_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("relative");
        QTest::newRow("301") << 301 << false;
        QTest::newRow("302") << 302 << false;
        QTest::newRow("303") << 303 << false;
        QTest::newRow("307") << 307 << false;
        QTest::newRow("relative location") << 302 << true;
    }

    void redirectKeepsOneIdAndRecordsTheTarget()
    {
        QFETCH(int, status);
        QFETCH(bool, relative);
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute redirect = HttpRoute::withStatus(status);
        // The relative form has neither scheme nor host, so the client has to resolve it against
        // the address it has just asked.
        redirect.redirectTo = relative ? QByteArray("/target") : server.url("/target").toEncoded();
        server.route("/from", redirect);
        server.route("/target", HttpRoute::text("arrived"));
        QHttpExt http;
        HttpRecorder recorder(&http);

        const int id = http.get(server.url("/from").toString(), false);
        QVERIFY(recorder.waitFinished());
        // Gives a second end, if one were wrongly reported for the redirect itself, time to arrive
        // before the signals are counted.
        QTest::qWait(50);
        QCOMPARE(recorder.order.count("started"), 1);
        // Initializing comes once per address asked, here for /from and for /target, while started
        // comes once for the whole request.
        QCOMPARE(recorder.order.count("initializing"), 2);
        QCOMPARE(recorder.finished.size(), 1);
        const auto seen = recorder.last();
        // The id still stems from the first address, although the hash of the target would give
        // another number.
        QCOMPARE(seen.id, id);
        QCOMPARE(seen.text, QString("arrived"));
        QCOMPARE(seen.url, server.url("/target").toString());
        QCOMPARE(seen.redirectUrl, server.url("/target").toString());
    }

    void redirectToItselfIsALoop_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("into memory") << false;
        QTest::newRow("a download") << true;
    }

    // Not followed, and its body is no answer: neither text nor a file.
    void redirectToItselfIsALoop()
    {
        QFETCH(bool, toFile);
        LocalHttpServer server;
        QVERIFY(server.start());
        // The redirect carries a body on purpose: if the client took it for the answer, it would
        // show up as text or as the saved file.
        HttpRoute loop = HttpRoute::text("moved here");
        loop.redirectTo = server.url("/self").toEncoded();
        server.route("/self", loop);
        QTemporaryDir folder;
        const QString path = folder.filePath("saved.bin");
        QHttpExt http;
        HttpRecorder recorder(&http);
        if (toFile)
            QVERIFY(http.download(server.url("/self").toString(), path, false, false));
        else
            QVERIFY(http.get(server.url("/self").toString(), false));
        QVERIFY(recorder.waitFinished());
        // The loop is noticed from the first answer, because its target equals the address just
        // asked; no second request goes out.
        QCOMPARE(server.requestCount(), 1);
        QVERIFY(recorder.last().error);
        QCOMPARE(recorder.last().errorText, textOf(QNetworkReply::TooManyRedirectsError));
        QVERIFY(recorder.last().text.isEmpty());
        // Says something for the download row alone. The row that reads into memory does not hand
        // this path to the client.
        QVERIFY(!QFile::exists(path));
    }

    void aCompressedBodyIsUnpackedAsItComes_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("gzip") << int(CompressedBody::Gzip);
        QTest::newRow("deflate") << int(CompressedBody::Deflate);
    }

    // The client names the encodings it unpacks itself.
    void aCompressedBodyIsUnpackedAsItComes()
    {
        QFETCH(int, format);
        // About 300,000 bytes once unpacked, so the body can reach the client in several pieces,
        // and a cut may fall inside the two bytes of ü or ß.
        const QByteArray page = QByteArray("<p>Grüße</p>\n").repeated(20000);
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/page", CompressedBody::route(page, 1, CompressedBody::Format(format), "text/html"));
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.get(server.url("/page").toString(), false));
        QVERIFY(recorder.waitFinished());
        QVERIFY(!recorder.last().error);
        QCOMPARE(recorder.last().text, QString::fromUtf8(page));
        // QNetworkAccessManager stops unpacking replies by itself once the caller sets this
        // header. The client must therefore be able to unpack both encodings named here.
        QCOMPARE(server.lastRequest().header("Accept-Encoding"), QByteArray("gzip, deflate"));
    }

    // The body's size `megabytes`, sent packed by `encoding` (or as it is).
    void aBodyPastItsLimitStopsTheRequest_data()
    {
        // Selects the limit that applies: 8 MB for text, 32 MB in binary mode.
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<QString>("why");
        const QString text = QStringLiteral("The answer is larger than 8 MB");
        const QString bytes = QStringLiteral("The answer is larger than 32 MB");
        // One megabyte over the limit and not packed, so the limit must also hold for bytes that
        // come in as they are.
        QTest::newRow("9 MB of text") << false << QByteArray() << 9 << text;
        QTest::newRow("256 MB of text in gzip") << false << QByteArray("gzip") << 256 << text;
        QTest::newRow("256 MB of text in deflate") << false << QByteArray("deflate") << 256 << text;
        QTest::newRow("256 MB of bytes in gzip") << true << QByteArray("gzip") << 256 << bytes;
    }

    // Stopped as the body grows past the limit: what was read is let go,
    // and the memory never holds the whole body.
    void aBodyPastItsLimitStopsTheRequest()
    {
        QFETCH(bool, binary);
        QFETCH(QByteArray, encoding);
        QFETCH(int, megabytes);
        QFETCH(QString, why);
        // One megabyte of a single repeated byte packs very small. The 256 MB come into being only
        // when the client unpacks them, so a limit on the bytes received would not stop them.
        const QByteArray block(1024 * 1024, 'x');
        const auto format = encoding == "gzip" ? CompressedBody::Gzip : CompressedBody::Deflate;
        const HttpRoute route = encoding.isEmpty() ? HttpRoute::text(block.repeated(megabytes))
                                                   : CompressedBody::route(block, megabytes, format);
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/big", route);
        QHttpExt http;
        http.setBinaryMode(binary);
        HttpRecorder recorder(&http);
        // Created just before the request, when the route is already in place, so that building
        // the body is not taken for growth caused by the client.
        const TestSupport::PeakMemory memory;
        QVERIFY(http.get(server.url("/big").toString(), false));
        QVERIFY(recorder.waitFinished());
        QVERIFY(recorder.last().error);
        QCOMPARE(recorder.last().errorText, why);
        QVERIFY(recorder.last().data.isEmpty());
        QVERIFY(recorder.last().text.isEmpty());
        // The row without packing sends 9 MB in all, far below the bound of 96 MB, so the check
        // would prove nothing there.
        if (!encoding.isEmpty())
            QVERIFY2(memory.growthBytes() < kMostBodyGrowth, qPrintable(QString::number(memory.growthBytes())));
    }

    // The two addresses point at each other. Since neither redirects to itself, the check for a
    // direct loop does not apply and the count of redirects has to end the chain.
    void redirectChainEndsAfterTenWithAnError()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute toB;
        toB.redirectTo = server.url("/b").toEncoded();
        HttpRoute toA;
        toA.redirectTo = server.url("/a").toEncoded();
        server.route("/a", toB);
        server.route("/b", toA);
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.get(server.url("/a").toString(), false));
        QVERIFY(recorder.waitFinished());
        // The first request and ten followed redirects make 11. The eleventh answer is a redirect
        // as well, and that one is refused.
        QCOMPARE(server.requestCount(), 11);
        QVERIFY(recorder.last().error);
        QCOMPARE(recorder.last().errorText, textOf(QNetworkReply::TooManyRedirectsError));
        // networkErrorText() returns an empty text for a code it does not know, and two empty
        // texts would pass the comparison above.
        QVERIFY(!recorder.last().errorText.isEmpty());
    }

    // A redirect may lead neither from an encrypted to a plain connection nor from the network to
    // a local file. The two cases carry different error codes.
    void redirectsToOtherSchemesAreRefused_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("code");
        QTest::newRow("https to http") << true << "http" << int(QNetworkReply::InsecureRedirectError);
        QTest::newRow("http to file") << false << "file" << int(QNetworkReply::ProtocolUnknownError);
    }

    void redirectsToOtherSchemesAreRefused()
    {
        QFETCH(bool, tls);
        QFETCH(QString, scheme);
        QFETCH(int, code);
        QVERIFY(TlsFixture::ensure());
        // Lets the client accept the test server's certificate. Otherwise the https row would fail
        // in the handshake, before any redirect is seen.
        QHttpExt::setCaCertificates({TlsFixture::caCertificate()});
        LocalHttpServer plain;
        QVERIFY(plain.start());
        plain.route("/plain", HttpRoute::text("plain"));
        QTemporaryDir folder;
        const QString localFile = folder.filePath("secret.txt");
        QFile file(localFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists and has content, so a client that followed the redirect would deliver
        // data and fail the check for empty data below.
        file.write("local secret");
        file.close();

        LocalHttpServer server;
        QVERIFY(server.start(tls));
        HttpRoute redirect;
        redirect.redirectTo = scheme == "file" ? QUrl::fromLocalFile(localFile).toEncoded()
                                               : plain.url("/plain").toEncoded();
        server.route("/go", redirect);
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.get(server.url("/go").toString(), false));
        QVERIFY(recorder.waitFinished());
        QVERIFY(recorder.last().error);
        QCOMPARE(recorder.last().errorText, textOf(QNetworkReply::NetworkError(code)));
        QVERIFY(recorder.last().data.isEmpty());
        // Shows for the https row that the plain server was not even contacted. In the file row no
        // redirect points to it, so there the empty data is the telling check.
        QCOMPARE(plain.requestCount(), 0);
    }

    void invalidUrlReturnsZeroAndEmitsNothing()
    {
        QHttpExt http;
        HttpRecorder recorder(&http);
        // The bracket opens an IPv6 address that is not closed, so QUrl rejects the address.
        const QString bad = "http://[bad/";
        QCOMPARE(http.post(bad, "body=1", false), 0);
        QCOMPARE(http.lastError(), QString("Invalid URL: %1").arg(bad));
        // Signals could also be queued, so the event loop runs for a moment before their absence
        // is checked.
        QTest::qWait(50);
        QVERIFY(recorder.order.isEmpty());

        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/after", HttpRoute::text("fine"));
        // The refused call was a post with a body. This request has to go out as a plain GET, so
        // nothing of the refused one may be left in the client.
        QVERIFY(http.get(server.url("/after").toString(), false));
        QVERIFY(recorder.waitFinished());
        QCOMPARE(server.lastRequest().method, QByteArray("GET"));
        QVERIFY(server.lastRequest().body.isEmpty());
        // lastError() speaks of the latest request: the text of the invalid address is gone after
        // a success.
        QVERIFY(http.lastError().isEmpty());
    }

    void invalidUrlWithShowErrorsShowsTheText()
    {
        // Has to exist before get(), because the box comes up inside that call and is counted
        // right after it.
        ModalBoxHelper boxes;
        QHttpExt http;
        QCOMPARE(http.get("http://[bad/", true), 0);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, QString("Invalid URL: http://[bad/"));
        QCOMPARE(boxes.boxes().first().icon, QMessageBox::Critical);
    }

    void failuresCarryTheTextOfTheirCode_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("code");
        QTest::newRow("404") << QByteArray("/missing") << int(QNetworkReply::ContentNotFoundError);
        QTest::newRow("403") << QByteArray("/forbidden") << int(QNetworkReply::ContentAccessDenied);
        QTest::newRow("500") << QByteArray("/broken") << int(QNetworkReply::InternalServerError);
        // The empty path stands for a port that nobody listens on; the test builds that address
        // itself instead of asking the server for one.
        QTest::newRow("refused") << QByteArray() << int(QNetworkReply::ConnectionRefusedError);
    }

    void failuresCarryTheTextOfTheirCode()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, code);
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/forbidden", HttpRoute::withStatus(403));
        server.route("/broken", HttpRoute::withStatus(500));
        const QString url = path.isEmpty() ? QStringLiteral("http://127.0.0.1:%1/").arg(closedLoopbackPort())
                                           : server.url(path).toString();
        ModalBoxHelper boxes;
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.get(url, true));
        QVERIFY(recorder.waitFinished());
        const QString expected = textOf(QNetworkReply::NetworkError(code));
        // Keeps the comparisons below from passing with two empty texts, should the client have no
        // text for the code.
        QVERIFY(!expected.isEmpty());
        const auto seen = recorder.last();
        QVERIFY(seen.error);
        QCOMPARE(seen.errorText, expected);
        QVERIFY(seen.text.isEmpty());
        QVERIFY(seen.data.isEmpty());
        // One text in three places: the record, the client's lastError() and the message box. The
        // box must appear exactly once.
        QCOMPARE(http.lastError(), expected);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, expected);
    }

    // Two requests overlap and the one started second fails first. Its error must stay in its own
    // record and not leak into the later success.
    void successAfterAFailureCarriesNoErrorText()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/slow", [] {
            HttpRoute route = HttpRoute::text("late");
            // Holds the first answer back for 300 ms, so the failing request overtakes it and
            // comes first in the recorder's list.
            route.pieceDelayMs = 300;
            return route;
        }());
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.get(server.url("/slow").toString(), false));
        QVERIFY(http.get(server.url("/missing").toString(), false));
        QVERIFY(recorder.waitFinished(2));
        QVERIFY(recorder.finished.at(0).error);
        QVERIFY(!recorder.finished.at(1).error);
        QVERIFY(recorder.finished.at(1).errorText.isEmpty());
    }

    // The texts are written out here and not taken from the client, so a changed wording or a
    // shifted code shows up. The numbers are the values of QNetworkReply::NetworkError.
    void errorTextTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0
                           << "No error condition. Note: When the HTTP protocol returns a redirect no error will be "
                              "reported. You can check if there is a redirect with the "
                              "QNetworkRequest::RedirectionTargetAttribute attribute.";
        QTest::newRow("1") << 1 << "The remote server refused the connection (the server is not accepting requests)";
        QTest::newRow("2") << 2
                           << "The remote server closed the connection prematurely, before the entire reply was "
                              "received and processed";
        QTest::newRow("3") << 3 << "The remote host name was not found (invalid hostname)";
        QTest::newRow("4") << 4 << "The connection to the remote server timed out";
        QTest::newRow("5") << 5 << "The operation was canceled via calls to abort() or close() before it was finished.";
        QTest::newRow("6") << 6
                           << "The SSL/TLS handshake failed and the encrypted channel could not be established. The "
                              "sslErrors() signal should have been emitted.";
        QTest::newRow("99") << 99 << "An unknown network-related error was detected";
        QTest::newRow("101") << 101
                             << "The connection to the proxy server was refused (the proxy server is not accepting "
                                "requests)";
        QTest::newRow("102") << 102
                             << "The proxy server closed the connection prematurely, before the entire reply was "
                                "received and processed";
        QTest::newRow("103") << 103 << "The proxy host name was not found (invalid proxy hostname)";
        QTest::newRow("104") << 104
                             << "The connection to the proxy timed out or the proxy did not reply in time to the "
                                "request sent";
        QTest::newRow("105") << 105
                             << "The proxy requires authentication in order to honour the request but did not accept "
                                "any credentials offered (if any)";
        QTest::newRow("199") << 199 << "An unknown proxy-related error was detected";
        QTest::newRow("201") << 201 << "The access to the remote content was denied (similar to HTTP error 401)";
        QTest::newRow("202") << 202 << "The operation requested on the remote content is not permitted";
        QTest::newRow("203") << 203 << "The remote content was not found at the server (similar to HTTP error 404)";
        QTest::newRow("204") << 204
                             << "The remote server requires authentication to serve the content but the credentials "
                                "provided were not accepted (if any)";
        QTest::newRow("205") << 205
                             << "The request needed to be sent again, but this failed for example because the upload "
                                "data could not be read a second time.";
        QTest::newRow("299") << 299 << "An unknown error related to the remote content was detected";
        QTest::newRow("301") << 301 << "The Network Access API cannot honor the request because the protocol is not known";
        QTest::newRow("302") << 302 << "The requested operation is invalid for this protocol";
        QTest::newRow("399") << 399
                             << "A breakdown in protocol was detected (parsing error, invalid or unexpected responses, "
                                "etc.)";
        // A number outside the table yields an empty text and not a general message, so callers
        // have to expect that.
        QTest::newRow("not a code") << 12345 << "";
    }

    void errorTextTable()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(QHttpExt::networkErrorText(QNetworkReply::NetworkError(code)), text);
    }

    void binaryModeLeavesTextEmpty()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end.
        server.route("/bin", HttpRoute::text(QByteArray("\x00\x01\xff", 3), "application/octet-stream"));
        QHttpExt http;
        http.setBinaryMode(true);
        HttpRecorder recorder(&http);
        QVERIFY(http.get(server.url("/bin").toString(), false));
        QVERIFY(recorder.waitFinished());
        QCOMPARE(recorder.last().data, QByteArray("\x00\x01\xff", 3));
        QVERIFY(recorder.last().text.isEmpty());
    }

    // The record can be removed while its reply is still running. The end is reported all the
    // same, with a null record, so receivers of the finish signals must check the pointer before
    // they use it.
    void replyWithoutRecordReachesReceiversAsNull()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/slow", [] {
            HttpRoute route = HttpRoute::text("late");
            // Long enough for the request to be still open when its record is removed and the
            // reply aborted.
            route.pieceDelayMs = 2000;
            return route;
        }());
        QHttpExt http;
        QPointer<QNetworkReply> reply;
        // Takes the reply out of the record while it exists. The signal comes within get(), so the
        // pointer is set when that call returns.
        connect(&http, &QHttpExt::sig_Started, this, [&](const QHttpExt::httpInfo* record) { reply = record->reply; });
        HttpRecorder recorder(&http);
        const int id = http.get(server.url("/slow").toString(), false);
        QVERIFY(reply);
        http.removeInfoById(id);
        reply->abort();
        // abort() emits the reply's finished signal before it returns, so the end is already
        // recorded and no wait is needed.
        QCOMPARE(recorder.finished.size(), 1);
        QVERIFY(recorder.last().null);
    }

    void httpsIsVerifiedAndTrustsTheExtraAuthorities()
    {
        QVERIFY(TlsFixture::ensure());
        LocalHttpServer server;
        QVERIFY(server.start(true));
        server.route("/secure", HttpRoute::text("encrypted"));
        QHttpExt http;
        HttpRecorder recorder(&http);

        // No extra authority is set yet, and the system does not know the one that signed the test
        // certificate, so the handshake has to fail.
        QVERIFY(http.get(server.url("/secure").toString(), false));
        QVERIFY(recorder.waitFinished());
        QVERIFY(recorder.last().error);
        QCOMPARE(recorder.last().errorText, textOf(QNetworkReply::SslHandshakeFailedError));

        QHttpExt::setCaCertificates({TlsFixture::caCertificate()});
        QCOMPARE(QHttpExt::caCertificates(), QList<QSslCertificate>({TlsFixture::caCertificate()}));
        QHttpExt fresh; // the first client keeps its failed TLS state for the host
        HttpRecorder trusted(&fresh);
        QVERIFY(fresh.get(server.url("/secure").toString(), false));
        QVERIFY(trusted.waitFinished());
        QVERIFY(!trusted.last().error);
        QCOMPARE(trusted.last().text, QString("encrypted"));
    }

    void aRefusedCertificateIsLoggedWithoutCredentialsOrQuery()
    {
        QVERIFY(TlsFixture::ensure());
        LocalHttpServer server;
        QVERIFY(server.start(true));
        LogCapture log;
        QHttpExt http;
        HttpRecorder recorder(&http);
        // The address carries additions that must not reach the log. No authority is set, so the
        // certificate is refused and the refusal logged.
        QVERIFY(http.get(withSecrets(server.url("/login")).toString(), false));
        QVERIFY(recorder.waitFinished());
        QVERIFY(recorder.last().error);
        const QString logged = log.text();
        // The logged address has to equal the bare one, closing quote included, so it must end
        // right after the path.
        QVERIFY2(logged.contains("QHttpExt::slot_NAM_sslErrors refused \"" + server.url("/login").toString() + "\""),
                 qPrintable(logged));
        QVERIFY2(!logged.contains("secret"), qPrintable(logged));
    }

    void fetchPixmapBlocksUntilTheImageArrived()
    {
        // Width and height differ, so a swap of the two would be noticed.
        const QByteArray png = MediaFixtures::png(QSize(3, 2));
        QVERIFY(!png.isEmpty());
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route("/logo.png", HttpRoute::text(png, "image/png"));
        QHttpExt http;
        QPixmap pixmap;
        // There is no wait here: when the call returns true, the pixmap has to be filled.
        QVERIFY(http.fetchPixmap(server.url("/logo.png").toString(), &pixmap));
        QCOMPARE(pixmap.size(), QSize(3, 2));
    }

    // The shared manager serves the GUI thread's clients without a proxy of their own.
    void aClientElsewhereOrWithItsOwnProxyHasItsOwnManager()
    {
        QNetworkAccessManager* shared = QT_EXT::Settings::networkAccessManager();
        QHttpExt plain;
        QCOMPARE(plain.networkManager(), shared);

        QHttpExt proxied;
        // Nothing is sent through this proxy. Its port 1 is just a mark by which the setting is
        // recognised in the manager below.
        proxied.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 1));
        QVERIFY(proxied.networkManager() != shared);
        QCOMPARE(proxied.networkManager()->proxy().port(), quint16(1));

        QThread worker;
        worker.start();
        // Created on the heap and without a parent: an object with a parent cannot be moved to
        // another thread, and this one has to be deleted in the worker.
        auto* elsewhere = new QHttpExt;
        elsewhere->moveToThread(&worker);
        QNetworkAccessManager* used = nullptr;
        // Runs in the worker, because a network manager may be used only in the thread it belongs
        // to. The blocking call returns after the lambda is done, so its reference to the local
        // variable stays valid. It would deadlock if the client still lived in the calling thread.
        QMetaObject::invokeMethod(elsewhere, [&] { used = elsewhere->networkManager(); }, Qt::BlockingQueuedConnection);
        QVERIFY(used != shared);
        QCOMPARE(used->thread(), &worker);
        // The client is deleted in its own thread and before quit(); afterwards no event loop
        // would be left to run the call.
        QMetaObject::invokeMethod(elsewhere, [elsewhere] { delete elsewhere; }, Qt::BlockingQueuedConnection);
        worker.quit();
        // A QThread must not be destroyed while it runs, so the test waits for its end before the
        // local variable goes away.
        QVERIFY(worker.wait(5000));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// moc code is included after it.
VELMORA_TEST_MAIN(TestQHttpExt)
#include "test_qhttpext.moc"
