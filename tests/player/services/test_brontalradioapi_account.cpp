/*
 * Checks what the directory client sends and answers for a user's own lists and online favourites.
 * The tests set the static user, call the client, and then compare the request the loopback server
 * received with the expected path and parameters. Adding or removing a favourite is answered
 * within the call, while lists are requested from the event loop and have to be waited for. Where
 * nothing may be sent, the server's request count has to stay at zero. The count is reset before
 * each test and the user after it.
 */
#include "player/services/brontalradioapi.h"
#include "qtextlib/httpdownloaddlg.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QTimer>

using namespace DirectoryTest;
using TestSupport::HttpRoute;

namespace {

// Notes whether a download dialog showed while it was alive.
class DialogWatch : public QObject
{
public:
    DialogWatch()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The result is only ever switched on, so a dialog that closes again still counts. One
            // that exists but is hidden does not.
            for (QWidget* widget : QApplication::topLevelWidgets())
                m_seen = m_seen || (qobject_cast<QT_EXT::HttpDownloadDlg*>(widget) && widget->isVisible());
        });
        // An interval of 0 fires on every turn of the event loop, so the windows are looked at
        // while a blocking call runs a loop of its own.
        m_timer.start(0);
    }
    bool sawVisibleDialog() const { return m_seen; }

private:
    QTimer m_timer;
    bool m_seen = false;
};

// The account kept by the settings from an earlier run: id and name, no password.
void keptAccount(const QString& userId, const QString& userName)
{
    // Unlike signIn, this leaves the password and its hash at their defaults, which is the state
    // the tests below depend on.
    BASS::BaseRadioAPI::User user;
    user.userId = userId;
    user.userName = userName;
    BASS::BaseRadioAPI::setUser(user);
}

} // namespace

// The account's lists and its online favourites at the directory.
class TestBrontalRadioApiAccount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startDirectory(m_server)); }
    void init() { m_server.clearRequests(); }
    // Also runs after a failed test, so its user does not reach the next one.
    void cleanup() { signOut(); }

    void onlineFavouriteChangesRunHiddenAndTellTheVerdict_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QByteArray refused = "<reply><return>failed</return><message>Unknown station</message></reply>";
        // The two accepted rows differ in the case of "ok" and both expect code 1. The bare "" is
        // stored as a QString by QTest, while the reply has to be spelled out as a QByteArray to
        // match its column.
        QTest::newRow("added") << true << QByteArray("<return>ok</return>") << 1 << "";
        QTest::newRow("removed") << false << QByteArray("<return>OK</return>") << 1 << "";
        QTest::newRow("add refused") << true << refused << 2 << "Unknown station";
        QTest::newRow("remove refused") << false << refused << 2 << "Unknown station";
    }
    void onlineFavouriteChangesRunHiddenAndTellTheVerdict()
    {
        QFETCH(bool, add);
        QFETCH(QByteArray, reply);
        m_server.route(kListPath, HttpRoute::text(reply, "text/xml"));
        keptAccount("42", "bob@x.org");
        BrontalRadioAPI api;
        // Has to exist before the call, because the call returns only once the reply is in.
        DialogWatch watch;
        // True is expected for the refused rows too: it says that the directory answered, and the
        // verdict is read from lastCode and lastMessage.
        QVERIFY(add ? api.addFavorite("S1") : api.removeFavorite("S1"));
        QVERIFY(!watch.sawVisibleDialog());
        QCOMPARE(m_server.requestCount(), 1);
        const QByteArray action = add ? "add_favorite" : "remove_favorite";
        QCOMPARE(m_server.lastRequest().path(), kListPath);
        // Matching the end of the target fixes the order of the parameters as well as their
        // values.
        QVERIFY2(m_server.lastRequest().target.endsWith("&action=" + action + "&station_id=S1&user_id=42"),
                 m_server.lastRequest().target.constData());
        QVERIFY(m_server.lastRequest().query().startsWith("&app_version="));
        QTEST(api.lastCode(), "code");
        QTEST(api.lastMessage(), "message");
    }

    void favouriteChangesWithoutStationOrUserSendNothing()
    {
        // Nobody is signed in at first, so the station alone is not enough; then there is a user
        // but no station.
        BrontalRadioAPI api;
        QVERIFY(!api.addFavorite("S1"));
        keptAccount("42", "bob@x.org");
        QVERIFY(!api.removeFavorite(QString()));
        QCOMPARE(m_server.requestCount(), 0);
    }

    void favouriteChangesThroughTheOwnClientSendNothing()
    {
        keptAccount("42", "bob@x.org");
        BrontalRadioAPI api;
        QCOMPARE(api.addFavoriteOnline("S1"), 1);
        QCOMPARE(api.removeFavoriteOnline("S1"), 1);
        // Gives the event loop time to send a request, without which a count of zero would prove
        // nothing.
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(), 0);
    }

    // The password is not kept between runs; the lists that send none
    // still go out for the kept account.
    void aKeptAccountAsksForItsListsWithoutAPassword_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("account");
        // The "@" of the name has to be sent as "%40".
        const QByteArray params = "&user_id=42&username=bob%40x.org";
        QTest::newRow("favourites") << "favourites" << kListPath << QByteArray("&search=favorites" + params);
        QTest::newRow("history") << "history" << kListPath << QByteArray("&search=history" + params);
        QTest::newRow("own stations") << "own" << QByteArray("/externalstationsxml.aspx")
                                      << QByteArray("?user_id=42");
    }
    void aKeptAccountAsksForItsListsWithoutAPassword()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, account);
        m_server.route(path, HttpRoute::text("<stations/>", "text/xml"));
        keptAccount("42", "bob@x.org");
        BrontalRadioAPI api;
        // The two questions differ for a kept account: the client's own asks for more than id and
        // name, the static one does not.
        QVERIFY(!api.isSignedIn());
        QVERIFY(BrontalRadioAPI::isUserSignedIn());
        const int id = list == "favourites" ? api.requestFavorites(true)
            : list == "history"             ? api.requestHistory(false)
                                            : api.getExternalFavorites(true);
        QVERIFY(id != 0 && id != 1); // a request id, not "nobody signed in"
        // The call returns before the request has reached the server, so lastRequest may be read
        // only after this.
        QVERIFY(m_server.waitForRequests(1));
        QCOMPARE(m_server.lastRequest().path(), path);
        QVERIFY2(m_server.lastRequest().target.contains(account), m_server.lastRequest().target.constData());
        QVERIFY(!m_server.lastRequest().target.contains("password"));
    }

    void anIdWithoutANameIsNoAccount()
    {
        keptAccount("42", QString());
        BrontalRadioAPI api;
        QVERIFY(!BrontalRadioAPI::isUserSignedIn());
        // The refusals differ by method: 0 for favourites and 1 for the external list, neither of
        // them a request id.
        QCOMPARE(api.requestFavorites(true), 0);
        QCOMPARE(api.getExternalFavorites(true), 1);
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(), 0);
    }

private:
    TestSupport::LocalHttpServer m_server;
};

// The test class is declared in a .cpp file, so its moc code is included after it, where the class
// is already known.
VELMORA_TEST_MAIN(TestBrontalRadioApiAccount)
#include "test_brontalradioapi_account.moc"
