/*
 * Tests the network manager against local HTTP and TLS servers: proxy settings, disk cache,
 * statistics, refused logins and certificate checks. Replies are awaited by the two helpers below,
 * so the tests read as plain sequences. Proxy values travel through QSettings, which a manager
 * reads when constructed and again in loadSettings(), so they must be written before either.
 * Settings and the extra certificate authorities outlive a single manager and have to be reset
 * between tests.
 */
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/settings.h"
#include "tests/support/debugtrace.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSettings>

using QT_EXT::NetworkAccessManager;
using QT_EXT::QHttpExt;
using namespace TestSupport;

namespace {

QNetworkReply* finished(QNetworkReply* reply)
{
    // Checked first because a reply that is already finished will not emit the signal again, and
    // the wait would last the full ten seconds.
    if (!reply->isFinished())
        QSignalSpy(reply, &QNetworkReply::finished).wait(10000);
    return reply;
}

// The reply belongs to the manager, so it must be used before the manager goes out of scope.
QNetworkReply* get(QNetworkAccessManager& manager, const QUrl& url)
{
    return finished(manager.get(QNetworkRequest(url)));
}

} // namespace

class TestNetworkAccessManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // These names and the INI format give the tests a settings store of their own, which
        // init() can then clear without touching another application's values.
        QCoreApplication::setOrganizationName("VelmoraTest");
        QCoreApplication::setApplicationName("NetworkAccessManager");
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QVERIFY(m_server.start());
        HttpRoute cached = HttpRoute::text("cached body");
        // Keeps the reply fresh for an hour, so a repeated request may be answered from the disk
        // cache.
        addHeader(cached.headers, "Cache-Control", "max-age=3600");
        m_server.route("/cached", cached);
    }

    void init()
    {
        // Stored settings survive from one test and data row to the next; a leftover proxy would
        // send later requests to a host that does not exist.
        QSettings().remove("proxy");
        m_server.clearRequests();
    }

    void proxyComesFromTheSettingsGroup_data()
    {
        QTest::addColumn<QVariantMap>("keys");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // DefaultProxy is what a manager reports when no proxy of its own is set. A disabled group
        // must give this too, even with a host name filled in.
        const int none = QNetworkProxy::DefaultProxy;
        QTest::newRow("no group") << QVariantMap() << none << "" << 0 << "" << "";
        QTest::newRow("disabled, host ignored")
            << QVariantMap{{"proxy_enabled", false}, {"proxy_hostname", "proxy.lan"}} << none << "" << 0 << "" << "";
        QTest::newRow("socks 5")
            << QVariantMap{{"proxy_enabled", true}, {"proxy_type", 0}, {"proxy_hostname", "socks.lan"},
                           {"proxy_port", 1081}, {"proxy_username", "ann"}, {"proxy_password", "pw"}}
            << int(QNetworkProxy::Socks5Proxy) << "socks.lan" << 1081 << "ann" << "pw";
        // Type 0 means SOCKS 5 and other numbers mean HTTP. A missing type counts as 0, and a
        // missing port becomes 1080 for both kinds.
        QTest::newRow("other type is http, default port")
            << QVariantMap{{"proxy_enabled", true}, {"proxy_type", 3}, {"proxy_hostname", "web.lan"}}
            << int(QNetworkProxy::HttpProxy) << "web.lan" << 1080 << "" << "";
        QTest::newRow("no type is socks 5")
            << QVariantMap{{"proxy_enabled", true}, {"proxy_hostname", "socks.lan"}}
            << int(QNetworkProxy::Socks5Proxy) << "socks.lan" << 1080 << "" << "";
    }

    void proxyComesFromTheSettingsGroup()
    {
        QFETCH(QVariantMap, keys);
        QFETCH(int, type);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, user);
        QFETCH(QString, password);
        {
            // The inner scope destroys this object, and so writes its values out, before the
            // manager below reads them.
            QSettings settings;
            settings.beginGroup("proxy");
            for (auto it = keys.cbegin(); it != keys.cend(); ++it)
                settings.setValue(it.key(), it.value());
        }
        NetworkAccessManager manager;
        const QNetworkProxy proxy = manager.proxy();
        QCOMPARE(int(proxy.type()), type);
        QCOMPARE(proxy.hostName(), host);
        QCOMPARE(int(proxy.port()), port);
        QCOMPARE(proxy.user(), user);
        QCOMPARE(proxy.password(), password);
    }

    void loadSettingsTakesChangedSettings()
    {
        NetworkAccessManager manager;
        QCOMPARE(manager.proxy().type(), QNetworkProxy::DefaultProxy);
        QSettings settings;
        settings.setValue("proxy/proxy_enabled", true);
        settings.setValue("proxy/proxy_type", 1);
        settings.setValue("proxy/proxy_hostname", "web.lan");
        settings.sync();
        // The running manager takes up changed settings through this call.
        manager.loadSettings();
        QCOMPARE(manager.proxy().type(), QNetworkProxy::HttpProxy);
        QCOMPARE(manager.proxy().hostName(), QString("web.lan"));
    }

    void requestsLeaveWithoutPipeliningAndWithTheCacheRule()
    {
        // Declared before the manager and therefore destroyed after it, so the folder is not
        // removed while its cache is in use.
        QTemporaryDir cacheFolder;
        NetworkAccessManager manager;
        QNetworkReply* before = get(manager, m_server.url("/cached"));
        QCOMPARE(before->request().attribute(QNetworkRequest::HttpPipeliningAllowedAttribute).toBool(), false);
        QCOMPARE(before->request().attribute(QNetworkRequest::CacheLoadControlAttribute).toInt(),
                 int(QNetworkRequest::PreferNetwork));
        // Setting a folder is what switches the load rule: before it the network is preferred,
        // after it the cache.
        manager.setCacheDirectory(cacheFolder.path());
        QNetworkReply* after = get(manager, m_server.url("/cached"));
        QCOMPARE(after->request().attribute(QNetworkRequest::HttpPipeliningAllowedAttribute).toBool(), false);
        QCOMPARE(after->request().attribute(QNetworkRequest::CacheLoadControlAttribute).toInt(),
                 int(QNetworkRequest::PreferCache));
    }

    void repeatedGetReachesTheServerOnceWithADiskCache_data()
    {
        QTest::addColumn<bool>("withCache");
        QTest::addColumn<int>("serverRequests");
        // Without a cache both requests reach the server; with one, the second is served from disk
        // and the server sees a single request.
        QTest::newRow("no cache folder") << false << 2;
        QTest::newRow("cache folder") << true << 1;
    }

    void repeatedGetReachesTheServerOnceWithADiskCache()
    {
        QFETCH(bool, withCache);
        QFETCH(int, serverRequests);
        QTemporaryDir cacheFolder;
        NetworkAccessManager manager;
        if (withCache)
            manager.setCacheDirectory(cacheFolder.path());
        QCOMPARE(get(manager, m_server.url("/cached"))->readAll(), QByteArray("cached body"));
        QNetworkReply* second = get(manager, m_server.url("/cached"));
        QCOMPARE(second->readAll(), QByteArray("cached body"));
        QCOMPARE(second->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool(), withCache);
        QCOMPARE(m_server.requestCount(), serverRequests);
    }

    void everyTenthReplyLogsTheStatistics()
    {
        TestSupport::DebugTrace trace;
        QTemporaryDir cacheFolder;
        NetworkAccessManager manager;
        manager.setCacheDirectory(cacheFolder.path());
        // The statistics are gathered in requestFinished(), which the test connects to the signal
        // itself.
        connect(&manager, &QNetworkAccessManager::finished, &manager, &NetworkAccessManager::requestFinished);
        // The first of the ten requests goes to the server and fills the cache, the other nine are
        // served from it: 9 / 10 = 90.00%. The message must be announced before the loop, and the
        // test fails if it does not appear.
        QTest::ignoreMessage(QtDebugMsg,
                             "STATS [10 requests total] [90.00% from cache] [0.00% pipelined] [0.00% SSL/TLS]");
        for (int i = 0; i < 10; ++i)
            get(manager, m_server.url("/cached"));
    }

    void credentialsAreNeverSupplied()
    {
        HttpRoute secret = HttpRoute::text("secret");
        secret.basicAuth = "user:pass";
        m_server.route("/secret", secret);
        // Must exist before the request, as it closes the error box that opens while the reply is
        // being awaited.
        ModalBoxHelper boxes;
        NetworkAccessManager manager;
        QNetworkReply* reply = get(manager, m_server.url("/secret"));
        // The manager supplies no user name or password, so the server's demand ends the request
        // with this error and one box for the user.
        QCOMPARE(reply->error(), QNetworkReply::AuthenticationRequiredError);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, QString("Authentication Required"));
        QCOMPARE(boxes.boxes().first().icon, QMessageBox::Critical);
    }

    void certificatesAreVerifiedAndTheExtraAuthoritiesTrusted()
    {
        QVERIFY(TlsFixture::ensure());
        LocalHttpServer tls;
        QVERIFY(tls.start(true));
        tls.route("/secure", HttpRoute::text("encrypted"));
        {
            // Without the extra authority the server's certificate is unknown and the handshake
            // must fail. The scope ends this manager, so the second attempt starts with a new one.
            NetworkAccessManager manager;
            QCOMPARE(get(manager, tls.url("/secure"))->error(), QNetworkReply::SslHandshakeFailedError);
        }
        QHttpExt::setCaCertificates({TlsFixture::caCertificate()});
        NetworkAccessManager manager;
        QNetworkReply* reply = get(manager, tls.url("/secure"));
        // The list is static and would stay in force for later tests, one of which expects a
        // refusal. It is cleared before the compares because a failing QCOMPARE returns at once.
        QHttpExt::setCaCertificates({});
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("encrypted"));
    }

    void aRefusedCertificateIsLoggedWithoutCredentialsOrQuery()
    {
        QVERIFY(TlsFixture::ensure());
        LocalHttpServer tls;
        QVERIFY(tls.start(true));
        LogCapture log;
        NetworkAccessManager manager;
        // The log is captured from before this request; no extra authority is set, so the
        // certificate is refused.
        QCOMPARE(get(manager, withSecrets(tls.url("/login")))->error(), QNetworkReply::SslHandshakeFailedError);
        const QString logged = log.text();
        // The logged address must equal the plain one, so scheme, host, port and path remain while
        // everything withSecrets() added is gone.
        QVERIFY2(logged.contains("NetworkAccessManager::sslErrors \"" + tls.url("/login").toString() + "\""),
                 qPrintable(logged));
        QVERIFY2(!logged.contains("secret"), qPrintable(logged));
    }

    void settingsGiveOneManagerPerProcess()
    {
        NetworkAccessManager* shared = QT_EXT::Settings::networkAccessManager();
        QVERIFY(shared);
        // The application ends it, so its HTTP thread stops before exit.
        QCOMPARE(shared->parent(), QCoreApplication::instance());
        // A second call returns the same object, so callers share its cache and proxy and must not
        // delete it.
        QCOMPARE(QT_EXT::Settings::networkAccessManager(), shared);
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestNetworkAccessManager)
#include "test_networkaccessmanager.moc"
