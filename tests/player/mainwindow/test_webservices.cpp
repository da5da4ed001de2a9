/*
 * Runs the program's web clients against one local HTTP server and checks what arrives there. The
 * start-up routes canned replies and writes the server's address into the settings file under the
 * service keys. Each client test then makes a request and polls the server's record of paths until
 * the expected one shows up. The cookie test loads two pages in turn and reads the header of the
 * second request, then waits for the cookie file.
 */
#include "bassqt/baseradioapi.h"
#include "bassqt/lastfm.h"
#include "player/dialogs/appwebbrowser.h"
#include "player/services/brontalradioapi.h"
#include "qtextlib/googleimages.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QSettings>
#include <QWebFrame>
#include <QWebPage>

using namespace WindowTesting;
using TestSupport::HttpRoute;

namespace {

// Goes into the settings file and is looked for again in the Last.fm request, so a match shows
// that the key travelled through the settings.
const QString kApiKey = QStringLiteral("00112233445566778899aabbccddeeff");

QStringList paths(const TestSupport::LocalHttpServer& server)
{
    QStringList seen;
    const QList<TestSupport::HttpRequest> requests = server.requests();
    for (const TestSupport::HttpRequest& request : requests)
        seen.append(QString::fromLatin1(request.path()));
    return seen;
}

// The spy must exist before load() so that no signal is missed. A timeout after 10 seconds and a
// page that finished with an error both give false; first() is reached only once a signal is
// there.
bool loadPage(QWebPage& page, const QUrl& url)
{
    QSignalSpy finished(&page, &QWebPage::loadFinished);
    page.mainFrame()->load(url);
    return finished.wait(10000) && finished.first().first().toBool();
}

} // namespace

// The web clients reach the services the settings name, and the web pages
// share one cookie store.
class TestWebServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        QVERIFY(m_server.start());
        m_server.route("/ip.shtml", HttpRoute::text("<script>var ip = '10.1.2.3';</script>"));
        m_server.route("/v2/ip_query.php", HttpRoute::text("<Response></Response>", "text/xml"));
        m_server.route("/ajax/services/search/images", HttpRoute::text("{\"responseData\": {\"results\": []}}",
                                                                       "application/json"));
        m_server.route("/2.0/", HttpRoute::text("<lfm status=\"ok\"></lfm>", "text/xml"));
        HttpRoute setCookie = HttpRoute::text("<html>set</html>", "text/html");
        // The expiry date makes this a persistent cookie rather than a session one, and Path=/
        // lets it go with /check as well as /set.
        setCookie.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=abc123; Path=/; Expires=Wed, 01 Jan 2048 00:00:00 GMT")));
        m_server.route("/set", setCookie);
        m_server.route("/check", HttpRoute::text("<html>check</html>", "text/html"));

        // Scheme, host and port stay; each client adds the path that the routes above expect.
        const QString local = m_server.url().toString(QUrl::RemovePath);
        QSettings shared(StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini", QSettings::IniFormat);
        // An address as every other service has it, not a bare host.
        shared.setValue("Services/ImageSearch", local);
        shared.setValue("Services/PublicIp", local);
        shared.setValue("Services/IpLocation", local);
        shared.setValue("Services/LastFM", local);
        shared.setValue("Services/LastFMApiKey", kApiKey);
        // Puts the values on disk before the settings are read back through StorageTest on the
        // next line.
        shared.sync();
        QCOMPARE(StorageTest::settings().lastFMApiKey(), kApiKey);
    }

    // Runs before each data row too. Both "ip" rows do the same lookup, so the second could
    // otherwise pass on requests left by the first.
    void init() { m_server.clearRequests(); }

    void clientsReachTheServicesOfTheSettings_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("path");
        QTest::newRow("image search") << "images" << "/ajax/services/search/images";
        // One lookup is expected to make both requests; this row and the next each check one of
        // the two paths.
        QTest::newRow("public address") << "ip" << "/ip.shtml";
        QTest::newRow("address location") << "ip" << "/v2/ip_query.php";
        QTest::newRow("last.fm") << "lastfm" << "/2.0/";
    }

    void clientsReachTheServicesOfTheSettings()
    {
        QFETCH(QString, client);
        QFETCH(QString, path);
        TestSupport::ModalBoxHelper boxes;
        QT_EXT::GoogleImages images;
        // Built from the stored key, not from the constant. Like images, it is declared outside
        // the branches and so lives through the polling below.
        BASS::LastFM lastFM(StorageTest::settings().lastFMApiKey(), StorageTest::settings().lastFMSecret());
        if (client == "images") {
            images.search("Abba", QString());
        } else if (client == "ip") {
            BrontalRadioAPI directory;
            BASS::BaseRadioAPI::User user;
            directory.lookupPublicIP(user);
        } else {
            // Last.fm's write calls need a session key; setting one here spares the test a
            // sign-in.
            lastFM.setSessionKey("session");
            lastFM.scrobble("Abba", "Waterloo", false);
        }
        // Polls with the event loop running, as the requests may still be on their way when the
        // calls return.
        QTRY_VERIFY(paths(m_server).contains(path));
        if (client == "lastfm")
            QVERIFY(m_server.lastRequest().body.contains("api_key=" + kApiKey.toLatin1()));
    }

    void cookieOfOnePageGoesWithTheNextAndIsKept()
    {
        QWebPage first;
        // Without this a QWebPage makes a network manager of its own, with its own cookies, and
        // the second page would not send the first one's.
        first.setNetworkAccessManager(webNetworkAccessManager());
        QVERIFY(loadPage(first, m_server.url("/set")));
        QWebPage second;
        second.setNetworkAccessManager(webNetworkAccessManager());
        QVERIFY(loadPage(second, m_server.url("/check")));
        QVERIFY(m_server.lastRequest().header("Cookie").contains("session=abc123"));
        const QString kept = StorageTest::settings().cacheFolder() + "/cookies.ini";
        // The file may be written some time after the reply, hence the longer limit of 8 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept), 8000);
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestWebServices)
#include "test_webservices.moc"
