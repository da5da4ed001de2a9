/*
 * Runs the sign-in dialog against a local directory server and checks what goes out and what is
 * kept. slot_CheckUser trims the fields, sends the name with the MD5 digest of the password, and
 * has its result ready when it returns. On success the user goes into both AppSettings and
 * BaseRadioAPI, so the tests look at the two together. As both outlive a test, init() puts a known
 * user back before each one.
 */
#include "bassqt/digesthelpers.h"
#include "player/dialogs/loginwidgetdlg.h"
#include "qtextlib/qhttpext.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

using TestSupport::HttpRoute;

namespace {

const QByteArray kLoginPath = "/dravikstationsxml.aspx";

// The message goes into the XML unescaped, so it has to be text without < or &.
QByteArray loginReply(const QString& message, const QByteArray& verdict = "ok")
{
    return "<reply><return>" + verdict + "</return><message>" + message.toUtf8() + "</message></reply>";
}

} // namespace

// The sign-in dialog: the check with the service, the user id it reads from
// the reply, and the account it keeps only when the check succeeded.
class TestLoginWidgetDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(DirectoryTest::startDirectory(m_server)); }

    void init()
    {
        m_server.clearRequests();
        // User 1, "before", is stored in both places. A failed sign-in can then be recognised by
        // this user still being there.
        AppSettings::instance().setAccount(QStringLiteral("1"), QStringLiteral("before"));
        BASS::BaseRadioAPI::User before;
        before.userId = QStringLiteral("1");
        before.userName = QStringLiteral("before");
        BASS::BaseRadioAPI::setUser(before);
    }

    void userIdIsTheWordAfterTheNextBlank_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("userId");
        QTest::newRow("colon and blank") << "UserID: 4711" << "4711";
        QTest::newRow("lower case, more words") << "userid 4711 welcome back" << "4711";
        // The search goes to the next blank, not to the colon. With "UserID:4711 next words" that
        // blank follows the number, so the result is "next".
        QTest::newRow("no blank after the colon") << "UserID:4711 next words" << "next";
        // A tab counts as a blank too.
        QTest::newRow("tab") << "UserID:\t42" << "42";
        QTest::newRow("none") << "Wrong password" << "";
    }

    void userIdIsTheWordAfterTheNextBlank()
    {
        QFETCH(QString, message);
        // QTEST compares with the "userId" column of the current row. A message without an id
        // gives an empty string.
        QTEST(LoginWidgetDlg::userIdFromMessage(message), "userId");
    }

    void blankFieldsSendNothing_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("focusOnUser");
        QTest::newRow("blank user") << "   " << "pw" << true;
        QTest::newRow("blank password") << "bob" << "  " << false;
    }

    void blankFieldsSendNothing()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, focusOnUser);
        LoginWidgetDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.teUserName->setEditText(user);
        dialog.tePassword->setText(password);
        // The focus starts on the button, so finding it on a field afterwards shows that the slot
        // moved it.
        dialog.btSignIn->setFocus();
        dialog.slot_CheckUser();
        QVERIFY(m_server.requests().isEmpty());
        // Rejected is also the result a new dialog starts with, so this says only that it was not
        // accepted.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QWidget* focused = dialog.focusWidget();
        // An editable combo box may pass the focus to its inner line edit, so both that and the
        // combo box itself are accepted.
        QVERIFY(focusOnUser ? dialog.teUserName->isAncestorOf(focused) || focused == dialog.teUserName
                            : focused == dialog.tePassword);
    }

    void acceptedCheckSignsTheUserIn()
    {
        m_server.route(kLoginPath, HttpRoute::text(loginReply("UserID: 4711"), "text/xml"));
        LoginWidgetDlg dialog;
        // Blanks around both fields show the trimming: the query must carry "bob" and the digest
        // of "secret", not of " secret ".
        dialog.teUserName->setEditText(QStringLiteral(" bob "));
        dialog.tePassword->setText(QStringLiteral(" secret "));
        dialog.slot_CheckUser();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(m_server.requests().first().query().contains("&login=check&username=bob&password="
                                                              + md5HexUtf8("secret").toLatin1()));
        QCOMPARE(AppSettings::instance().accountUserId(), QString("4711"));
        QCOMPARE(AppSettings::instance().accountUserName(), QString("bob"));
        QCOMPARE(BASS::BaseRadioAPI::getUser().userId, QString("4711"));
        // No settings file keeps the password or its digest.
        QDirIterator files(AppSettings::instance().dataFolder(), {"*.ini"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            QVERIFY(!text.contains("secret"));
            QVERIFY(!text.contains(md5HexUtf8("secret").toLatin1()));
        }
    }

    // A refusal signs nobody in, also when its message names a user id.
    void replyWithoutAUserIdKeepsTheUserBefore_data()
    {
        QTest::addColumn<QByteArray>("verdict");
        QTest::addColumn<QString>("message");
        // The verdict alone is not enough: "ok" without a user id is treated as a failed sign-in.
        QTest::newRow("no user id") << QByteArray("ok") << "Wrong password";
        QTest::newRow("refused") << QByteArray("failed") << "Invalid UserID or password";
        // Nor is the id alone enough: it can be read from the message, but the verdict refuses it.
        QTest::newRow("refused with an id") << QByteArray("failed") << "UserID: 4711";
    }
    void replyWithoutAUserIdKeepsTheUserBefore()
    {
        QFETCH(QByteArray, verdict);
        QFETCH(QString, message);
        m_server.route(kLoginPath, HttpRoute::text(loginReply(message, verdict), "text/xml"));
        LoginWidgetDlg dialog;
        dialog.teUserName->setEditText(QStringLiteral("bob"));
        dialog.tePassword->setText(QStringLiteral("bad"));
        dialog.slot_CheckUser();
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The service's own message comes first, followed by a colon and further text that is not
        // fixed here.
        QVERIFY(dialog.lblHelp->text().startsWith(message + ": "));
        QCOMPARE(AppSettings::instance().accountUserId(), QString("1"));
        QCOMPARE(BASS::BaseRadioAPI::getUser().userId, QString("1"));
        QCOMPARE(dialog.lblHelp->styleSheet(), QString("color: red"));
        QCOMPARE(AppSettings::instance().accountUserName(), QString("before"));
        QCOMPARE(BASS::BaseRadioAPI::getUser().userName, QString("before"));
    }

    void theSignInReachesADirectoryOverHttps()
    {
        QVERIFY(TestSupport::TlsFixture::ensure());
        TestSupport::LocalHttpServer secure;
        QVERIFY(secure.start(true));
        // Set up before the changes below, because both settings are static and would carry over
        // into later tests. A failing QVERIFY or QCOMPARE returns early, and the guard runs then
        // as well.
        const auto restore = qScopeGuard([this] {
            QT_EXT::QHttpExt::setCaCertificates({});
            AppSettings::setDirectoryUrl(m_server.url().toString());
        });
        // The local server's certificate comes from a test authority, which has to be made known
        // before the HTTPS request is sent.
        QT_EXT::QHttpExt::setCaCertificates({TestSupport::TlsFixture::caCertificate()});
        AppSettings::setDirectoryUrl(secure.url().toString());
        secure.route(kLoginPath, HttpRoute::text(loginReply("UserID: 99"), "text/xml"));
        LoginWidgetDlg dialog;
        dialog.teUserName->setEditText(QStringLiteral("tls"));
        dialog.tePassword->setText(QStringLiteral("secret"));
        dialog.slot_CheckUser();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The request reached the TLS server itself, so the id 99 did not come from the plain one.
        QCOMPARE(secure.requests().size(), 1);
        QCOMPARE(AppSettings::instance().accountUserId(), QString("99"));
    }

private:
    // Shared by all tests. A test that needs a reply sets its own route for the login path before
    // it signs in.
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestLoginWidgetDlg)
#include "test_loginwidgetdlg.moc"
