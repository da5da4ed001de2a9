/*
 * Runs LastFMParser::login against a local radio server and checks which dialogs appear, which
 * requests go out and which login ends up in AppSettings. SignInWindow passes the parser's
 * question on to the real sign-in dialog, and the answers queued in DialogAnswers fill that dialog
 * in. An answer has to be queued before login is called, because the dialog opens and closes
 * inside that call. Server and settings outlive the single test, so init resets both before each
 * one.
 */
#include "bassqt/digesthelpers.h"
#include "player/dialogs/lastfm_logindlg.h"
#include "player/music/lastfmparser.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QUrlQuery>

using TestSupport::DialogAnswers;
using TestSupport::LastFMRadioServer;
using TestSupport::ModalBoxHelper;

namespace {

// The window's part of a sign-in: its dialog, and what it is told.
class SignInWindow : public RecordingWindow
{
public:
    // Runs the real dialog, so the tests cover its fields and its hashing along with the parser.
    // The result goes back unchanged.
    bool askLastFMLogin(QString& userName, QString& passwordHash, bool& save) override
    {
        return LastFM_LoginDlg::ask(userName, passwordHash, save);
    }
    void setLastFMLoginStored() override { ++loginsStored; }

    int loginsStored = 0;
};

// Types into the sign-in dialog and notes the name it showed.
std::function<void(QDialog*)> typeSignIn(const QString& user, const QString& password, bool save,
                                          QStringList* shownNames)
{
    // The texts and the flag are captured by value, but shownNames is captured as a pointer, so
    // the caller's list has to outlive the dialog.
    return [=](QDialog* dialog) {
        // The shown name is noted before setText replaces it; read afterwards, it would be the
        // typed name.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("teUserName"));
        *shownNames << name->text();
        name->setText(user);
        dialog->findChild<QLineEdit*>(QStringLiteral("tePassword"))->setText(password);
        dialog->findChild<QCheckBox*>(QStringLiteral("chkSavePassword"))->setChecked(save);
    };
}

// Joins name and digest with a slash, so one comparison covers both; an empty store reads as "/".
QString signInStoredName()
{
    QString user;
    QString hash;
    AppSettings::instance().GetLastFMLogin(user, hash);
    return user + QLatin1Char('/') + hash;
}

} // namespace

// The radio sign-in through the window's dialog: what is asked, what is
// sent and what is kept.
class TestLastFMSignIn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSignalSpy records arguments of these types only once they are registered as metatypes.
        qRegisterMetaType<LastFMParser::Status>();
        qRegisterMetaType<LastFMParser::Errors>();
        QVERIFY(m_radio.startService());
        // Both services use the same server and are told apart by path: the handshake asks
        // /radio/handshake.php, the scrobbler asks "/".
        LastFMParser::setServiceUrls(m_radio.url().toString(), m_radio.url().toString());
    }

    void init()
    {
        m_radio.serveDefaults();
        m_radio.clearRequests();
        // A login saved by an earlier test would otherwise still be there when a later one expects
        // "/".
        AppSettings::instance().SetLastFMLogin(QString(), QString());
    }

    void aStoredLoginSignsInWithoutTheDialog()
    {
        SignInWindow window;
        DialogAnswers answers;
        LastFMParser parser;
        QSignalSpy status(&parser, &LastFMParser::signal_Status);
        parser.login(QStringLiteral("bob"), md5HexUtf8(QStringLiteral("secret")));
        // The third status signal comes after the requests of a successful sign-in, so they can be
        // counted from here on.
        QTRY_COMPARE(status.count(), 3);
        QCOMPARE(m_radio.requestsTo("/radio/handshake.php").size(), 1);
        QVERIFY(answers.seen().isEmpty());
    }

    void theDialogAsksForWhatIsMissing_data()
    {
        // An empty sentUser marks the rows in which nothing may be sent and login has to end as
        // cancelled.
        QTest::addColumn<QString>("storedUser");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typedUser");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QByteArray>("sentUser");
        QTest::newRow("accepted") << "bob" << true << "bob" << "secret" << QByteArray("bob");
        QTest::newRow("empty password is hashed too") << "bob" << true << "bob" << "" << QByteArray("bob");
        // Without encoding, the & in the name would end the username value in the query.
        QTest::newRow("name encoded") << "" << true << "a&b c" << "secret" << QByteArray("a%26b%20c");
        QTest::newRow("cancelled") << "bob" << false << "bob" << "secret" << QByteArray();
        // Accepting the dialog with an empty name counts as cancelling it.
        QTest::newRow("empty name") << "bob" << true << "" << "secret" << QByteArray();
    }

    void theDialogAsksForWhatIsMissing()
    {
        QFETCH(QString, storedUser);
        QFETCH(bool, accept);
        QFETCH(QString, typedUser);
        QFETCH(QString, typedPassword);
        QFETCH(QByteArray, sentUser);
        SignInWindow window;
        DialogAnswers answers;
        QStringList shownNames;
        if (accept)
            answers.acceptAfter(typeSignIn(typedUser, typedPassword, true, &shownNames));
        else
            answers.reject();
        LastFMParser parser;
        QSignalSpy errors(&parser, &LastFMParser::signal_Error);
        QSignalSpy status(&parser, &LastFMParser::signal_Status);
        parser.login(storedUser, QString());
        QCOMPARE(answers.seen(), QStringList {"LastFM_LoginDlg"});
        // A rejected dialog never runs typeSignIn, so shownNames is filled only in the accepted
        // rows.
        if (accept)
            QCOMPARE(shownNames, QStringList {storedUser});
        if (sentUser.isEmpty()) {
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.first().first().value<LastFMParser::Errors>(), LastFMParser::ErrorLoginCancelled);
            QVERIFY(!QGuiApplication::overrideCursor());
            // Gives a request sent late by mistake time to arrive before the count is taken.
            QTest::qWait(200);
            QCOMPARE(m_radio.requestCount(), 0);
            return;
        }
        QTRY_COMPARE(status.count(), 3);
        const QString hash = md5HexUtf8(typedPassword);
        const auto handshakes = m_radio.requestsTo("/radio/handshake.php");
        QCOMPARE(handshakes.size(), 1);
        // The & on both sides pins the whole values: a longer name or digest would not match.
        QVERIFY2(handshakes.first().query().contains("&username=" + sentUser + "&passwordmd5=" + hash.toLatin1() + "&"),
                 handshakes.first().query().constData());
        const auto scrobbler = m_radio.requestsTo("/");
        QCOMPARE(scrobbler.size(), 1);
        QVERIFY(scrobbler.first().query().contains("&u=" + sentUser + "&t="));
    }

    void aGoodSignInKeepsTheLoginWhenAsked_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save password") << true;
        QTest::newRow("not saved") << false;
    }

    void aGoodSignInKeepsTheLoginWhenAsked()
    {
        QFETCH(bool, save);
        SignInWindow window;
        DialogAnswers answers;
        QStringList shownNames;
        answers.acceptAfter(typeSignIn(QStringLiteral("bob"), QStringLiteral("secret"), save, &shownNames));
        LastFMParser parser;
        QSignalSpy status(&parser, &LastFMParser::signal_Status);
        parser.login(QString(), QString());
        QTRY_COMPARE(status.count(), 3);
        QCOMPARE(signInStoredName(), save ? "bob/" + md5HexUtf8(QStringLiteral("secret")) : QStringLiteral("/"));
        QCOMPARE(window.loginsStored, save ? 1 : 0);
        // The digest goes to the password store, never into the settings file.
        QFile file(AppSettings::instance().settingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(md5HexUtf8(QStringLiteral("secret")).toLatin1()));
    }

    void aRefusedPasswordAsksAgainWithTheName()
    {
        // The scrobbler refuses the login; the handshake keeps its default reply.
        m_radio.setScrobblerReply("BADAUTH\n");
        SignInWindow window;
        DialogAnswers answers;
        QStringList shownNames;
        answers.acceptAfter(typeSignIn(QStringLiteral("bob"), QStringLiteral("wrong"), true, &shownNames));
        // The second dialog gets an empty name, which cancels the sign-in and so ends the asking.
        answers.acceptAfter(typeSignIn(QString(), QString(), true, &shownNames));
        ModalBoxHelper boxes;
        LastFMParser parser;
        QSignalSpy errors(&parser, &LastFMParser::signal_Error);
        parser.login(QString(), QString());
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(boxes.texts(), QStringList {"Authorization Failed"});
        QCOMPARE(shownNames, QStringList({"", "bob"}));
        // The save box was ticked in both dialogs, yet a refused login is not stored.
        QCOMPARE(signInStoredName(), QStringLiteral("/"));
        QCOMPARE(window.loginsStored, 0);
    }

private:
    LastFMRadioServer m_radio;
};

VELMORA_TEST_MAIN(TestLastFMSignIn)
#include "test_lastfmsignin.moc"
