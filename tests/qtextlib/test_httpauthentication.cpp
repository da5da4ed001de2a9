/*
 * Sends QHttpExt requests to a local server that asks for Basic authentication, then compares what
 * the credentials dialog showed with the headers the server logged. The dialog opens while a test
 * is waiting for its request, so a CredentialsAnswerer has to exist beforehand; its timer finds
 * the dialog, notes its contents and presses a button. HttpRecorder holds the outcome of the
 * request once waitFinished returns. The server and its /secret route are shared by the tests,
 * while its request log is cleared before each one.
 */
#include "qtextlib/qhttpext.h"
#include "tests/qtextlib/httprecorder.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>

using QT_EXT::QHttpExt;
using TestHttp::HttpRecorder;
using namespace TestSupport;

namespace {

// Finds the credentials dialog among the top-level widgets, records what it
// shows and answers it: with the queued user name and password, or Cancel.
class CredentialsAnswerer : public QObject
{
public:
    // Copied while the dialog is still open, so that a test can check the texts after the dialog
    // has closed.
    struct Seen
    {
        QString title;
        QString site;
        QLineEdit::EchoMode passwordEcho = QLineEdit::Normal;
    };

    CredentialsAnswerer()
    {
        // Timer events are delivered inside a dialog's own event loop as well, so poll can answer
        // a dialog even while the code that opened it is blocked waiting for it.
        connect(&m_timer, &QTimer::timeout, this, &CredentialsAnswerer::poll);
        m_timer.start(15);
    }

    // Answers are used in the order they were queued, one for each dialog. A dialog that finds the
    // queue empty is cancelled.
    void type(const QString& user, const QString& password) { m_answers.enqueue({true, user, password}); }

    QList<Seen> seen;

private:
    struct Answer
    {
        // False by default, so a default-constructed Answer stands for pressing Cancel.
        bool accept = false;
        QString user;
        QString password;
    };

    void poll()
    {
        const auto widgets = QApplication::topLevelWidgets();
        for (QWidget* widget : widgets) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            // A dialog may stay visible over several ticks. Without the m_handled check it would
            // be recorded twice and take an answer meant for the next one.
            if (!dialog || !dialog->isVisible() || m_handled.contains(dialog))
                continue;
            auto* user = dialog->findChild<QLineEdit*>("userEdit");
            auto* password = dialog->findChild<QLineEdit*>("passwordEdit");
            // A dialog lacking either field is not the credentials dialog. It is left open and
            // unmarked.
            if (!user || !password)
                continue;
            // Marked before any button is clicked, because a click can lead back into an event
            // loop and so into poll again.
            m_handled.insert(dialog);
            // A later dialog may be allocated at the same address; unless the old pointer is
            // forgotten, that new dialog would be skipped. Only the pointer's value is used here,
            // as the dialog is already being destroyed.
            connect(dialog, &QObject::destroyed, this, [this, dialog] { m_handled.remove(dialog); });
            seen.append({dialog->windowTitle(), dialog->findChild<QLabel*>("siteDescription")->text(),
                          password->echoMode()});
            const Answer answer = m_answers.isEmpty() ? Answer() : m_answers.dequeue();
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            if (!answer.accept) {
                buttons->button(QDialogButtonBox::Cancel)->click();
                continue;
            }
            user->setText(answer.user);
            password->setText(answer.password);
            buttons->button(QDialogButtonBox::Ok)->click();
        }
    }

    QTimer m_timer;
    QSet<QObject*> m_handled;
    QQueue<Answer> m_answers;
};

// Builds the header value of the Basic scheme: "user:pass" becomes "Basic dXNlcjpwYXNz".
QByteArray basic(const QByteArray& credentials)
{
    return "Basic " + credentials.toBase64();
}

} // namespace

class TestHttpAuthentication : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        HttpRoute secret = HttpRoute::text("secret");
        secret.basicAuth = "user:pass";
        m_server.route("/secret", secret);
    }

    // With an empty log, requestCount and lastRequest speak only of the running test.
    void init() { m_server.clearRequests(); }

    void dialogOn401GoesOnWithTheTypedCredentials()
    {
        CredentialsAnswerer answerer;
        answerer.type("user", "pass");
        QHttpExt http;
        HttpRecorder recorder(&http);
        const QString url = m_server.url("/secret").toString();
        QVERIFY(http.get(url, false));
        QVERIFY(recorder.waitFinished());
        QVERIFY(!recorder.last().error);
        QCOMPARE(recorder.last().text, QString("secret"));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.first().title, QString("Http authentication required"));
        // For a server the dialog names the realm and the full URL; for a proxy, further down, the
        // realm and just the host.
        QCOMPARE(answerer.seen.first().site, QString("Velmora test at %1").arg(url));
        QCOMPARE(answerer.seen.first().passwordEcho, QLineEdit::Password);
        QCOMPARE(m_server.lastRequest().header("Authorization"), basic("user:pass"));
    }

    // Empty credentials are not worth sending: the request ends as if cancelled.
    void cancelOrEmptyFieldsEndWithTheAuthenticationError_data()
    {
        QTest::addColumn<bool>("acceptEmpty");
        QTest::newRow("cancel") << false;
        QTest::newRow("empty fields") << true;
    }

    void cancelOrEmptyFieldsEndWithTheAuthenticationError()
    {
        QFETCH(bool, acceptEmpty);
        CredentialsAnswerer answerer;
        // Without a queued answer the dialog is cancelled; with one, OK is pressed on two blank
        // fields. Both rows must end alike.
        if (acceptEmpty)
            answerer.type("", "");
        QHttpExt http;
        HttpRecorder recorder(&http);
        QVERIFY(http.get(m_server.url("/secret").toString(), false));
        QVERIFY(recorder.waitFinished());
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(recorder.last().error);
        QCOMPARE(recorder.last().errorText, QHttpExt::networkErrorText(QNetworkReply::AuthenticationRequiredError));
        // The request that drew the 401 is the only one. Sending the blank credentials would have
        // made it two.
        QCOMPARE(m_server.requestCount(), 1);
    }

    void storedCredentialsAreOfferedOnceBeforeAsking_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("right ones, nobody asked") << QByteArray("pass") << 0;
        QTest::newRow("wrong ones, then the user") << QByteArray("wrong") << 1;
    }

    void storedCredentialsAreOfferedOnceBeforeAsking()
    {
        QFETCH(QByteArray, password);
        QFETCH(int, dialogs);
        CredentialsAnswerer answerer;
        QHttpExt http;
        // In the "wrong" row the stored pair is sent and refused, the dialog then opens, and with
        // nothing queued it is cancelled. That gives one dialog and an error.
        http.setCredentials("user", QString::fromLatin1(password));
        HttpRecorder recorder(&http);
        QVERIFY(http.get(m_server.url("/secret").toString(), false));
        QVERIFY(recorder.waitFinished());
        QCOMPARE(answerer.seen.size(), dialogs);
        QCOMPARE(recorder.last().error, dialogs > 0);
        int sent = 0;
        // Each comparison adds 0 or 1, so the sum is the number of requests that carried the
        // stored pair. Offering a refused pair again would push it above one.
        for (const HttpRequest& request : m_server.requests())
            sent += request.header("Authorization") == basic("user:" + password);
        QCOMPARE(sent, 1);
    }

    void storedCredentialsStayWithTheirHost()
    {
        HttpRoute elsewhere;
        // Leads back to the same server port under the name localhost, which has to count as a
        // different host from the one the credentials were set for.
        elsewhere.redirectTo = QStringLiteral("http://localhost:%1/secret").arg(m_server.port()).toLatin1();
        m_server.route("/elsewhere", elsewhere);
        CredentialsAnswerer answerer;
        QHttpExt http;
        http.setCredentials("user", "pass");
        HttpRecorder recorder(&http);
        QVERIFY(http.get(m_server.url("/elsewhere").toString(), false));
        QVERIFY(recorder.waitFinished());
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(recorder.last().error);
        // Two requests show that the redirect was followed; otherwise the loop below would pass
        // without having looked at the request to /secret.
        QVERIFY(m_server.requestCount() >= 2);
        for (const HttpRequest& request : m_server.requests())
            QVERIFY(!request.hasHeader("Authorization"));
    }

    void proxyAskingForCredentialsGetsThemFromTheDialog()
    {
        // The test server plays the proxy: the request names a host that is never contacted.
        const QByteArray target = "http://radio.invalid/list";
        HttpRoute proxied;
        proxied.handler = [](const HttpRequest& request) {
            if (request.header("Proxy-Authorization") == basic("proxyuser:proxypass"))
                return HttpRoute::text("via proxy");
            HttpRoute denied = HttpRoute::withStatus(407);
            denied.reason = "Proxy Authentication Required";
            addHeader(denied.headers, "Proxy-Authenticate", "Basic realm=\"proxy realm\"");
            return denied;
        };
        // A client talking to an HTTP proxy puts the whole URL in its request line, so the route
        // is registered under the full URL instead of a path.
        m_server.route(target, proxied);
        CredentialsAnswerer answerer;
        answerer.type("proxyuser", "proxypass");
        QHttpExt http;
        http.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", m_server.port()));
        HttpRecorder recorder(&http);
        QVERIFY(http.get(QString::fromLatin1(target), false));
        QVERIFY(recorder.waitFinished());
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.first().site, QString("proxy realm at 127.0.0.1"));
        QVERIFY(!recorder.last().error);
        QCOMPARE(recorder.last().text, QString("via proxy"));
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestHttpAuthentication)
#include "test_httpauthentication.moc"
