/*
 * Exercises the Last.fm track actions against a local HTTP server and compares what the server
 * received with what the user was shown. The endpoint is static state, set once for the whole run,
 * while the reply route and the recorded requests are reset before each test function or data row.
 * Message boxes are collected by a helper, so a test starts an action, waits for the expected
 * number of boxes and then reads texts and requests. The last two tests enter through LastFMApi,
 * which puts a confirmation dialog in front of the same request.
 */
#include "bassqt/digesthelpers.h"
#include "player/music/lastfm_api1.h"
#include "player/music/lastfmapi.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QInputDialog>
#include <QRegularExpression>
#include <QScopeGuard>

using TestSupport::DialogAnswers;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// The endpoint is set to the server's base address, so this path has to be added by the class
// under test.
const QByteArray kXmlRpcTarget = "/1.0/rw/xmlrpc.php";
const QString kActionHash = md5HexUtf8(QStringLiteral("secret"));

// The word OK in the string value is what the tests expect to be shown as "Succeeded".
QByteArray xmlRpcOk()
{
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>OK</string></value></param>"
           "</params></methodResponse>";
}

// The reason goes into the XML unescaped, so a caller that wants markup characters in it must pass
// them as entities.
QByteArray xmlRpcFault(const QByteArray& reason)
{
    return "<?xml version=\"1.0\"?><methodResponse><fault><value><struct><member><name>faultCode</name><value>"
           "<int>4</int></value></member><member><name>faultString</name><value><string>"
        + reason + "</string></value></member></struct></value></fault></methodResponse>";
}

// Sets artist and title only; the two joined as "A - B" are the text seen in the prompt and in the
// refusal message.
BASS::Song actionSong(const QString& artist, const QString& title)
{
    BASS::Song song;
    song.SetArtist(artist);
    song.SetTitle(title);
    return song;
}

// The string parameters of a method call, in order.
QStringList callParameters(const QByteArray& body)
{
    QStringList values;
    // The lazy group ends at the first closing tag, so each parameter gives its own match.
    // Entities stay as sent, which lets the tests check the escaping, and parameters that are not
    // strings are skipped.
    static const QRegularExpression parameter(QStringLiteral("<param><value><string>(.*?)</string></value></param>"));
    auto matches = parameter.globalMatch(QString::fromUtf8(body));
    while (matches.hasNext())
        values << matches.next().captured(1);
    return values;
}

} // namespace

// The Last.fm XML-RPC track actions: the signed request, the guard against
// a second call, the answers, and the confirmation prompt before them.
class TestLastFM_API1 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Applies to every LastFM_API1 made later, including the requests that start from
        // LastFMApi.
        LastFM_API1::setEndpoint(m_server.url().toString());
    }

    void init()
    {
        // theAnswerIsShown replaces this route for each of its rows, so the OK reply has to be put
        // back before every test.
        m_server.route(kXmlRpcTarget, HttpRoute::text(xmlRpcOk(), "text/xml"));
        m_server.clearRequests();
    }

    void anActionIsOneSignedPost()
    {
        ModalBoxHelper boxes;
        LastFM_API1 api;
        api.loveTrack(QStringLiteral("bob&co"), kActionHash, actionSong("A&B", "T<1>"), false);
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList {"Succeeded"});
        QCOMPARE(m_server.requestCount(), 1);
        const auto request = m_server.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, kXmlRpcTarget);
        QCOMPARE(request.header("Content-Type"), QByteArray("text/xml"));
        QVERIFY(request.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>loveTrack"
                                        "</methodName><params>"));
        const QStringList values = callParameters(request.body);
        // The order is user, challenge, digest, artist, title.
        QCOMPARE(values.size(), 5);
        QCOMPARE(values.at(0), QStringLiteral("bob&amp;co"));
        // Text that is not a number converts to 0, which falls outside the range checked next and
        // fails the test.
        const qint64 challenge = values.at(1).toLongLong();
        QVERIFY2(challenge >= 10000000 && challenge <= 19000000, qPrintable(values.at(1)));
        // The digest covers the password hash followed directly by the challenge digits, so it
        // must be built from the very text that was sent as the second parameter.
        QCOMPARE(values.at(2), md5HexUtf8(kActionHash + values.at(1)));
        QCOMPARE(values.at(3), QStringLiteral("A&amp;B"));
        QCOMPARE(values.at(4), QStringLiteral("T&lt;1&gt;"));
    }

    void withoutCredentialsNothingIsSent()
    {
        ModalBoxHelper boxes;
        LastFM_API1 api;
        api.loveTrack(QString(), QString(), actionSong("A", "B"), false);
        // Read without waiting: the message has to be there by the time loveTrack returns.
        QCOMPARE(boxes.texts(), QStringList {"You must have a valid last.fm username and password."});
        // Gives a request sent late the time to arrive before the count is taken as zero.
        QTest::qWait(200);
        QCOMPARE(m_server.requestCount(), 0);
    }

    void aPendingActionIsNotSentTwice()
    {
        ModalBoxHelper boxes;
        LastFM_API1 api;
        const BASS::Song song = actionSong("A", "B");
        api.loveTrack(QStringLiteral("bob"), kActionHash, song, false);
        // Same method and same song while the first call is unanswered, so this one gets a refusal
        // box and no request.
        api.loveTrack(QStringLiteral("bob"), kActionHash, song, false);
        // Another method is another action.
        api.addTrackToUserPlaylist(QStringLiteral("bob"), kActionHash, song, false);
        QVERIFY(boxes.waitForBoxes(3));
        // The first answer may come in while the refusal's box is open.
        QStringList texts = boxes.texts();
        // Sorting makes the order of arrival irrelevant; the refusal starts with "A" and so comes
        // before both "Succeeded" texts.
        texts.sort();
        QCOMPARE(texts, QStringList({"A - B (loveTrack) was already called for this action.", "Succeeded",
                                     "Succeeded"}));
        // Three calls but two requests: the first love and the playlist action.
        QCOMPARE(m_server.requestCount(), 2);
        // Answered, the song can be loved again.
        api.loveTrack(QStringLiteral("bob"), kActionHash, song, false);
        // The count includes the three boxes from before.
        QVERIFY(boxes.waitForBoxes(4));
        QCOMPARE(m_server.requestCount(), 3);
    }

    void theAnswerIsShown_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ok") << xmlRpcOk() << "Succeeded";
        QTest::newRow("fault") << xmlRpcFault("Invalid token") << "Invalid token";
        // The fault text contains "OK", so searching the whole reply for that word would wrongly
        // give "Succeeded".
        QTest::newRow("fault with ok in it") << xmlRpcFault("Track not OK to love") << "Track not OK to love";
        // The entities are decoded once by reading the XML, and the resulting tags must appear as
        // plain text.
        QTest::newRow("fault with markup, shown as sent") << xmlRpcFault("&lt;b&gt;Bad&lt;/b&gt; &amp; co")
                                                         << "<b>Bad</b> & co";
        QTest::newRow("neither fault nor OK") << QByteArray("<methodResponse><params><param><value><string>BUSY"
                                                            "</string></value></param></params></methodResponse>")
                                              << "BUSY";
    }

    void theAnswerIsShown()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        m_server.route(kXmlRpcTarget, HttpRoute::text(reply, "text/xml"));
        ModalBoxHelper boxes;
        LastFM_API1 api;
        api.addTrackToUserPlaylist(QStringLiteral("bob"), kActionHash, actionSong("A", "B"), false);
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList {shown});
    }

    // The failed action may be tried again.
    void aTransportFailureEndsTheAction()
    {
        LastFM_API1::setEndpoint(QStringLiteral("http://127.0.0.1:%1").arg(TestSupport::closedLoopbackPort()));
        // A failed QVERIFY returns from the function at once, so the guard is what puts the static
        // endpoint back for the tests that follow.
        const auto restore = qScopeGuard([this] { LastFM_API1::setEndpoint(m_server.url().toString()); });
        ModalBoxHelper boxes;
        LastFM_API1 api;
        const BASS::Song song = actionSong("A", "B");
        api.loveTrack(QStringLiteral("bob"), kActionHash, song, false);
        QVERIFY(boxes.waitForBoxes(1));
        QVERIFY(!boxes.texts().first().isEmpty());
        // A key left pending would make the next try end in the "already called" refusal.
        QVERIFY(!api.isPending(LastFM_API1::actionKey(QStringLiteral("loveTrack"), song)));
    }

    void theTrackIsConfirmedFirst_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        // The artist and title expected in the request; an empty list means that no request may go
        // out.
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("confirmed as shown") << "bob" << true << "A - B" << QStringList({"A", "B"});
        QTest::newRow("confirmed edited") << "bob" << true << "C - D" << QStringList({"C", "D"});
        QTest::newRow("cancelled") << "bob" << false << "A - B" << QStringList();
        QTest::newRow("emptied") << "bob" << true << "" << QStringList();
    }

    void theTrackIsConfirmedFirst()
    {
        QFETCH(QString, user);
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        ModalBoxHelper boxes;
        DialogAnswers answers;
        QString offered;
        if (accept) {
            // Runs while loveTrack is still waiting in its dialog, so it has to be installed
            // before the call. It notes the text offered first and then overwrites it; offered is
            // captured by reference and must outlive the dialog.
            answers.acceptAfter([&offered, typed](QDialog* dialog) {
                auto* input = qobject_cast<QInputDialog*>(dialog);
                offered = input->textValue();
                input->setTextValue(typed);
            });
        } else {
            answers.reject();
        }
        LastFMApi api;
        BASS::Song song = actionSong("A", "B");
        api.loveTrack(user, kActionHash, &song);
        QCOMPARE(answers.seen(), QStringList {"QInputDialog: Love track | Track"});
        if (accept)
            QCOMPARE(offered, QStringLiteral("A - B"));
        if (sent.isEmpty()) {
            QTest::qWait(200);
            QCOMPARE(m_server.requestCount(), 0);
            return;
        }
        QVERIFY(boxes.waitForBoxes(1));
        const QStringList values = callParameters(m_server.lastRequest().body);
        // Skips user, challenge and digest. For the edited row, "C - D" must arrive split into "C"
        // and "D".
        QCOMPARE(values.mid(3), sent);
        // The song of the slot keeps its own text.
        QCOMPARE(song.GetArtistTitle(), QStringLiteral("A - B"));
    }

    void withoutAUserNameThereIsNoPrompt()
    {
        DialogAnswers answers;
        LastFMApi api;
        BASS::Song song = actionSong("A", "B");
        // The missing user name has to be noticed before the dialog opens, not only before
        // sending.
        api.addTrackToPlaylist(QString(), kActionHash, &song);
        QTest::qWait(200);
        QVERIFY(answers.seen().isEmpty());
        QCOMPARE(m_server.requestCount(), 0);
    }

private:
    // One server serves all tests, so its address stays valid for the static endpoint.
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestLastFM_API1)
#include "test_lastfm_api1.moc"
