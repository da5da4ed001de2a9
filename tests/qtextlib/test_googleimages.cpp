/*
 * Runs image searches against a local HTTP server that plays the service, and checks the request
 * sent, the results read from the JSON answer and the reporting of failures. A search sends its
 * request, the answer is parsed into a list of results, and signal_Ready then carries an error
 * text and a failure flag. The service address is static, so initTestCase() redirects it for all
 * tests, and a test that changes the address or the server's route puts it back. Some tests skip
 * the network and hand text straight to parseResults().
 */
#include "qtextlib/constants.h"
#include "qtextlib/googleimages.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

using QT_EXT::GoogleImageResult;
using QT_EXT::GoogleImages;
using namespace TestSupport;

namespace {

const QByteArray kSearchPath = "/ajax/services/search/images";

// An answer shaped like the service's: images inside responseData.results,
// members mostly strings, as the service writes them. Written with
// apostrophes for double quotes.
const QByteArray kAnswer = QByteArray(
    "{'responseData': {'results': ["
    "{'GsearchResultClass': 'GimageSearch', 'width': '500', 'height': '375', 'imageId': 'id1',"
    "'tbWidth': '130', 'tbHeight': '98', 'unescapedUrl': 'http://img.test/a b.jpg',"
    "'url': 'http://img.test/a%20b.jpg', 'visibleUrl': 'img.test', 'title': 'Tom &amp; <b>Jerry</b>',"
    "'titleNoFormatting': 'Tom &amp; Jerry', 'originalContextUrl': 'http://img.test/page',"
    "'content': '&quot;Cover&quot;', 'contentNoFormatting': 'It&#39;s a cover', 'tbUrl': 'http://tb.test/1',"
    "'extra': 'ignored'},"
    "{'GsearchResultClass': 'GimageSearch', 'title': 'second', 'width': 'abc', 'height': 120}"
    "], 'cursor': {'pages': [{'start': '0', 'label': 1}]}},"
    "'responseDetails': null, 'responseStatus': 200}")
                                .replace('\'', '"');

// Collects the titles in result order, so a comparison checks number and order at once.
QStringList titles(const GoogleImages& search)
{
    QStringList out;
    for (int i = 0; i < search.count(); ++i)
        out << search.result(i)->title;
    return out;
}

} // namespace

class TestGoogleImages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The built-in address has to be checked before setServiceUrl() replaces it below.
        QCOMPARE(GoogleImages::serviceUrl(), "http://" + QString(QT_EXT::kImageSearchHost));
        QVERIFY(m_server.start());
        // The server must be running before its address is known. The path is cut off because the
        // search adds its own.
        GoogleImages::setServiceUrl(m_server.url().toString(QUrl::RemovePath));
        m_server.route(kSearchPath, HttpRoute::text(kAnswer, "text/javascript"));
    }

    // Qt Test calls this before each test function and each data row, so lastRequest() and
    // requestCount() speak only of the current one.
    void init() { m_server.clearRequests(); }

    void searchAsksTheServiceForSmallImages_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("encoded");
        // Left bare, the ampersand would end the q parameter and the rest of the query would be
        // lost.
        QTest::newRow("separators of the query") << "Tom & Jerry?" << QByteArray("Tom%20%26%20Jerry%3F");
        // A bare # would start the fragment, which is not sent to a server, and a bare + is
        // commonly read as a blank.
        QTest::newRow("fragment mark and plus") << "T.N.T. #1 + 2" << QByteArray("T.N.T.%20%231%20%2B%202");
        // The percent sign itself becomes %25, otherwise it could be taken for the start of an
        // escape.
        QTest::newRow("slash, percent and equals") << "AC/DC 100% a=b" << QByteArray("AC%2FDC%20100%25%20a%3Db");
        // Letters beyond ASCII are escaped byte by byte as UTF-8: ö is the two bytes C3 B6.
        QTest::newRow("letters beyond ASCII") << "Björk" << QByteArray("Bj%C3%B6rk");
    }

    void searchAsksTheServiceForSmallImages()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, encoded);
        GoogleImages search;
        // The spy is connected before the search starts so that no signal can be missed.
        QSignalSpy ready(&search, &GoogleImages::signal_Ready);
        // Asks for "large", while the request expected below still says imgsz=small: the size
        // argument does not reach the address.
        search.search(query, "large");
        QVERIFY(ready.wait(10000));
        QCOMPARE(m_server.lastRequest().method, QByteArray("GET"));
        QCOMPARE(m_server.lastRequest().target,
                 kSearchPath + "?v=1.0&q=" + encoded + "&start=1&filter=0&rsz=8&imgsz=small");
    }

    void answerIsWalkedIntoResults()
    {
        GoogleImages search;
        QSignalSpy ready(&search, &GoogleImages::signal_Ready);
        search.search("tom", "small");
        QVERIFY(ready.wait(10000));
        // An empty text together with false is the form of a successful answer.
        QCOMPARE(ready.first(), (QVariantList{QString(), false}));
        QCOMPARE(search.count(), 2);
        const GoogleImageResult* image = search.result(0);
        QCOMPARE(image->imageId, QString("id1"));
        QCOMPARE(image->unescapedUrl, QString("http://img.test/a b.jpg"));
        QCOMPARE(image->url, QString("http://img.test/a%20b.jpg"));
        QCOMPARE(image->visibleUrl, QString("img.test"));
        // Entities are decoded but tags stay: the title arrives as "Tom &amp; <b>Jerry</b>" and
        // keeps its bold markup.
        QCOMPARE(image->title, QString("Tom & <b>Jerry</b>"));
        QCOMPARE(image->titleNoFormatting, QString("Tom & Jerry"));
        QCOMPARE(image->originalContextUrl, QString("http://img.test/page"));
        QCOMPARE(image->content, QString("\"Cover\""));
        QCOMPARE(image->contentNoFormatting, QString("It's a cover"));
        QCOMPARE(image->tbUrl, QString("http://tb.test/1"));
        // The service sends this number as the string '500'; it is converted on reading.
        QCOMPARE(image->width, 500);
        QCOMPARE(image->height, 375);
        QCOMPARE(image->tbWidth, 130);
        QCOMPARE(image->tbHeight, 98);
        // The second image has the text 'abc' as width, which reads as 0, and a real JSON number
        // as height, so both forms are accepted side by side.
        QCOMPARE(search.result(1)->width, 0);
        QCOMPARE(search.result(1)->height, 120);
        QList<GoogleImageResult*> all;
        search.results(all);
        // Pointers are compared here, so results() must hand out the very objects that result()
        // returns, in the same order, not copies.
        QCOMPARE(all, (QList<GoogleImageResult*>{search.result(0), search.result(1)}));
        // With two results the valid indexes are 0 and 1; an index outside that range gives null,
        // so callers have to test the pointer.
        QVERIFY(!search.result(-1));
        QVERIFY(!search.result(2));
    }

    void imagesAreFoundAtAnyDepth_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("arrays in arrays") << R"({"a": [[{"GsearchResultClass": "x", "title": "1"}],
                                                {"b": {"GsearchResultClass": "x", "title": "2"}}]})"
                                          << QStringList{"1", "2"};
        // The walk stops at an object that has the image class, so the inner one is not reported
        // as a result of its own.
        QTest::newRow("image inside an image is not walked")
            << R"({"a": {"GsearchResultClass": "x", "title": "outer", "inner": {"GsearchResultClass": "x"}}})"
            << QStringList{"outer"};
        // The object z stands first in the text but a is found first, because QJsonObject keeps
        // its members sorted by key.
        QTest::newRow("members in key order") << R"({"z": {"GsearchResultClass": "x", "title": "z"},
                                                     "a": {"GsearchResultClass": "x", "title": "a"}})"
                                              << QStringList{"a", "z"};
        // Only values below the root object are looked at; the root itself is not tested for being
        // an image.
        QTest::newRow("answer that is the image itself") << R"({"GsearchResultClass": "x", "title": "t"})"
                                                         << QStringList();
        // An array at the root yields nothing, although arrays further down are walked.
        QTest::newRow("array answer") << R"([{"GsearchResultClass": "x", "title": "t"}])" << QStringList();
        QTest::newRow("no image class") << R"({"a": {"title": "t"}})" << QStringList();
        QTest::newRow("not json") << "<html>busy</html>" << QStringList();
    }

    void imagesAreFoundAtAnyDepth()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, found);
        GoogleImages search;
        search.parseResults(answer);
        QCOMPARE(titles(search), found);
    }

    void numbersThatAreNoNumbersReadAsZero_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("read");
        QTest::newRow("text") << R"("abc")" << 0;
        // Leading digits do not help: the whole text has to be a number, so "12px" gives 0 and not
        // 12.
        QTest::newRow("unit") << R"("12px")" << 0;
        // A fraction is not cut to 1; it counts as no whole number and reads as 0.
        QTest::newRow("fraction") << "1.5" << 0;
        QTest::newRow("empty") << R"("")" << 0;
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("json number") << "640" << 640;
    }

    void numbersThatAreNoNumbersReadAsZero()
    {
        QFETCH(QString, width);
        QFETCH(int, read);
        GoogleImages search;
        // The row's text is put into the JSON as it stands, so the rows bring their own quotes:
        // "abc" in quotes is a JSON string, 640 without them a JSON number.
        search.parseResults(QStringLiteral(R"({"r": {"GsearchResultClass": "x", "width": %1}})").arg(width));
        QCOMPARE(search.count(), 1);
        QCOMPARE(search.result(0)->width, read);
    }

    // Each answer appends to the list the latest search cleared.
    void answersOfOverlappingSearchesShareTheResults()
    {
        GoogleImages search;
        search.parseResults(R"({"r": {"GsearchResultClass": "x", "title": "old"}})");
        QSignalSpy ready(&search, &GoogleImages::signal_Ready);
        search.search("first", "small");
        // Starts while the first search is still under way; the first one is not cancelled, and
        // both answers are awaited below.
        search.search("second", "small");
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 2, 10000);
        QCOMPARE(m_server.requestCount(), 2);
        // Two answers with two images each make four results. The entry "old" is gone because
        // starting a search cleared the list.
        QCOMPARE(search.count(), 4);
        QVERIFY(!titles(search).contains("old"));
    }

    void answersOfOtherRequestsAreIgnored()
    {
        GoogleImages search;
        QSignalSpy ready(&search, &GoogleImages::signal_Ready);
        QT_EXT::QHttpExt::httpInfo stranger;
        // No search was started, so this id cannot belong to a request of this object, and the
        // otherwise valid answer must be dropped without a signal.
        stranger.id = 12345;
        stranger.text = QString::fromUtf8(kAnswer);
        search.slot_Finished(&stranger);
        search.slot_Finished(nullptr);
        QCOMPARE(ready.size(), 0);
        QCOMPARE(search.count(), 0);
    }

    void networkFailureReportsTheErrorText()
    {
        m_server.route(kSearchPath, HttpRoute::withStatus(503));
        ModalBoxHelper boxes;
        GoogleImages search;
        QSignalSpy ready(&search, &GoogleImages::signal_Ready);
        search.search("tom", "small");
        QVERIFY(ready.wait(10000));
        // The normal route is put back before the results are checked, so a failing check below
        // does not leave the 503 to the tests that follow.
        m_server.route(kSearchPath, HttpRoute::text(kAnswer, "text/javascript"));
        QVERIFY(ready.first().at(1).toBool());
        QVERIFY(!ready.first().at(0).toString().isEmpty());
        QCOMPARE(search.count(), 0);
    }

    void searchThatCannotStartReportsOnce()
    {
        const QString address = GoogleImages::serviceUrl();
        // The blank in the host name makes the address invalid, so the search fails before
        // anything is sent.
        GoogleImages::setServiceUrl("http://bad host");
        ModalBoxHelper boxes;
        GoogleImages search;
        QSignalSpy ready(&search, &GoogleImages::signal_Ready);
        search.search("tom", "small");
        // Restored ahead of the checks, since a failing QCOMPARE returns at once and would leave
        // the bad address to later tests.
        GoogleImages::setServiceUrl(address);
        // No event loop has run since search() was called, so the signal must have been emitted
        // inside that call.
        QCOMPARE(ready.size(), 1);
        QVERIFY(ready.first().at(1).toBool());
        QVERIFY(ready.first().at(0).toString().contains("bad host"));
        QVERIFY(boxes.waitForBoxes(1));
        // Leaves time for a second message box to appear, so that the count of one means
        // something.
        QTest::qWait(200);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, ready.first().at(0).toString());
        QCOMPARE(m_server.requestCount(), 0);
    }

    void emptyQueryStartsNothing()
    {
        GoogleImages search;
        search.parseResults(R"({"r": {"GsearchResultClass": "x", "title": "kept"}})");
        // An empty query returns before the list is cleared: earlier results stay and no request
        // goes out.
        search.search(QString(), "small");
        QTest::qWait(200);
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(titles(search), QStringList{"kept"});
    }

private:
    // One server serves the whole run; its routes carry over from test to test, while init()
    // clears its recorded requests.
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestGoogleImages)
#include "test_googleimages.moc"
