/*
 * Triggers the window's account commands and checks the dialogs they open and the account state
 * they leave behind. The dialogs are modal and block the command, so each test first sets up a
 * helper that answers or closes them from inside the dialog's event loop. Where a command needs
 * the directory, a local server gives the reply. The account lives in shared settings and in the
 * radio API's user, so it is set afresh before each test.
 */
#include "bassqt/digesthelpers.h"
#include "player/dialogs/loginwidgetdlg.h"
#include "player/dialogs/newpassworddlg.h"
#include "player/dialogs/newuserdlg.h"
#include "player/storage/favoritestations.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/signinanswer.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

using namespace WindowTesting;
using TestSupport::HttpRoute;

namespace {

// A favourite of the account signed in now; answers its station id.
QString storeFavourite(const QString& name)
{
    // The favourite is stored for whichever account the settings name at this moment, so callers
    // set the account first. A failed save gives an empty id, which they check for.
    Preset preset = DatabaseTest::station(name, {{QStringLiteral("http://127.0.0.1:9/") + name, 1}});
    return StationFavoritesDatabase::instance().saveStation(&preset, 1) ? preset.stationId() : QString();
}

// Closes each dialog the window opens, noting its class.
class DialogCloser : public QObject
{
public:
    DialogCloser()
    {
        connect(&m_poll, &QTimer::timeout, this, &DialogCloser::poll);
        m_poll.start(20);
    }
    QStringList opened;
    // Starts as a text no label should hold, so an empty help text can be told from a dialog that
    // never opened.
    QString newUserHelp = QStringLiteral("<not opened>");

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A dialog that is still active at the next tick, 20 ms later, is skipped, so it is noted
        // and rejected only once.
        if (!dialog || dialog == m_last)
            return;
        m_last = dialog;
        opened << QString::fromLatin1(dialog->metaObject()->className());
        // The label is read before reject(), while the dialog is sure to exist.
        if (auto* newUser = qobject_cast<NewUserDlg*>(dialog))
            newUserHelp = newUser->lblHelp->text();
        dialog->reject();
    }

    QTimer m_poll;
    QDialog* m_last = nullptr;
};

// The directory's account requests, each answered "ok" with the message;
// the windows of the test ask it while it lives.
class AccountService
{
public:
    explicit AccountService(const QByteArray& message)
    {
        m_server.route("/dravikstationsxml.aspx",
                       HttpRoute::text("<reply><return>ok</return><message>" + message + "</message></reply>",
                                       "text/xml"));
    }
    // Points the directory back to the closed address, so windows of later tests do not ask a
    // server that is gone.
    ~AccountService() { useDirectory(kClosedDirectory); }

    bool start()
    {
        if (!m_server.start())
            return false;
        // The address is taken only after the server has started, and the directory stays
        // unchanged if the start fails.
        useDirectory(m_server.url().toString());
        return true;
    }

private:
    TestSupport::LocalHttpServer m_server;
};

} // namespace

// The account commands of the window's menus.
class TestSaffrelAccountCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    // Signs bob in before each test, in the settings and in the API. The new user has no password
    // hash, as after a restart, and replaces any hash an earlier test set.
    void init()
    {
        StorageTest::settings().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        BASS::BaseRadioAPI::User user;
        user.userId = QStringLiteral("4711");
        user.userName = QStringLiteral("bob");
        BASS::BaseRadioAPI::setUser(user);
    }

    void newUserCommandOpensTheNewAccountDialog()
    {
        Saffrel window;
        DialogCloser closer;
        window.actionCreate_new_user->trigger();
        QCOMPARE(closer.opened, QStringList{"NewUserDlg"});
        // Empty means that the dialog did open and showed no help text; otherwise the initial
        // "<not opened>" would still be here.
        QCOMPARE(closer.newUserHelp, QString());
    }

    void changingThePasswordAsksForTheOldOneFirstAfterARestart_data()
    {
        QTest::addColumn<bool>("typedInThisRun");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("typed in this run") << true << QStringList{"NewPasswordDlg"};
        // Only the sign-in is listed: closing it ends the command, and the new password dialog
        // does not follow.
        QTest::newRow("not typed: sign-in closed") << false << QStringList{"LoginWidgetDlg"};
    }

    void changingThePasswordAsksForTheOldOneFirstAfterARestart()
    {
        QFETCH(bool, typedInThisRun);
        if (typedInThisRun) {
            // A password hash in the API's user stands for a password typed in this run. The other
            // row keeps the user without one from init().
            BASS::BaseRadioAPI::User signedIn = BASS::BaseRadioAPI::getUser();
            signedIn.passwordHash = md5HexUtf8(QStringLiteral("old"));
            BASS::BaseRadioAPI::setUser(signedIn);
        }
        Saffrel window;
        DialogCloser closer;
        window.actionChange_your_password->trigger();
        QTEST(closer.opened, "opened");
        // Closing either dialog must leave the account signed in.
        QVERIFY(StorageTest::settings().isSignedIn());
    }

    // A changed password signs the account out: the window shows it at
    // once, also when the restart is declined.
    void aChangedPasswordShowsTheWindowSignedOut()
    {
        // With a hash present, the command goes straight to the new password dialog and asks for
        // no sign-in first.
        BASS::BaseRadioAPI::User signedIn = BASS::BaseRadioAPI::getUser();
        signedIn.passwordHash = md5HexUtf8(QStringLiteral("old"));
        BASS::BaseRadioAPI::setUser(signedIn);
        // Made before the window, so it is destroyed after it and the directory can answer for the
        // window's whole life.
        AccountService service("Changed");
        QVERIFY(service.start());
        RestartCountingWindow window;
        QVERIFY(window.actionSign_out->isEnabled());
        QVERIFY(window.userInfoLabel->text().contains(QStringLiteral("bob")));
        TestSupport::ModalBoxHelper boxes;
        // The cast is unchecked, so the name given here must belong to a NewPasswordDlg.
        boxes.onDialog(QStringLiteral("NewPasswordDialog"), [](QDialog* dialog) {
            auto* form = static_cast<NewPasswordDlg*>(dialog);
            form->tePassword->setText(QStringLiteral("new secret"));
            form->btOkBox->button(QDialogButtonBox::Ok)->click();
        });

        window.actionChange_your_password->trigger();

        QCOMPARE(boxes.texts(), QStringList{"Password has been changed"});
        QVERIFY(!StorageTest::settings().isSignedIn());
        QVERIFY(!window.actionSign_out->isEnabled());
        QVERIFY(!window.actionChange_your_password->isEnabled());
        QVERIFY(!window.userInfoLabel->text().contains(QStringLiteral("bob")));
    }

    // Without a restart the window shows the new account's favourites only.
    void signingInAsAnotherAccountShowsItsFavourites()
    {
        // Each favourite is saved under its own account: first 4712 for Carols, then 4711 for
        // Bobs. This order also leaves bob signed in when the window is made.
        StorageTest::settings().setAccount(QStringLiteral("4712"), QStringLiteral("carol@x.org"));
        const QString carols = storeFavourite(QStringLiteral("Carols"));
        StorageTest::settings().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        const QString bobs = storeFavourite(QStringLiteral("Bobs"));
        QVERIFY(!carols.isEmpty() && !bobs.isEmpty());
        // The account id travels in the reply's message: 4712 from this text is the id the
        // settings must hold after the sign-in.
        AccountService service("UserID: 4712");
        QVERIFY(service.start());
        Saffrel window;
        Saffrel::favoriteStations().load();
        // Bob's favourite has to be in the list now, or its absence at the end would prove
        // nothing.
        QVERIFY(Saffrel::favoriteStations().findStation(bobs));
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        // Starts polling before slot_signIn(), which blocks while the dialog is open.
        SignInAnswer answer(QStringLiteral("Carol@x.org"), QStringLiteral("secret"));
        window.slot_signIn();
        QVERIFY(answer.opened);
        QCOMPARE(StorageTest::settings().accountUserId(), QStringLiteral("4712"));
        QVERIFY(Saffrel::favoriteStations().findStation(carols));
        QVERIFY(!Saffrel::favoriteStations().findStation(bobs));
        QVERIFY(window.actionSign_out->isEnabled());
    }
};

VELMORA_TEST_MAIN(TestSaffrelAccountCommands)
#include "test_saffrel_accountcommands.moc"
