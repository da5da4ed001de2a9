/*
 * Checks that HTTP header objects turn into text and back. The request cases build a header
 * through the constructor and setters and compare the complete toString() output, so order,
 * spelling and line ends all count. The response cases go the other way: they hand raw text to the
 * constructor and read the parsed fields. Each case builds its own headers, so no state passes
 * between them.
 */
#include "qtextlib/qhttprequestheader.h"
#include "qtextlib/qhttpresponseheader.h"
#include "tests/support/testmain.h"

using QT_EXT::QHttpRequestHeader;
using QT_EXT::QHttpResponseHeader;

class TestQHttpHeader : public QObject
{
    Q_OBJECT
private slots:
    void requestHeaderTextKeepsOrderAndSpelling()
    {
        QHttpRequestHeader header("GET", "/list.php", 1, 1);
        header.setValue("Host", "example.org");
        header.setValue("Accept", "*/*");
        header.setValue("accept", "text/xml"); // same name: replaced in place
        header.setContentType("application/x-www-form-urlencoded");
        header.setContentLength(7);
        QVERIFY(header.isValid());
        // Comparing the whole text pins down three rules at once: fields stay in insertion order,
        // "accept" changes the value but keeps the first spelling "Accept", and an empty line
        // closes the header.
        QCOMPARE(header.toString(), QString("GET /list.php HTTP/1.1\r\n"
                                           "Host: example.org\r\n"
                                           "Accept: text/xml\r\n"
                                           "Content-Type: application/x-www-form-urlencoded\r\n"
                                           "Content-Length: 7\r\n"
                                           "\r\n"));
        // Lookup ignores case, although the field was stored as "Host".
        QCOMPARE(header.value("HOST"), QString("example.org"));
        QVERIFY(header.hasContentLength());
        QCOMPARE(header.contentLength(), qint64(7));
        QVERIFY(!header.hasKey("User-Agent"));
    }

    void requestHeaderWithoutMethodIsInvalid()
    {
        QVERIFY(!QHttpRequestHeader().isValid());
        QVERIFY(!QHttpRequestHeader(QString(), "/").isValid());
        QHttpRequestHeader header("HEAD", "/x", 1, 0);
        QCOMPARE(header.toString(), QString("HEAD /x HTTP/1.0\r\n\r\n"));
    }

    void percentEscapesInThePathStayAsWritten()
    {
        // Decoding and encoding again would turn %2F into a path separator and %41 into "A", so
        // the path must pass through untouched. Leaving out the version arguments gives HTTP/1.1.
        const QHttpRequestHeader header("GET", "/music/ac%2Fdc/%3Cb%3E?q=%41");
        QCOMPARE(header.toString(), QString("GET /music/ac%2Fdc/%3Cb%3E?q=%41 HTTP/1.1\r\n\r\n"));
    }

    void responseHeaderIsRead()
    {
        // Repeated fields are joined with a comma, also across different spellings. A line that
        // starts with a blank or tab continues the previous value, its leading whitespace
        // shrinking to one space: "one" and "\t two" give "one two".
        const QHttpResponseHeader header("HTTP/1.1 301 Moved Permanently\r\n"
                                         "Location: /elsewhere\r\n"
                                         "Set-Cookie: a=1\r\n"
                                         "set-cookie: b=2\r\n"
                                         "X-Long: one\r\n"
                                         "\t two\r\n");
        QVERIFY(header.isValid());
        QCOMPARE(header.statusCode(), 301);
        QCOMPARE(header.reasonPhrase(), QString("Moved Permanently"));
        QCOMPARE(header.majorVersion(), 1);
        QCOMPARE(header.minorVersion(), 1);
        QCOMPARE(header.value("location"), QString("/elsewhere"));
        QCOMPARE(header.value("Set-Cookie"), QString("a=1, b=2"));
        QCOMPARE(header.value("X-Long"), QString("one two"));
        QVERIFY(header.toString().startsWith("HTTP/1.1 301 Moved Permanently\r\nLocation: /elsewhere\r\n"));
    }

    void responseHeaderLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("status");
        QTest::newRow("no reason") << "HTTP/1.0 200" << true << 200;
        QTest::newRow("LF line ends") << "HTTP/1.1 404 Not Found\nContent-Length: 0" << true << 404;
        QTest::newRow("not HTTP") << "ICY 200 OK" << false << 0;
        QTest::newRow("status not a number") << "HTTP/1.1 abc OK" << false << 0;
        // Validity and status are separate results: the bad field line makes the header invalid,
        // yet the 200 from the first line stays readable.
        QTest::newRow("line without colon") << "HTTP/1.1 200 OK\r\nbroken line" << false << 200;
        QTest::newRow("empty") << "" << false << 0;
    }
    void responseHeaderLines()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, status);
        const QHttpResponseHeader header(text);
        QCOMPARE(header.isValid(), valid);
        QCOMPARE(header.statusCode(), status);
        QVERIFY(!QHttpResponseHeader().isValid());
    }
};

VELMORA_TEST_MAIN(TestQHttpHeader)
#include "test_qhttpheader.moc"
