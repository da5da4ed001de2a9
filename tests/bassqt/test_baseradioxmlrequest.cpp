/*
 * Checks how a radio directory's XML reply, handed over in pieces or as a whole, turns into
 * reported stations or errors. The tests pair a TestRadioAPI, which records what is reported, with
 * a BaseRadioXmlRequest that points to it, so the API is declared first and outlives the request.
 * Data goes in through processData(), which stores and reads in one step, or through addData()
 * followed by parseReply(). The outcome is read from the API's lists and from the request's own
 * code, message, id and state.
 */
#include "bassqt/baseradioxmlrequest.h"
#include "tests/bassqt/testradioapi.h"
#include "tests/support/testmain.h"

using BASS::BaseRadioAPI;
using BASS::BaseRadioXmlRequest;
using TestRadio::TestRadioAPI;

namespace {

// The third name is escaped twice. Reading the XML once leaves an "&amp;" in it, and a second
// unescaping is needed to reach the "Jazz & Co" in kStationsFound. The first two names hold
// characters of several UTF-8 bytes, so small pieces cut through them.
const QByteArray kStationsXml = QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<stations>"
                                     "<station><name>Grüße FM</name><genre>Pop</genre></station>"
                                     "<station><name>日本 Radio</name><genre>J-Pop</genre></station>"
                                     "<station><name>Jazz &amp;amp; Co</name><genre>Jazz</genre></station>"
                                     "</stations>")
                                 .toUtf8();
const QStringList kStationsFound = {"Grüße FM|Pop", "日本 Radio|J-Pop", "Jazz & Co|Jazz"};

// pieceSize must be above zero, or the loop would not advance. mid() shortens the last piece when
// the size does not divide the data evenly.
void feedInPieces(BaseRadioXmlRequest& request, const QByteArray& data, int pieceSize)
{
    for (int at = 0; at < data.size(); at += pieceSize)
        request.processData(data.mid(at, pieceSize));
}

} // namespace

class TestBaseRadioXmlRequest : public QObject
{
    Q_OBJECT
private slots:
    void setRequestTypeResetsOnlyWhenAsked()
    {
        TestRadioAPI api;
        BaseRadioXmlRequest request(&api);
        request.setId(5);
        request.setUrl("http://host/list");
        request.setMessage("old message");
        request.setCode(2);
        request.setUserData(9);
        request.addData("<a/>");
        request.markFinished();

        request.setRequestType(7, false);
        QCOMPARE(request.getRequestType(), 7);
        QCOMPARE(request.getData(), QString("<a/>"));
        QCOMPARE(request.getMessage(), QString("old message"));
        QCOMPARE(request.getCode(), 2);

        // The reset clears what belongs to one reply, including the finished flag set by
        // markFinished(). The id and the URL survive it.
        request.setRequestType(8, true);
        QCOMPARE(request.getRequestType(), 8);
        QVERIFY(request.getData().isEmpty());
        QVERIFY(request.getMessage().isEmpty());
        QCOMPARE(request.getCode(), 0);
        QCOMPARE(request.getUserData(), 0);
        QVERIFY(!request.isFinished());
        QVERIFY(!request.isStopped());
        QCOMPARE(request.getId(), 5);
        QCOMPARE(request.getUrl(), QString("http://host/list"));
    }

    // Pieces split characters, entities, tags and element texts.
    void piecesGiveOneStationEachInOrder_data()
    {
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("1 byte") << 1;
        QTest::newRow("3 bytes") << 3;
        QTest::newRow("7 bytes") << 7;
        QTest::newRow("whole") << kStationsXml.size();
    }
    void piecesGiveOneStationEachInOrder()
    {
        QFETCH(int, pieceSize);
        TestRadioAPI api;
        api.setIncrementalParsing(true);
        BaseRadioXmlRequest request(&api);
        request.setRequestType(BaseRadioAPI::RequestSearch, true);
        feedInPieces(request, kStationsXml, pieceSize);
        QCOMPARE(api.stations, kStationsFound);
        QVERIFY(api.errors.isEmpty());
        // processData() joins its pieces into the full text, also where a piece ended inside a
        // character. addData() replaces the text instead.
        QCOMPARE(request.getData(), QString::fromUtf8(kStationsXml));
        QVERIFY(!request.isFinished());
    }

    // The reply is read as UTF-8 whatever its declaration says, in pieces
    // or whole, as the directory sends it.
    void aDeclaredEncodingDoesNotChangeTheReading_data()
    {
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("1 byte") << 1;
        // Zero selects the other path in the test, where decoded text goes through addData() and
        // parseReply(). It must not reach feedInPieces().
        QTest::newRow("whole") << 0;
    }
    void aDeclaredEncodingDoesNotChangeTheReading()
    {
        QFETCH(int, pieceSize);
        QByteArray latin1Declared = kStationsXml;
        // If the declaration were obeyed, the two UTF-8 bytes of "ü" would be read as two
        // characters and the names would no longer match kStationsFound.
        latin1Declared.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
        TestRadioAPI api;
        api.setIncrementalParsing(true);
        BaseRadioXmlRequest request(&api);
        request.setRequestType(BaseRadioAPI::RequestSearch, true);
        if (pieceSize > 0) {
            feedInPieces(request, latin1Declared, pieceSize);
        } else {
            request.addData(QString::fromUtf8(latin1Declared));
            api.parseReply(&request);
        }
        QCOMPARE(api.stations, kStationsFound);
        QVERIFY(api.errors.isEmpty());
    }

    void runningOutOfDataIsNoError()
    {
        TestRadioAPI api;
        BaseRadioXmlRequest request(&api);
        request.setId(3);
        request.setRequestType(BaseRadioAPI::RequestSearch, true);
        // The data stops inside the second station's name tag. The first station is complete and
        // is reported at once, while the open one is neither reported nor counted as an error.
        request.processData("<stations><station><name>A</name><genre>B</genre></station><station><na");
        QCOMPARE(api.stations, QStringList({"A|B"}));
        QVERIFY(api.errors.isEmpty());
        QCOMPARE(request.getId(), 3);
        QCOMPARE(request.getCode(), 0);
    }

    void dataThatIsNotXmlEndsTheRequest()
    {
        TestRadioAPI api;
        BaseRadioXmlRequest request(&api);
        request.setId(3);
        request.setRequestType(BaseRadioAPI::RequestSearch, true);
        // The p element is still open when html is closed, which no further data could repair,
        // unlike a reply that is merely cut short.
        request.processData("<html><p>Service down</html>");
        QCOMPARE(api.errors.size(), 1);
        QVERIFY(api.errors.first().startsWith(
            "The data returned from the server was not in the correct format.<br><b>"));
        QVERIFY(api.errors.first().endsWith("</b>"));
        // The fixed text takes 75 characters, 71 before the reason and 4 after it, so a size above
        // 80 proves that a reason of at least 6 characters is there.
        QVERIFY(api.errors.first().size() > 80); // the reader's reason between the tags
        QCOMPARE(api.errorRequests.first(), &request);
        QCOMPARE(request.getMessage(), api.errors.first());
        QCOMPARE(request.getCode(), 2);
        // The failure also takes the id from the request, so code handling the error has to
        // identify it by its pointer.
        QCOMPARE(request.getId(), 0);
        QVERIFY(request.isFinished());
        QVERIFY(!request.isStopped());
    }

    void statusErrorReplyIsReportedWithEveryPiece()
    {
        TestRadioAPI api;
        BaseRadioXmlRequest request(&api);
        request.setRequestType(BaseRadioAPI::RequestSearch, true);
        // The code is known after this piece but the message is not, so the first report is empty.
        // The second piece brings the message and a second report.
        request.processData("<response><code>2</code>");
        request.processData("<message>Bad &amp; worse</message></response>");
        QCOMPARE(api.errors, QStringList({"", "Bad & worse"}));
        QCOMPARE(request.getCode(), 2);
        QVERIFY(api.stations.isEmpty());
        QVERIFY(!request.isFinished());
    }

    void aWholeReplyReplacesTheDataAndGoesToTheReader()
    {
        TestRadioAPI api;
        BaseRadioXmlRequest request(&api);
        request.setRequestType(BaseRadioAPI::RequestSearch, true);
        const QString text = QString::fromUtf8(kStationsXml);
        // The first station element starts at index 49, so searching from 60 finds the second one,
        // at 107. The first half then holds the declaration and one whole station, the other half
        // the remaining two.
        const int half = text.indexOf("<station>", 60);
        request.addData(text.left(half));
        request.addData(text.mid(half)); // the data is the last text, the reader has both
        QCOMPARE(request.getData(), text.mid(half));
        api.parseReply(&request);
        QCOMPARE(api.stations, kStationsFound);
    }

    void errorStringIsEmptyWithoutTransport()
    {
        TestRadioAPI api;
        BaseRadioXmlRequest request(&api);
        QVERIFY(request.errorString().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestBaseRadioXmlRequest)
#include "test_baseradioxmlrequest.moc"
