#include "qtextlib/urlhelpers.h"
#include "tests/support/testmain.h"

#include <QUrl>

using QT_EXT::addressForLog;

class TestUrlHelpers : public QObject
{
    Q_OBJECT
private slots:
    void aLoggedAddressKeepsOnlySchemeHostPortAndPath_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("logged");
        QTest::newRow("sign-in query") << "https://api.example.test:8443/user/login?user=anna&pwd=5f4dcc3b"
                                       << "https://api.example.test:8443/user/login";
        QTest::newRow("user info") << "http://anna:secret@radio.example.test/live.mp3"
                                   << "http://radio.example.test/live.mp3";
        QTest::newRow("fragment") << "http://example.test/page#token=abc" << "http://example.test/page";
        QTest::newRow("all at once") << "ftp://u:p@example.test:2121/a/b?c=d#e" << "ftp://example.test:2121/a/b";
        QTest::newRow("nothing to drop") << "http://example.test/a%20b" << "http://example.test/a%20b";
        QTest::newRow("relative") << "/cover.jpg?key=abc" << "/cover.jpg";
        QTest::newRow("invalid") << "http://exa mple.test/?key=abc" << "<invalid address>";
    }
    void aLoggedAddressKeepsOnlySchemeHostPortAndPath()
    {
        QFETCH(QString, address);
        QFETCH(QString, logged);
        QCOMPARE(addressForLog(address), logged);
        QCOMPARE(addressForLog(QUrl(address)), logged);
    }

    void onlyHttpAndHttpsAddressesAreWebAddresses_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://127.0.0.1/a.png" << true;
        QTest::newRow("https") << "https://127.0.0.1/a.png" << true;
        QTest::newRow("capital scheme is a file name") << "HTTP://127.0.0.1/a.png" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/a.png" << false;
        QTest::newRow("path") << "/home/user/http://a.png" << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlyHttpAndHttpsAddressesAreWebAddresses()
    {
        QFETCH(QString, source);
        QFETCH(bool, web);
        QCOMPARE(QT_EXT::isWebAddress(source), web);
    }

    void aServiceAddressWithoutSchemeIsHttp_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("address");
        QTest::newRow("bare host") << " radio.example.test " << "http://radio.example.test";
        QTest::newRow("host and port") << "127.0.0.1:8080" << "http://127.0.0.1:8080";
        QTest::newRow("https kept") << "https://radio.example.test/" << "https://radio.example.test/";
    }

    void aServiceAddressWithoutSchemeIsHttp()
    {
        QFETCH(QString, setting);
        QFETCH(QString, address);
        QCOMPARE(QT_EXT::withHttpScheme(setting), address);
    }

    void theHostHeaderNamesThePortOnlyWhenTheAddressDoes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::newRow("no port") << "http://radio.example.test/a?b" << "radio.example.test";
        QTest::newRow("port 80 written out") << "http://radio.example.test:80/" << "radio.example.test:80";
        QTest::newRow("other port") << "http://127.0.0.1:8080/" << "127.0.0.1:8080";
    }

    void theHostHeaderNamesThePortOnlyWhenTheAddressDoes()
    {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QCOMPARE(QT_EXT::hostHeader(QUrl(address)), host);
    }
};

VELMORA_TEST_MAIN(TestUrlHelpers)
#include "test_urlhelpers.moc"
