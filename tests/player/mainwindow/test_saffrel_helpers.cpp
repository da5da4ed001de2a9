/*
 * Checks the window's helpers one at a time, mostly by calling them directly: proxy text, audio
 * start-up, questions, the connection log, the country look-up, cache clearing and the account
 * label. Settings, proxies and the favourites list outlive a single window, so cleanup() takes the
 * settings file and the account away after a test, and tests that change more undo it themselves.
 * Answers to message boxes are queued before the call that asks, because that call blocks. The
 * country tests send the look-up to a local server, and the sign-out tests store a favourite that
 * only a reload from the database can bring back.
 */
#include "bassqt/baseradioapi.h"
#include "bassqt/basscpp.h"
#include "player/storage/favoritestations.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

using namespace WindowTesting;
using TestSupport::HttpRoute;

namespace {

// Makes the folders on the way first, so that names such as "http/x.cache" work. A failed open
// returns from this helper only; the caller goes on with the test marked as failed.
void writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// An empty country gives an empty CountryName element, a reply that knows the address but no
// place. Both values go into one arg() call, so a "%2" inside the first would not be replaced
// again.
QString locationReply(const QString& ip, const QString& country)
{
    return QStringLiteral("<Response><Ip>%1</Ip><Status>OK</Status><CountryName>%2</CountryName></Response>")
        .arg(ip, country);
}

// A favourite in the database that the window has not loaded yet; empty
// when it could not be stored.
QString storeUnloadedFavourite()
{
    Preset preset = DatabaseTest::station(QStringLiteral("Radio Y"), {{QStringLiteral("http://y.test/"), 1}});
    if (!StationFavoritesDatabase::instance().saveStation(&preset, 1))
        return QString();
    // Empties the list in memory and leaves the database row. Finding the station in the list
    // later therefore proves that the list was read again.
    Saffrel::favoriteStations().stations().clear();
    return preset.stationId();
}

} // namespace

// The window's small helpers: proxy text, restart question, timed question,
// page frame, connection log, country, cache clearing and the account label.
class TestSaffrelHelpers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        QVERIFY(m_server.start());
    }

    // Runs after each data row too, so no row sees the country, proxy or account of the one
    // before. The empty id and name mean signed out.
    void cleanup()
    {
        StorageTest::removeFile(StorageTest::settings().settingsFilePath());
        StorageTest::settings().setAccount(QString(), QString());
    }

    void proxyTextGivesHostPortAndUser_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("user and password") << "bob:pw@proxy.test:3128" << "proxy.test" << 3128 << "bob" << "pw";
        QTest::newRow("host and port only") << "proxy.test:8080" << "proxy.test" << 8080 << "" << "";
        // The last "@" separates the login from the host here: "bob:p@ss" and "proxy.test:3128".
        QTest::newRow("password holding @") << "bob:p@ss@proxy.test:3128" << "proxy.test" << 3128 << "bob" << "p@ss";
        // The first ":" ends the user name, so "bob:a:b" is user "bob" with password "a:b".
        QTest::newRow("password holding :") << "bob:a:b@proxy.test:3128" << "proxy.test" << 3128 << "bob" << "a:b";
    }

    void proxyTextGivesHostPortAndUser()
    {
        QFETCH(QString, text);
        const QNetworkProxy proxy = Saffrel::proxyFromText(text);
        QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
        QTEST(proxy.hostName(), "host");
        // QTEST needs the type of the data column; the port is a 16-bit number in Qt and the
        // column is an int.
        QTEST(int(proxy.port()), "port");
        QTEST(proxy.user(), "user");
        QTEST(proxy.password(), "password");
    }

    void proxySettingReachesTheLibraryAndQt()
    {
        // Device 0 is the "no sound" device of BASS, so the audio start-up needs no sound card.
        StorageTest::settings().SetSoundDevice(0);
        StorageTest::settings().SetProxy(QStringLiteral("bob:pw@proxy.test:3128"));
        Saffrel window;
        window.initAudio();
        // BASS gets the text as it was entered, login included, whereas Qt gets the proxy in its
        // separate parts.
        QCOMPARE(QByteArray(static_cast<const char*>(BASS::CBass::GetConfigPtr(BASS_CONFIG_NET_PROXY))),
                 QByteArray("bob:pw@proxy.test:3128"));
        QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QString("proxy.test"));
        // Both proxies hold for the whole process. Left in place, they would send the requests of
        // later tests to proxy.test.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        BASS::CBass::SetConfigPtr(BASS_CONFIG_NET_PROXY, nullptr);
    }

    void missingSoundDeviceFallsBackToTheDefault()
    {
        // Releases the device of an earlier test, so that BASS_GetDevice() below reports what this
        // initAudio() chose.
        BASS::CBass::Free();
        StorageTest::settings().SetSoundDevice(77);
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        window.initAudio();
        // DWORD(-1) is the library's answer when no device is initialised. Any other number except
        // 77 means that a fallback was opened, and it must happen without a message.
        QVERIFY(BASS_GetDevice() != DWORD(-1));
        QVERIFY(BASS_GetDevice() != 77);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void restartQuestionAnsweredNoChangesNothing()
    {
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        Saffrel window;
        window.askRestart(false, false);
        QCOMPARE(boxes.texts(), QStringList{"A restart is required for this option. The application will now try "
                                            "to restart.\n\nContinue?"});
        QCOMPARE(boxes.boxes().first().buttons, QMessageBox::Yes | QMessageBox::No);
    }

    // 10 and 10000 both come to 10000 milliseconds, the first read as seconds and the second as
    // milliseconds. 999 is still seconds and gives 999000.
    void intervalBelowAThousandIsSeconds_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("10") << 10 << 10000;
        QTest::newRow("10000") << 10000 << 10000;
        QTest::newRow("999") << 999 << 999000;
    }

    void intervalBelowAThousandIsSeconds()
    {
        QFETCH(int, interval);
        QTEST(Saffrel::timeoutMilliseconds(interval), "milliseconds");
    }

    void unansweredQuestionTakesTheDefaultButton()
    {
        TestSupport::ModalBoxHelper boxes;
        // The helper leaves the box unanswered, so only the timeout can end the question.
        boxes.setPassive(true);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Saffrel::questionWithTimeout(QStringLiteral("Stop?"), 1, true, QMessageBox::No),
                 int(QMessageBox::No));
        // The interval 1 means one second; the limit of 900 leaves room for a timer that fires
        // slightly early.
        QVERIFY(clock.elapsed() >= 900);
        QCOMPARE(boxes.boxes().first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }

    void shareTextWithoutAStreamSaysNothingPlays()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        // The caller gets an empty text and the user gets the message; both are checked, since the
        // text alone would not explain itself.
        QCOMPARE(window.messengerNowPlayingText(), QString());
        QCOMPARE(boxes.texts(), QStringList{"Nothing playing"});
    }

    void logLineHoldsDateTextAndSeparators()
    {
        Saffrel window;
        // With no stream given, nothing follows the last separator, and the line ends in " - TEXT
        // - ".
        window.addLogEntry(nullptr, QStringLiteral("TEXT"));
        QCOMPARE(window.connectionLog().size(), 1);
        const QString line = window.connectionLog().first();
        QVERIFY(line.endsWith(" - TEXT - "));
        // All that stands before " - TEXT" must parse as a date in Qt's text format.
        QVERIFY(QDateTime::fromString(line.left(line.indexOf(" - TEXT")), Qt::TextDate).isValid());
    }

    void theLogKeepsItsNewest5000Lines()
    {
        Saffrel window;
        for (int line = 0; line < 5010; ++line)
            window.addLogEntry(nullptr, QStringLiteral("line %1").arg(line));
        QCOMPARE(window.connectionLog().size(), 5000);
        QVERIFY(window.connectionLog().first().endsWith(QStringLiteral(" - line 10 - ")));
        QVERIFY(window.connectionLog().last().endsWith(QStringLiteral(" - line 5009 - ")));
    }

    // The stored country answers at once; else the answer comes after a
    // look-up in the background, which the callers of the meantime share.
    // An address stored when no country was found is looked up again in
    // the next run, not again in the same one.
    void countryIsLookedUpWhenMissingOrAnAddress_data()
    {
        // "atOnce" is what the direct call fills in, "result" what the callback receives, "kept"
        // what the settings hold afterwards, and "then" what a second direct call gives.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("atOnce");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("pageRequests");
        QTest::addColumn<QString>("then");
        const QString chile = locationReply("10.1.2.3", "Chile");
        QTest::newRow("stored country") << "Norway" << true << chile << "Norway" << "Norway" << "Norway" << 0
                                        << "Norway";
        QTest::newRow("stored address") << "0.1.2.3" << true << chile << "" << "Chile" << "Chile" << 1 << "Chile";
        QTest::newRow("address of an earlier run") << "10.1.2.3" << true << chile << "" << "Chile" << "Chile" << 1
                                                   << "Chile";
        // A reply without a country makes the address itself the answer, and it is stored in the
        // country's place.
        QTest::newRow("only an address") << "" << true << locationReply("10.1.2.3", "") << "" << "10.1.2.3"
                                         << "10.1.2.3" << 1 << "10.1.2.3";
        QTest::newRow("place unknown") << "Unknown" << true << QString("<Response></Response>") << ""
                                       << "10.1.2.3" << "10.1.2.3" << 1 << "10.1.2.3";
        // A failed look-up still calls back, with "Unknown", but stores nothing, so the setting
        // stays empty for another attempt. No page request is counted because the local server is
        // not the one asked.
        QTest::newRow("look-up refused") << "" << false << chile << "" << "Unknown" << "" << 0 << "";
    }

    void countryIsLookedUpWhenMissingOrAnAddress()
    {
        QFETCH(QString, stored);
        QFETCH(bool, reachable);
        QFETCH(QString, reply);
        QFETCH(int, pageRequests);
        Saffrel window;
        // The window's settings name the maker's services; the test's own replace them.
        const QString base = reachable ? m_server.url(QString()).toString() : QStringLiteral("http://127.0.0.1:9");
        BASS::BaseRadioAPI::setLookupServices({base, base + "/", QStringLiteral("key"), base});
        m_server.route("/ip.shtml", HttpRoute::text("<script>var ip = '10.1.2.3';</script>"));
        m_server.route("/v2/ip_query.php", HttpRoute::text(reply.toUtf8(), "text/xml"));
        m_server.clearRequests();
        StorageTest::settings().SetAppCountry(stored);
        QString now;
        // Returns without waiting. When the stored value is no usable country the text stays empty
        // and the look-up starts in the background.
        window.getUserCountry(now, false);
        QTEST(now, "atOnce");
        QStringList answers;
        // Joins the look-up that the direct call started. With a stored country the callback comes
        // as well, so the wait below fits all rows.
        window.getUserCountry(false, &window, [&answers](const QString& country) { answers << country; });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
        QTEST(answers.first(), "result");
        QTEST(StorageTest::settings().GetAppCountry(), "kept");
        const QList<TestSupport::HttpRequest> sent = m_server.requests();
        const auto pages = std::count_if(sent.begin(), sent.end(), [](const TestSupport::HttpRequest& request) {
            return request.target == "/ip.shtml";
        });
        // Two calls asked for the country, yet at most one request for the address page may have
        // gone out.
        QCOMPARE(int(pages), pageRequests);
        QVERIFY(!window.countryLookup().isRunning());
        QString then;
        window.getUserCountry(then, false);
        QTEST(then, "then");
        // The direct call just above may have started another look-up, as after a refused one. It
        // has to end before the window goes and the next row sets other services.
        QTRY_VERIFY(!window.countryLookup().isRunning());
    }

    // An answer waits for the look-up and goes nowhere when its receiver
    // went first.
    void aCountryAnswerIsDroppedWhenItsReceiverWent()
    {
        Saffrel window;
        const QString base = m_server.url(QString()).toString();
        BASS::BaseRadioAPI::setLookupServices({base, base + "/", QStringLiteral("key"), base});
        m_server.route("/ip.shtml", HttpRoute::text("<script>var ip = '10.1.2.3';</script>"));
        m_server.route("/v2/ip_query.php", HttpRoute::text(locationReply("10.1.2.3", "Chile").toUtf8(), "text/xml"));
        // An empty country forces the look-up; a stored one would need no answer from the server.
        StorageTest::settings().SetAppCountry(QString());
        QStringList answers;
        auto gone = std::make_unique<QObject>();
        window.getUserCountry(false, gone.get(), [&answers](const QString& country) { answers << "gone " + country; });
        window.getUserCountry(false, &window, [&answers](const QString& country) { answers << country; });
        // No event loop has run since the calls, so no answer can have been delivered yet.
        QVERIFY(answers.isEmpty());
        // Destroys the first receiver while the look-up is under way. Its answer would read "gone
        // Chile" and would show in the list.
        gone.reset();
        QTRY_COMPARE_WITH_TIMEOUT(answers, QStringList{"Chile"}, 10000);
        // Leaves time for a late answer to the destroyed receiver after the other one has arrived.
        QTest::qWait(100);
        QCOMPARE(answers, QStringList{"Chile"});
    }

    void clearingTheCacheKeepsTheExcludeList_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("message");
        // Four of these details count: the exclude lists stay whatever the case of their names,
        // both web cache files go, and the message still says 1 because it counts only a.dravik.
        QTest::newRow("lists and web cache")
            << QStringList{"a.dravik", "ExcludeList.dravik", "excludelist.b.dravik", "http/x.cache", "https/y.cache"}
            << QStringList{"ExcludeList.dravik", "excludelist.b.dravik"} << "1 files cleared.";
        QTest::newRow("empty") << QStringList() << QStringList() << "0 files cleared.";
    }

    void clearingTheCacheKeepsTheExcludeList()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, left);
        QFETCH(QString, message);
        const QString folder = StorageTest::settings().cacheFolder();
        // Files left by other tests would change the number in the message.
        QDir(folder).removeRecursively();
        for (const QString& file : qAsConst(files))
            writeFile(folder + "/" + file);
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        window.clearLocalCache(true);
        QCOMPARE(boxes.texts(), QStringList{message});
        // Checks in both directions: a listed file must still exist and any other must be gone.
        for (const QString& file : qAsConst(files))
            QCOMPARE(QFile::exists(folder + "/" + file), left.contains(file));
    }

    void signOutMenuEntryAnsweredNoKeepsTheAccount()
    {
        // Without an account: the signed-out window reads this list.
        const QString favourite = storeUnloadedFavourite();
        QVERIFY(!favourite.isEmpty());
        StorageTest::settings().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        Saffrel window;
        window.actionSign_out->trigger();
        QCOMPARE(boxes.texts(), QStringList{"Are you sure you want to sign out?"});
        QCOMPARE(StorageTest::settings().accountUserName(), QString("bob"));
        // The favourite is still only in the database, which shows that the refused sign-out did
        // not reload the list.
        QVERIFY(!Saffrel::favoriteStations().findStation(favourite));
        QVERIFY(window.actionSign_out->isEnabled());
    }

    void signOutMenuEntryForgetsTheAccountAndReloadsFavouritesBeforeTheRestartQuestion()
    {
        // Without an account: the signed-out window reads this list.
        const QString favourite = storeUnloadedFavourite();
        QVERIFY(!favourite.isEmpty());
        StorageTest::settings().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        TestSupport::ModalBoxHelper boxes;
        // The answers are used in order: Yes to signing out, then No to the restart, which keeps
        // the test process running.
        boxes.answer(QMessageBox::Yes);
        boxes.answer(QMessageBox::No);
        Saffrel window;
        window.actionSign_out->trigger();
        // Found again although the restart was refused, so the reload does not depend on the
        // second answer.
        QVERIFY(Saffrel::favoriteStations().findStation(favourite));
        QVERIFY(!window.actionSign_out->isEnabled());
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY(boxes.texts().last().endsWith("Continue?"));
        QVERIFY(!StorageTest::settings().isSignedIn());
        QVERIFY(!window.userInfoLabel->text().contains("bob"));
        // Signed out, the label must hold neither the old name nor a link, and the cursor must go
        // back to the arrow with it.
        QVERIFY(!window.userInfoLabel->text().contains("<a "));
        QCOMPARE(window.userInfoLabel->cursor().shape(), Qt::ArrowCursor);
    }

    void userLabelEscapesTheNameAndLinksAWebAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("link");
        QTest::newRow("plain") << "bob" << ">bob </span>" << false;
        QTest::newRow("web address") << "www.x.test" << "<a href=\"http://www.x.test\">" << true;
        QTest::newRow("markup") << "<b>x</b>" << "&lt;b&gt;x&lt;/b&gt;" << false;
        // The quote becomes %22 in the link; as a plain character it would end the href attribute
        // early.
        QTest::newRow("address with a quote") << "www.x.test/\"onclick" << "href=\"http://www.x.test/%22onclick\"" << true;
    }

    void userLabelEscapesTheNameAndLinksAWebAddress()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, link);
        StorageTest::settings().setAccount(QStringLiteral("1"), name);
        Saffrel window;
        window.updateUserInfo();
        QVERIFY2(window.userInfoLabel->text().contains(shown), qPrintable(window.userInfoLabel->text()));
        // The hand cursor must go together with the link, so a name shown as plain text keeps the
        // arrow.
        QCOMPARE(window.userInfoLabel->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

private:
    // Plays both the address page and the location service; the country tests set its routes anew
    // and empty its log where they count requests.
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestSaffrelHelpers)
#include "test_saffrel_helpers.moc"
