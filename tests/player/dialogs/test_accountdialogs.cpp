/*
 * Drives the login, new-account and new-password dialogs against a local HTTP server and checks
 * the query each sends, the text it shows and the result it leaves. initTestCase() points the
 * directory and the address look-ups at local addresses once, and init() puts the same signed-in
 * user back before each run. A test that expects an answer first sets it with route(), then fills
 * the fields, presses a button or calls the slot, and reads the requests kept by m_server. The box
 * helper is created before the action, because a modal box would otherwise hold up the test.
 */
#include "bassqt/digesthelpers.h"
#include "player/dialogs/loginwidgetdlg.h"
#include "player/dialogs/newpassworddlg.h"
#include "player/dialogs/newuserdlg.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using TestSupport::HttpRoute;

namespace {

const QByteArray kAccountPath = "/dravikstationsxml.aspx";

// Builds the directory's XML answer: statusReply(true, "Welcome") gives a return of ok and the
// message Welcome. The message goes in unescaped, so it must not hold markup characters.
QByteArray statusReply(bool ok, const QByteArray& message)
{
    return "<reply><return>" + QByteArray(ok ? "ok" : "failed") + "</return><message>" + message
        + "</message></reply>";
}

} // namespace

// The account dialogs besides the sign-in: the mail for a forgotten
// password, a new account and a new password, each with the request the
// directory gets.
class TestAccountDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(DirectoryTest::startDirectory(m_server));
        // The public-address look-up finds nothing.
        const QString closed = QStringLiteral("http://127.0.0.1:9");
        // These addresses are on a loopback port where no listener is expected, so a registration
        // goes out with an empty ip_address, as aNewAccountIsRequestedWithTheTextsAsTyped()
        // checks.
        BASS::BaseRadioAPI::setLookupServices({closed, closed + "/", QStringLiteral("key"), closed});
    }

    // Qt Test calls this before each test function and each data row. The reset is needed because
    // one test clears the password and another signs the user out. Routes are not reset here, so
    // an answer set by an earlier test may still be in place.
    void init()
    {
        m_server.clearRequests();
        AppSettings::instance().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        BASS::BaseRadioAPI::User signedIn;
        signedIn.userId = QStringLiteral("4711");
        signedIn.userName = QStringLiteral("bob");
        signedIn.password = QStringLiteral("old");
        // The hash has to belong to the text "old", since the password change is expected to send
        // exactly this digest as old_password.
        signedIn.passwordHash = md5HexUtf8(QStringLiteral("old"));
        BASS::BaseRadioAPI::setUser(signedIn);
    }

    void forgottenPasswordModeAsksForTheAddress()
    {
        LoginWidgetDlg dialog;
        // The dialog is not shown here, so isVisible() would be false for all its children;
        // isHidden() tells which ones the mode itself has hidden.
        QVERIFY(dialog.teEmail->isHidden());
        QVERIFY(dialog.btBack->isHidden());
        // Text typed as the user name is carried over into the address field when the mode
        // changes.
        dialog.teUserName->setEditText(QStringLiteral("a@b.test"));
        dialog.btForgotPassword->click();
        QCOMPARE(dialog.mode(), int(LoginWidgetDlg::ForgotPasswordMode));
        QVERIFY(!dialog.teEmail->isHidden());
        QVERIFY(!dialog.lblEmail->isHidden());
        QCOMPARE(dialog.teEmail->text(), QStringLiteral("a@b.test"));
        // One button serves both modes, so its caption is checked after each switch; the ampersand
        // marks the shortcut letter.
        QCOMPARE(dialog.btSignIn->text(), QStringLiteral("&Send"));
        dialog.btBack->click();
        QCOMPARE(dialog.mode(), int(LoginWidgetDlg::SignInMode));
        QVERIFY(dialog.teEmail->isHidden());
        QCOMPARE(dialog.btSignIn->text(), QStringLiteral("&Sign in"));
    }

    void anAddressWithoutALeadingNameSendsNothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::newRow("empty") << "";
        QTest::newRow("no @") << "bob.test";
        // The second @ stands at index 4, so a search for an @ past the first character would
        // accept this text. The row expects the leading @ alone to rule it out.
        QTest::newRow("@ first, another later") << "@bob@b.test";
    }

    void anAddressWithoutALeadingNameSendsNothing()
    {
        QFETCH(QString, email);
        TestSupport::ModalBoxHelper boxes;
        LoginWidgetDlg dialog;
        dialog.slot_ForgotPassword();
        dialog.teEmail->setText(email);
        dialog.btSignIn->click();
        // The refusal is silent: no request, no box, and the dialog stays in its mode for another
        // try.
        QVERIFY(m_server.requests().isEmpty());
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(dialog.mode(), int(LoginWidgetDlg::ForgotPasswordMode));
    }

    // A sent mail ends the dialog with Rejected, not Accepted. For an unknown address the result
    // stays at the preset -1, because the dialog does not close.
    void theForgottenPasswordMailIsAskedForOnce_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("result");
        QTest::newRow("sent") << true
                              << "Instructions on how to reset your password have been sent to the email address "
                                 "specified."
                              << int(QDialog::Rejected);
        QTest::newRow("unknown address") << false << "No such user" << -1;
    }

    void theForgottenPasswordMailIsAskedForOnce()
    {
        QFETCH(bool, ok);
        QFETCH(int, result);
        // Both rows get the same message from the server. On ok the box shows the dialog's own
        // sentence, on failure the server's text.
        m_server.route(kAccountPath, HttpRoute::text(statusReply(ok, "No such user"), "text/xml"));
        TestSupport::ModalBoxHelper boxes;
        LoginWidgetDlg dialog;
        // A new QDialog already has result 0, the value of Rejected. Starting from -1 makes a real
        // close distinguishable from a dialog that was left alone.
        dialog.setResult(-1);
        dialog.slot_ForgotPassword();
        dialog.teEmail->setText(QStringLiteral(" a+b@c.test "));
        dialog.btSignIn->click();
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(m_server.requests().first().query().contains(
            "&register=new_password&email=a%2Bb%40c.test&app_name=dravik"));
        QCOMPARE(boxes.texts().size(), 1);
        QTEST(boxes.texts().value(0), "box");
        QCOMPARE(dialog.result(), result);
    }

    void newAccountFieldsAreCheckedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no address") << "" << "secret1" << "secret1" << "You must enter all relevant information."
                                    << "teEmail";
        QTest::newRow("address starts with @") << "@a@b.test" << "secret1" << "secret1"
                                               << "You must enter all relevant information." << "tePassword";
        QTest::newRow("no password") << "a@b.test" << "" << "" << "You must enter all relevant information."
                                     << "tePassword";
        // Five characters is the longest refused length; the six of "se&ret" pass in the next
        // test.
        QTest::newRow("five characters") << "a@b.test" << "12345" << "12345" << "Password is too short"
                                         << "tePassword";
        // The two texts differ only in the case of the first letter, so the comparison must be
        // case-sensitive.
        QTest::newRow("repeated otherwise") << "a@b.test" << "secret1" << "Secret1" << "Passwords do not match"
                                            << "tePassword";
    }

    void newAccountFieldsAreCheckedBeforeAnythingIsSent()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, focus);
        NewUserDlg dialog;
        dialog.show();
        // The check moves the keyboard focus, so the dialog is shown and active before the fields
        // are tested.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.teEmail->setText(email);
        dialog.tePassword->setText(password);
        dialog.tePasswordAgain->setText(again);
        dialog.btOkBox->button(QDialogButtonBox::Ok)->click();
        QVERIFY(m_server.requests().isEmpty());
        QTEST(dialog.lblHelp->text(), "status");
        QCOMPARE(dialog.lblHelp->styleSheet(), QStringLiteral("color: red"));
        QCOMPARE(dialog.focusWidget(), focus == "teEmail" ? dialog.teEmail : dialog.tePassword);
        QVERIFY(dialog.isVisible());
    }

    // Six characters are enough; blanks typed around the texts are sent.
    void aNewAccountIsRequestedWithTheTextsAsTyped()
    {
        m_server.route(kAccountPath, HttpRoute::text(statusReply(true, "Welcome"), "text/xml"));
        TestSupport::ModalBoxHelper boxes;
        // The capture starts before the dialog exists, so what is logged during the whole
        // registration is searched below.
        TestSupport::LogCapture log;
        NewUserDlg dialog;
        dialog.teEmail->setText(QStringLiteral(" a@b.test"));
        dialog.tePassword->setText(QStringLiteral("se&ret"));
        dialog.tePasswordAgain->setText(QStringLiteral("se&ret"));
        dialog.btOkBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(m_server.requests().size(), 1);
        // The leading blank of the address is kept as %20, unlike in the forgotten-password mail.
        // The & of the password becomes %26, as it would otherwise end the parameter early.
        QVERIFY(m_server.requests().first().query().contains(
            "&register=newuser&username=&password=se%26ret&email=%20a%40b.test&ip_address=&app_name=Velmora"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().first().startsWith("You were successfully registered"));
        // The password is looked for both as typed and as encoded, since a logged request address
        // would hold the second form.
        QVERIFY(!log.text().contains(QStringLiteral("se&ret")));
        QVERIFY(!log.text().contains(QStringLiteral("se%26ret")));
    }

    // The location page knows nothing of the address: it is sent all the same.
    void aNewAccountSendsThePublicAddress()
    {
        m_server.route(kAccountPath, HttpRoute::text(statusReply(true, "Welcome"), "text/xml"));
        m_server.route("/ip.shtml", HttpRoute::text("<script>var ip = '203.0.113.7';</script>", "text/html"));
        const BASS::BaseRadioAPI::LookupServices closed = BASS::BaseRadioAPI::lookupServices();
        // The guard puts the closed services back even when a failed check returns early. Without
        // it later registrations would ask this server for an address.
        const auto restore = qScopeGuard([closed] { BASS::BaseRadioAPI::setLookupServices(closed); });
        const QString base = m_server.url().toString();
        BASS::BaseRadioAPI::setLookupServices({base, base, QStringLiteral("key"), base});
        TestSupport::ModalBoxHelper boxes;
        NewUserDlg dialog;
        dialog.teEmail->setText(QStringLiteral("a@b.test"));
        dialog.tePassword->setText(QStringLiteral("secret1"));
        dialog.tePasswordAgain->setText(QStringLiteral("secret1"));
        dialog.slot_Accepted();
        QStringList paths;
        for (const auto& request : m_server.requests())
            paths << QString::fromLatin1(request.path());
        // The order matters: the public address is fetched first, then its location, and the
        // account request comes last because it carries the address found. The location page has
        // no route in this test and does not stop the registration.
        QCOMPARE(paths, (QStringList{"/ip.shtml", "/v2/ip_query.php", QString::fromLatin1(kAccountPath)}));
        QVERIFY2(m_server.lastRequest().query().contains("&ip_address=203.0.113.7&app_name=Velmora"),
                 m_server.lastRequest().query().constData());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void aRefusedNewAccountKeepsTheDialogOpen()
    {
        m_server.route(kAccountPath, HttpRoute::text(statusReply(false, "Address in use"), "text/xml"));
        TestSupport::ModalBoxHelper boxes;
        NewUserDlg dialog;
        dialog.setResult(-1);
        dialog.teEmail->setText(QStringLiteral("a@b.test"));
        dialog.tePassword->setText(QStringLiteral("secret1"));
        dialog.tePasswordAgain->setText(QStringLiteral("secret1"));
        dialog.slot_Accepted();
        // The form shows its own sentence in the help label instead of the server's "Address in
        // use", and opens no box.
        QCOMPARE(dialog.lblHelp->text(),
                 QStringLiteral("Failed to create new user. \nThe email address is probably already in use."));
        QCOMPARE(dialog.lblHelp->styleSheet(), QStringLiteral("color: red"));
        QCOMPARE(dialog.result(), -1);
        QVERIFY(boxes.texts().isEmpty());
    }

    void withoutThisRunsSignInThePasswordIsNotChanged()
    {
        BASS::BaseRadioAPI::User signedIn = BASS::BaseRadioAPI::getUser();
        // Only the password and its hash are removed; the user id and name stay. An account that
        // is merely known is therefore not enough to change the password.
        signedIn.password.clear();
        signedIn.passwordHash.clear();
        BASS::BaseRadioAPI::setUser(signedIn);
        TestSupport::ModalBoxHelper boxes;
        NewPasswordDlg dialog;
        dialog.setResult(-1);
        dialog.tePassword->setText(QStringLiteral("new"));
        dialog.slot_Accepted();
        QCOMPARE(boxes.texts(), QStringList{"You must be signed in to use this option"});
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(dialog.result(), -1);
    }

    void aChangedPasswordForgetsTheStoredAccount_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("typed") << "n#w p+ss";
        QTest::newRow("empty") << "";
    }

    void aChangedPasswordForgetsTheStoredAccount()
    {
        QFETCH(QString, password);
        m_server.route(kAccountPath, HttpRoute::text(statusReply(true, "Changed"), "text/xml"));
        TestSupport::ModalBoxHelper boxes;
        TestSupport::LogCapture log;
        NewPasswordDlg dialog;
        dialog.tePassword->setText(password);
        dialog.btOkBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(m_server.requests().size(), 1);
        // The username parameter carries the id 4711, not the name bob. Both passwords go as MD5
        // hex digests, and password_text holds the new one percent-encoded: "n#w p+ss" becomes
        // n%23w%20p%2Bss.
        const QByteArray expected = "&register=password&username=4711&old_password="
            + md5HexUtf8(QStringLiteral("old")).toLatin1() + "&password=" + md5HexUtf8(password).toLatin1()
            + "&app_name=Velmora&password_text=" + QUrl::toPercentEncoding(password);
        QVERIFY2(m_server.requests().first().query().contains(expected), m_server.requests().first().query());
        QCOMPARE(boxes.texts(), QStringList{"Password has been changed"});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A successful change clears the stored account as well as the user held in memory; init()
        // restores both for the next run.
        QVERIFY(!AppSettings::instance().isSignedIn());
        QVERIFY(AppSettings::instance().accountUserId().isEmpty());
        QVERIFY(BASS::BaseRadioAPI::getUser().passwordHash.isEmpty());
        // Any text contains the empty string, so this check would fail for the empty row.
        if (!password.isEmpty())
            QVERIFY(!log.text().contains(password));
    }

    void aRefusedPasswordChangeShowsTheServiceMessage()
    {
        m_server.route(kAccountPath, HttpRoute::text(statusReply(false, "Old password wrong"), "text/xml"));
        TestSupport::ModalBoxHelper boxes;
        NewPasswordDlg dialog;
        dialog.setResult(-1);
        dialog.tePassword->setText(QStringLiteral("new"));
        dialog.slot_Accepted();
        // Here the server's own message reaches the user, in a box, and the stored account is
        // kept.
        QCOMPARE(boxes.texts(), QStringList{"Old password wrong"});
        QCOMPARE(dialog.result(), -1);
        QCOMPARE(AppSettings::instance().accountUserId(), QStringLiteral("4711"));
    }

private:
    TestSupport::LocalHttpServer m_server;
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
VELMORA_TEST_MAIN(TestAccountDialogs)
#include "test_accountdialogs.moc"
