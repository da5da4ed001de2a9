/*
 * Checks how BASS::BaseRadioAPI tracks requests by id, ends and parses them, keeps the signed-in
 * user and stores its cache. The tests drive a TestRadioAPI, whose lists record events, errors and
 * parsed tokens, and whose urls map gives an operation its address; without one, nothing is
 * started. Network tests share one local server, started and given its routes before the first
 * test. The user is static state, so it is reset after each test. Cache files are written in the
 * background, so tests wait for the writes before reading.
 */
#include "bassqt/baseradioapi.h"
#include "qtextlib/qhttpext.h"
#include "tests/bassqt/testradioapi.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QDataStream>
#include <QTemporaryDir>

using BASS::BaseRadioAPI;
using BASS::BaseRadioXmlRequest;
using TestRadio::TestRadioAPI;
using namespace TestSupport;

using RequestPtr = QSharedPointer<BaseRadioXmlRequest>;

namespace {

// The deleter is deleteLater, so a request dropped by its last pointer while one of its own
// signals is being handled is destroyed later by the event loop, not under the running code.
RequestPtr makeRequest(BaseRadioAPI* api, int id, bool finished)
{
    RequestPtr request(new BaseRadioXmlRequest(api), &QObject::deleteLater);
    request->setId(id);
    if (finished)
        request->markFinished();
    return request;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each byte goes through quint8 first: a plain char may be signed, and 0xff would then widen to
// 0xffffffff and spoil the higher bytes. 00 00 01 02 gives 258. The caller makes sure that four
// bytes exist from at on.
quint32 bigEndian32(const QByteArray& bytes, int at)
{
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 | quint32(quint8(bytes[at + 2])) << 8
        | quint32(quint8(bytes[at + 3]));
}

} // namespace

class TestBaseRadioAPI : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.route("/status", HttpRoute::text("<r><code>3</code><message>Created</message></r>", "text/xml"));
        m_server.route("/languages", HttpRoute::text("<languages><language>de</language></languages>", "text/xml"));
        m_server.route("/list", HttpRoute::text("<stations/>", "text/xml"));
    }

    void cleanup()
    {
        // The user belongs to the class, not to an api object, so it would otherwise leak into the
        // next test.
        BaseRadioAPI::setUser(BaseRadioAPI::User());
    }

    void addingARequestDropsTheFinishedOnes()
    {
        TestRadioAPI api;
        for (int id = 1; id <= 4; ++id)
            api.addRequest(makeRequest(&api, id, false));
        for (int id = 1; id <= 3; ++id)
            api.findRequest(id)->markFinished();
        // Marking a request finished does not remove it. Requests 1 to 3 can still be found here
        // and go when request 5 is added; number 4 is still running and keeps the api busy.
        QVERIFY(api.findRequest(1));
        QVERIFY(api.isBusy());

        api.addRequest(makeRequest(&api, 5, false));
        for (int id = 1; id <= 3; ++id)
            QVERIFY(!api.findRequest(id));
        QVERIFY(api.findRequest(4));
        QVERIFY(api.findRequest(5));
        QVERIFY(api.events.isEmpty());
    }

    void aRequestUnderTheSameIdEndsTheEarlierOneFirst()
    {
        TestRadioAPI api;
        const RequestPtr earlier = makeRequest(&api, 7, false);
        api.addRequest(earlier);
        const RequestPtr later = makeRequest(&api, 7, false);
        // The event still names id 7 although the earlier request ends with id 0, so the end is
        // reported before the id is cleared. Only then can a lookup of 7 mean the later request.
        api.addRequest(later);
        QCOMPARE(api.events, QStringList({"finished 7 ok"}));
        QVERIFY(earlier->isStopped());
        QVERIFY(earlier->isFinished());
        QCOMPARE(earlier->getId(), 0);
        QCOMPARE(api.findRequest(7), later);
    }

    void finishingAnUnknownIdStillSignals()
    {
        TestRadioAPI api;
        // The second argument is the error flag, which turns the event's ending from ok to error.
        api.finishRequest(42, true);
        QCOMPARE(api.events, QStringList({"finished 42 error"}));
    }

    void stoppingReportsTheEndThenMarksTheRequest()
    {
        TestRadioAPI api;
        const RequestPtr request = makeRequest(&api, 9, false);
        api.addRequest(request);
        api.stopRequestById(9);
        QCOMPARE(api.events, QStringList({"finished 9 ok"}));
        QVERIFY(request->isStopped());
        QVERIFY(request->isFinished());
        QCOMPARE(request->getId(), 0);
        QVERIFY(!api.isBusy());
        // Stopping an unknown id stays silent, unlike finishRequest, which signals even then.
        api.stopRequestById(10);
        QCOMPARE(api.events.size(), 1);
    }

    void stopAllStopsTheRunningRequestsInIdOrder()
    {
        TestRadioAPI api;
        api.addRequest(makeRequest(&api, 3, false));
        // Already finished, so it gets no event; adding request 1 drops it anyway. Ids are added
        // as 3, 2, 1 but stopped as 1, 3, which shows that the order comes from the id and not
        // from insertion.
        api.addRequest(makeRequest(&api, 2, true));
        api.addRequest(makeRequest(&api, 1, false));
        api.stopAllRequests();
        QCOMPARE(api.events, QStringList({"finished 1 ok", "finished 3 ok"}));
        QVERIFY(!api.isBusy());
    }

    void statusRepliesGiveCodeAndMessage_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("code 2") << "<r><code>2</code><message>Bad</message></r>" << 2 << "Bad";
        QTest::newRow("status error") << "<r><status>error</status><message>No</message></r>" << 1 << "No";
        QTest::newRow("status ok") << "<r><status>ok</status></r>" << 0 << "";
        QTest::newRow("code not a number") << "<r><code>abc</code></r>" << 0 << "";
        // A number in code wins over the status word, which by itself would give 1.
        QTest::newRow("server's own code") << "<r><code>17</code><status>error</status></r>" << 17 << "";
        QTest::newRow("entities") << "<r><message>A &amp; B</message></r>" << 0 << "A & B";
        QTest::newRow("no status") << "<stations/>" << 0 << "";
    }
    void statusRepliesGiveCodeAndMessage()
    {
        QFETCH(QString, reply);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestRadioAPI api;
        BaseRadioXmlRequest request(&api);
        request.addData(reply);
        // Of the codes in the table, 2 alone makes an error reply; 1 and 17 are kept in the
        // request but do not count as one.
        QCOMPARE(api.isErrorReply(&request), code == 2);
        QCOMPARE(request.getCode(), code);
        QCOMPARE(request.getMessage(), message);
    }

    void aStatusReplySeenIsReadAgainWhenItsRequestEnds()
    {
        TestRadioAPI api;
        const RequestPtr request = makeRequest(&api, 11, false);
        request->setRequestType(BaseRadioAPI::RequestAddFavorite, false);
        request->addData("<r><status>error</status><message>Not yours</message></r>");
        api.addRequest(request);
        // For this type, parsing just notes that a status reply came, so the code is still 0
        // afterwards. finishRequest reads the code and message from the kept text.
        api.parseReply(request.data());
        QCOMPARE(request->getCode(), 0);

        api.finishRequest(11, false);
        QCOMPARE(request->getCode(), 1);
        QCOMPARE(request->getMessage(), QString("Not yours"));
        // A code set after the first end survives a second finishRequest, so the status is not
        // read into the request twice.
        request->setCode(5);
        api.finishRequest(11, false);
        QCOMPARE(request->getCode(), 5);
    }

    void parseReplyRunsTheOperationOfTheType()
    {
        TestRadioAPI api;
        BaseRadioXmlRequest custom(&api);
        custom.setRequestType(BaseRadioAPI::RequestCustom, true);
        custom.addData("<a><b>text</b><c/></a>");
        api.parseReply(&custom);
        // Each start tag is recorded with its parent, and text by itself. That c is again in a,
        // not in b, shows that the parent goes back when an element ends.
        QCOMPARE(api.tokens, QStringList({"<a in >", "<b in a>", "text", "<c in a>"}));

        api.tokens.clear();
        BaseRadioXmlRequest failedStation(&api);
        failedStation.setRequestType(BaseRadioAPI::RequestFailedStation, true);
        failedStation.addData("<a><b>text</b></a>");
        api.parseReply(&failedStation);
        // A failed-station reply is left unread: there are no tokens, and the parser has not
        // reached the end.
        QVERIFY(api.tokens.isEmpty());
        QVERIFY(!failedStation.getParser()->atEnd());
    }

    void aStoppedRequestIsNotParsed()
    {
        TestRadioAPI api;
        const RequestPtr request = makeRequest(&api, 12, false);
        request->setRequestType(BaseRadioAPI::RequestCustom, false);
        request->addData("<a><b/></a>");
        api.addRequest(request);
        // The same type yields tokens when it is parsed normally, so the empty list comes from the
        // stop.
        api.stopRequest(request.data());
        api.parseReply(request.data());
        QVERIFY(api.tokens.isEmpty());
    }

    void requestKeyIsTheUrlCheckValue()
    {
        const QString url = "http://example.org/list?genre=Jazz";
        QCOMPARE(BaseRadioAPI::requestKey(url), QT_EXT::QHttpExt::urlHash(url));
        // An empty URL has key 0, the value that the starters return when they start nothing.
        QCOMPARE(BaseRadioAPI::requestKey(QString()), 0);
    }

    void base64FollowsRfc4648_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("f") << QByteArray("f") << "Zg==";
        QTest::newRow("fo") << QByteArray("fo") << "Zm8=";
        QTest::newRow("foo") << QByteArray("foo") << "Zm9v";
        QTest::newRow("foobar") << QByteArray("foobar") << "Zm9vYmFy";
        // The bits 11111011 11111111 split into 62, 63 and, padded with two zero bits, 60: the
        // characters +, / and 8, then one = for the missing third byte. Bytes above 127 would go
        // wrong if treated as signed.
        QTest::newRow("high bytes") << QByteArray("\xfb\xff") << "+/8=";
    }
    void base64FollowsRfc4648()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoded);
        QCOMPARE(BaseRadioAPI::toBase64(bytes.constData(), bytes.size()), encoded);
    }

    void theSignedInUserIsKeptOnce()
    {
        BaseRadioAPI::User user;
        user.userId = "17";
        user.userName = "anna";
        user.passwordHash = "hash";
        BaseRadioAPI::setUser(user);
        QCOMPARE(BaseRadioAPI::getUser().userName, QString("anna"));
        // setUser replaces the whole record, so changing one field starts from a copy of the
        // current user; that is how userId 17 survives the new city.
        BaseRadioAPI::User moved = BaseRadioAPI::getUser();
        moved.city = "Graz";
        BaseRadioAPI::setUser(moved);
        BaseRadioAPI::User copy;
        BaseRadioAPI::currentUser(copy);
        QCOMPARE(copy.userId, QString("17"));
        QCOMPARE(copy.city, QString("Graz"));
    }

    void checkingAnotherAccountLeavesTheSignedInUser()
    {
        BaseRadioAPI::User signedIn;
        signedIn.userName = "anna";
        BaseRadioAPI::setUser(signedIn);
        BaseRadioAPI::User other;
        other.userName = "ben";
        TestRadioAPI api;

        QVERIFY(!api.checkUserLogin(other, false)); // no sign-in URL
        QCOMPARE(api.loginUser, QString("ben"));
        // The signed-in user has to stay both when the check fails, as here, and when it succeeds
        // below.
        QCOMPARE(BaseRadioAPI::getUser().userName, QString("anna"));

        api.urls[BaseRadioAPI::RequestLogin] = m_server.url("/status").toString();
        QVERIFY(api.checkUserLogin(other, false));
        QCOMPARE(BaseRadioAPI::getUser().userName, QString("anna"));
    }

    void checkLoginReturnsTheReplyMessage()
    {
        TestRadioAPI api;
        api.urls[BaseRadioAPI::RequestLogin] = m_server.url("/status").toString();
        QString message;
        // The result is true although the reply carries code 3, so it does not tell the outcome
        // that the server reported.
        QVERIFY(api.checkLogin(message, false));
        QCOMPARE(api.getParseRequestType(), int(BaseRadioAPI::RequestLogin));
        QCOMPARE(api.getParseRequest()->getData(), QString("<r><code>3</code><message>Created</message></r>"));
        // The base only notes the status reply; the client's operation reads it.
        QVERIFY(message.isEmpty());
    }

    void synchronousRequestsParseTheReplyInTheParseRequest()
    {
        TestRadioAPI api;
        QVERIFY(!api.getLanguages()); // no URL, no request
        api.urls[BaseRadioAPI::RequestLanguages] = m_server.url("/languages").toString();
        QVERIFY(api.getLanguages());
        QCOMPARE(api.getParseRequestType(), int(BaseRadioAPI::RequestLanguages));
        // The parser at its end, with the root element closed last, shows that the reply was
        // parsed completely before the call returned.
        QVERIFY(api.getParseRequest()->getParser()->atEnd());
        QCOMPARE(api.getParseRequest()->getParser()->lastEndElement(), QString("languages"));

        // The placeholder is added to the finished text, because QUrl may encode a lone percent
        // sign as %25 and the id would then have no place to go.
        api.urls[BaseRadioAPI::RequestAddFavorite] = m_server.url("/status").toString() + "?id=%1";
        QVERIFY(api.addFavorite("ABC"));
        QCOMPARE(m_server.lastRequest().target, QByteArray("/status?id=ABC"));
        QCOMPARE(api.getParseRequestType(), int(BaseRadioAPI::RequestAddFavorite));
    }

    void dialogRequestsRunHiddenOrModal()
    {
        TestRadioAPI api;
        QVERIFY(!api.changePassword());
        api.urls[BaseRadioAPI::RequestNewAccount] = m_server.url("/status").toString();
        QVERIFY(api.createAccount(false));
        QCOMPARE(api.getParseRequestType(), int(BaseRadioAPI::RequestNewAccount));

        api.urls[BaseRadioAPI::RequestPassword] = m_server.url("/status").toString();
        QVERIFY(api.changePassword()); // modal; it closes itself when the reply is in
        QCOMPARE(api.getParseRequestType(), int(BaseRadioAPI::RequestPassword));
        QCOMPARE(api.getParseRequest()->getData(), QString("<r><code>3</code><message>Created</message></r>"));
    }

    void startersGiveTheRequestType()
    {
        m_server.clearRequests();
        TestRadioAPI api;
        // The queries differ on purpose: a request's id is computed from its URL, and two equal
        // URLs would share an id, so the second would end the first.
        api.urls[BaseRadioAPI::RequestHistory] = m_server.url("/list?all").toString();
        api.urls[BaseRadioAPI::RequestTopTen] = m_server.url("/list?top").toString();
        api.urls[BaseRadioAPI::RequestSearch] = m_server.url("/list").toString() + "?q=%1";
        api.urls[BaseRadioAPI::RequestFailedStation] = m_server.url("/list").toString() + "?failed=%1";
        api.urls[BaseRadioAPI::RequestCustom] = m_server.url("/list?custom").toString();

        const int history = api.requestHistory(false);
        const int topTen = api.requestHistory(true);
        const int search = api.searchStations("jazz", true);
        const int custom = api.requestCustom(1007);
        QVERIFY(history != 0 && topTen != 0 && search != 0 && custom != 0);
        // These lookups come before the next requests are started, since adding one drops those
        // that have finished.
        QCOMPARE(api.findRequest(history)->getRequestType(), int(BaseRadioAPI::RequestHistory));
        QCOMPARE(api.findRequest(topTen)->getRequestType(), int(BaseRadioAPI::RequestTopTen));
        QCOMPARE(api.findRequest(search)->getUrl(), m_server.url("/list").toString() + "?q=jazz");
        QCOMPARE(api.findRequest(custom)->getRequestType(), int(BaseRadioAPI::RequestCustom));
        QCOMPARE(api.findRequest(custom)->getUserData(), 1007);

        // An empty station id starts no request. The five awaited below are history, top ten,
        // search, custom and X1.
        api.reportFailedStation(QString());
        api.reportFailedStation("X1");
        // reportFailedStation hands back no id here, so the test computes it from the same URL
        // text.
        const int failed = BaseRadioAPI::requestKey(m_server.url("/list").toString() + "?failed=X1");
        QCOMPARE(api.findRequest(failed)->getRequestType(), int(BaseRadioAPI::RequestFailedStation));
        QVERIFY(m_server.waitForRequests(5));
        QVERIFY(api.waitForFinish(failed));
    }

    void aStarterWithoutUrlStartsNothing()
    {
        TestRadioAPI api;
        QCOMPARE(api.requestGenres(false), 0);
        QCOMPARE(api.requestCustom(1), 0);
        QVERIFY(api.events.isEmpty());
        QVERIFY(api.errors.isEmpty());
    }

    void cacheFileIsTheCompressedTextAsOneByteArray()
    {
        QTemporaryDir folder;
        TestRadioAPI api;
        api.cacheFolder = folder.path();
        // The umlaut and the sharp s take two bytes each in UTF-8, so a size counted in characters
        // would not match the stored one.
        const QString text = "<genres><genre>Grüße &amp; Jazz</genre></genres>";

        api.saveCache(text.toUtf8(), "genres.xml");
        api.waitForCacheWrites();
        QVERIFY(!QFile::exists(folder.filePath("genres.xml")));
        const QByteArray bytes = fileBytes(folder.filePath("genres.dat"));
        QVERIFY(bytes.size() > 8);
        // The file starts with the length of what follows, as QDataStream writes a QByteArray: 60
        // bytes in total would store 56. The rest is qCompress output, the uncompressed size and
        // then the zlib data, so qUncompress takes it from byte 4.
        QCOMPARE(bigEndian32(bytes, 0), quint32(bytes.size() - 4));
        QCOMPARE(bigEndian32(bytes, 4), quint32(text.toUtf8().size()));
        QCOMPARE(quint8(bytes[8]), quint8(0x78)); // a zlib stream
        QCOMPARE(qUncompress(bytes.mid(4)), text.toUtf8());

        QString loaded;
        QVERIFY(api.loadCache(loaded, "genres.dat"));
        QCOMPARE(loaded, text);
    }

    void cacheNamesAndPaths()
    {
        QTemporaryDir folder;
        // A folder whose own name ends in .xml: the extension may change in the file name only, or
        // the path would point into a lists.dat folder that does not exist.
        QVERIFY(QDir(folder.path()).mkdir("lists.xml"));
        TestRadioAPI api;
        api.cacheFolder = folder.path();

        const QString absolute = folder.filePath("lists.xml/networks.xml");
        api.saveCache("<networks/>", absolute);
        api.waitForCacheWrites();
        QVERIFY(QFile::exists(folder.filePath("lists.xml/networks.dat")));
        QString loaded;
        QVERIFY(api.loadCache(loaded, folder.filePath("lists.xml/networks.dat")));
        QCOMPARE(loaded, QString("<networks/>"));

        // An empty text is a valid cache entry. Loading it gives true and overwrites the old text,
        // whereas a missing file gives false and leaves the text alone.
        api.saveCache(QByteArray(), "empty.xml");
        api.waitForCacheWrites();
        loaded = "before";
        QVERIFY(api.loadCache(loaded, "empty.dat"));
        QVERIFY(loaded.isEmpty());
    }

    void aMissingOrDamagedCacheGivesFalseAndKeepsTheText()
    {
        QTemporaryDir folder;
        TestRadioAPI api;
        api.cacheFolder = folder.path();
        QString text = "unchanged";
        QVERIFY(!api.loadCache(text, "missing.dat"));
        QCOMPARE(text, QString("unchanged"));

        QFile damaged(folder.filePath("damaged.dat"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        QDataStream out(&damaged);
        // The length in front is correct, so loading gets as far as unpacking and fails there. The
        // size 21 is 4 header bytes plus 17 characters; it must be given because the literal holds
        // zero bytes, where a plain C string would end.
        out << QByteArray("\x00\x00\x00\x10not a zlib stream", 21);
        damaged.close();
        QVERIFY(!api.loadCache(text, "damaged.dat"));
        QCOMPARE(text, QString("unchanged"));

        QFile truncated(folder.filePath("truncated.dat"));
        QVERIFY(truncated.open(QIODevice::WriteOnly));
        // Three bytes are fewer than the four of the length field, so reading breaks off before
        // any data.
        truncated.write("\x00\x00\x01", 3);
        truncated.close();
        QVERIFY(!api.loadCache(text, "truncated.dat"));
        QCOMPARE(text, QString("unchanged"));
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBaseRadioAPI)
#include "test_baseradioapi.moc"
