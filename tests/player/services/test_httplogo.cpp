/*
 * Checks how HttpLogo gets a logo: from the Logos folder if the file is there, otherwise by
 * download, with a default picture when that fails or there is nothing to ask for. A download
 * answers later through signal_logoFound, while a cached logo, or the default for want of an
 * address, is signalled before the call returns. The server's pictures differ in width, so the
 * width tells where a logo came from. Servers and Logos folder are shared by the tests, so init()
 * clears the request logs and removes files that would turn a download into a cache hit.
 */
#include "bassqt/station.h"
#include "player/playback/appstream.h"
#include "player/services/httplogo.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"

#include <QFile>
#include <QSignalSpy>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

QString logoFile(const QString& name)
{
    return AppSettings::instance().logoFilePath(name);
}

} // namespace

class TestHttpLogo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        // Lets QSignalSpy keep the signal's stream pointer in a QVariant, from which
        // value<AppStream*>() reads it back.
        qRegisterMetaType<AppStream*>();
        QVERIFY(m_web.start());
        m_web.route("/logos/jazz.png", HttpRoute::text(MediaFixtures::png(QSize(8, 8)), "image/png"));
        m_web.route("/images/logos/777.jpg", HttpRoute::text(MediaFixtures::png(QSize(6, 6)), "image/png"));
        m_web.route("/logos/gone.png", HttpRoute::withStatus(404));
        // A PNG has at least 57 bytes (signature 8, header chunk 25, data chunk 12, end chunk 12),
        // so pieces of 20 bytes make at least three, 300 ms apart. The download is thus still
        // running when a test makes its next call.
        HttpRoute slow = HttpRoute::text(MediaFixtures::png(QSize(4, 4)), "image/png");
        slow.pieceSize = 20;
        slow.pieceDelayMs = 300;
        m_web.route("/logos/earlier.png", slow);
        m_web.route("/logos/empty.png", HttpRoute::text(QByteArray(), "image/png"));
        m_web.route("/logos/", HttpRoute::text(MediaFixtures::png(QSize(3, 3)), "image/png"));
        // A logo asked for by station id alone is fetched from the directory, so the directory
        // address must lead to this server.
        AppSettings::setDirectoryUrl(m_web.url().toString());
        QVERIFY(TestSupport::TlsFixture::ensure());
        // The client has to know the fixture's certificate authority before it makes an https
        // request, or the handshake with m_secureWeb fails.
        QT_EXT::QHttpExt::setCaCertificates({TestSupport::TlsFixture::caCertificate()});
        QVERIFY(m_secureWeb.start(true));
        m_secureWeb.route("/logos/1234.jpg", HttpRoute::text(MediaFixtures::png(QSize(7, 7)), "image/png"));
    }

    void init()
    {
        m_web.clearRequests();
        m_secureWeb.clearRequests();
        QFile::remove(logoFile("1234.jpg"));
        QFile::remove(logoFile("named.png"));
        QFile::remove(logoFile("jazz.png"));
        QFile::remove(logoFile("777.jpg"));
        QFile::remove(logoFile("gone.png"));
        QFile::remove(logoFile("earlier.png"));
    }

    // A stream's logo is downloaded once and cached; a failure gives the
    // default logo and caches nothing.
    void aStreamsLogoArrivesThroughTheSignal_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stationId");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("cacheFile");
        QTest::newRow("logo address") << "/logos/jazz.png" << "" << 8 << "jazz.png";
        // Without an address the id decides: 777 is fetched from /images/logos/777.jpg on the
        // directory and stored as 777.jpg.
        QTest::newRow("directory logo of the id") << "" << "777" << 6 << "777.jpg";
        // Width 0 marks a download that fails: nothing may be stored, and the picture's size is
        // not compared.
        QTest::newRow("failed download") << "/logos/gone.png" << "" << 0 << "gone.png";
    }
    void aStreamsLogoArrivesThroughTheSignal()
    {
        QFETCH(QString, path);
        QFETCH(QString, stationId);
        QFETCH(int, width);
        QFETCH(QString, cacheFile);
        AppStream stream;
        stream.GetStation().SetStationID(stationId);
        HttpLogo loader(nullptr);
        QSignalSpy found(&loader, &HttpLogo::signal_logoFound);
        const QString url = path.isEmpty() ? QString() : m_web.url(path).toString();
        QVERIFY(loader.getLogo(&stream, stream.GetStation().GetStationID(), url));
        QVERIFY2(!loader.getLogo(&stream, stream.GetStation().GetStationID(), url), "a pending stream is not asked for twice");
        QVERIFY(found.wait(10000));
        // Arguments count from 0: 2 is the stream that asked, 3 is the picture.
        QCOMPARE(found.first().at(2).value<AppStream*>(), &stream);
        const QPixmap logo = found.first().at(3).value<QPixmap>();
        QCOMPARE(m_web.requests().size(), 1);
        QCOMPARE(QFile::exists(logoFile(cacheFile)), width > 0);
        if (width)
            QCOMPARE(logo.width(), width);
    }

    // A stream reused for another station: the logo still downloading for
    // the station before is neither reported nor cached, and the new
    // station's logo is asked for at once.
    void clearingDropsTheDownloadStillRunning()
    {
        AppStream stream;
        HttpLogo loader(nullptr);
        QSignalSpy found(&loader, &HttpLogo::signal_logoFound);
        QVERIFY(loader.getLogo(&stream, stream.GetStation().GetStationID(), m_web.url(QStringLiteral("/logos/earlier.png")).toString()));
        // If clearLogo() came before the request had reached the server, the test would not cover
        // a running download.
        QTRY_COMPARE(m_web.requests().size(), 1);

        loader.clearLogo();
        QVERIFY(loader.getLogo(&stream, stream.GetStation().GetStationID(), m_web.url(QStringLiteral("/logos/jazz.png")).toString()));

        QVERIFY(found.wait(10000));
        // Leaves time for a late signal of the first download, which would raise the count to 2.
        QTest::qWait(1500);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().at(3).value<QPixmap>().width(), 8);
        QVERIFY(!QFile::exists(logoFile("earlier.png")));
        QCOMPARE(loader.logo().width(), 8);
    }

    void aCachedLogoAnswersAtOnceWithoutARequest()
    {
        QFile cached(logoFile("777.jpg"));
        QVERIFY(cached.open(QIODevice::WriteOnly));
        // The picture is 5 pixels wide, where the server's 777.jpg is 6, so the width shows which
        // of the two was used.
        cached.write(MediaFixtures::png(QSize(5, 5)));
        cached.close();
        AppStream stream;
        stream.GetStation().SetStationID(QStringLiteral("777"));
        HttpLogo loader(nullptr);
        QSignalSpy found(&loader, &HttpLogo::signal_logoFound);
        // The result is false, yet the signal has already come: it is sent within the call, so no
        // event loop has to run.
        QVERIFY(!loader.getLogo(&stream, stream.GetStation().GetStationID(), QString()));
        QCOMPARE(found.size(), 1);
        QCOMPARE(loader.logo().width(), 5);
        QVERIFY(m_web.requests().isEmpty());
    }

    void noAddressAndNoIdGiveTheDefaultLogoAtOnce()
    {
        AppStream stream;
        HttpLogo loader(nullptr);
        QSignalSpy found(&loader, &HttpLogo::signal_logoFound);
        QVERIFY(!loader.getLogo(&stream, stream.GetStation().GetStationID(), QString()));
        QCOMPARE(found.size(), 1);
        QVERIFY(m_web.requests().isEmpty());
    }

    void localLogoPaths_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("resource") << ":/Saffrel/Resources/RadioStation.png"
                                  << ":/Saffrel/Resources/RadioStation.png";
        // The folders of the address are dropped: /images/logos/1234.jpg and /1234.jpg lead to the
        // same file, so logos of equal name share one cache entry.
        QTest::newRow("directory logo") << "http://radio.example/images/logos/1234.jpg" << logoFile("1234.jpg");
        QTest::newRow("top-level file") << "http://radio.example/1234.jpg" << logoFile("1234.jpg");
        QTest::newRow("local file") << "/home/me/pictures/jazz.png" << logoFile("jazz.png");
        QTest::newRow("path ends in a slash") << "http://radio.example/logos/" << QString();
        // The last segment .. becomes the file name -, because joined to the folder unchanged it
        // would lead to the folder above.
        QTest::newRow("parent segment stays inside") << "http://radio.example/a/.." << logoFile("-");
    }
    void localLogoPaths()
    {
        QFETCH(QString, url);
        QFETCH(QString, path);
        QCOMPARE(AppSettings::instance().localLogoPath(url), path);
    }

    // A logo address of either scheme is fetched and cached under its last
    // path segment; a failed or empty reply, or an address that names no
    // file, leaves the Logos folder as it was.
    void aLogoAddressIsCachedUnderItsLastSegment_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("cacheFile");
        QTest::newRow("http") << false << "/logos/jazz.png" << 8 << "jazz.png";
        QTest::newRow("https") << true << "/logos/1234.jpg" << 7 << "1234.jpg";
        QTest::newRow("not found") << false << "/logos/gone.png" << 0 << "gone.png";
        QTest::newRow("empty reply") << false << "/logos/empty.png" << 0 << "empty.png";
        // The server has a picture for this path, but the address gives no file name. Hence width
        // 3 with an empty cacheFile: the folder must stay unchanged although the download
        // succeeds.
        QTest::newRow("path ends in a slash") << false << "/logos/" << 3 << "";
    }
    void aLogoAddressIsCachedUnderItsLastSegment()
    {
        QFETCH(bool, secure);
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(QString, cacheFile);
        LocalHttpServer& web = secure ? m_secureWeb : m_web;
        // Compared with the listing after the answer, so that a file stored under an unexpected
        // name is noticed too.
        const QStringList before = QDir(AppSettings::instance().logosFolder()).entryList(QDir::Files);
        AppStream stream;
        HttpLogo loader(nullptr);
        QSignalSpy found(&loader, &HttpLogo::signal_logoFound);
        QVERIFY(loader.getLogo(&stream, QString(), web.url(path).toString()));
        QVERIFY(found.wait(10000));
        QCOMPARE(web.requests().size(), 1);
        QCOMPARE(web.requests().first().target, path.toUtf8());
        const QPixmap logo = found.first().at(3).value<QPixmap>();
        const QStringList after = QDir(AppSettings::instance().logosFolder()).entryList(QDir::Files);
        if (width && !cacheFile.isEmpty()) {
            QVERIFY(QFile::exists(logoFile(cacheFile)));
            QCOMPARE(logo.width(), width);
        } else {
            QCOMPARE(after, before);
        }
        if (!width)
            QCOMPARE(logo.width(), QPixmap(":/Saffrel/Resources/RadioStation.png").width());
    }

    void aLogoAskedForUnderANameIsWrittenToThatName()
    {
        AppStream stream;
        HttpLogo loader(nullptr);
        QSignalSpy found(&loader, &HttpLogo::signal_logoFound);
        // The given name replaces the last segment of the address: the picture of jazz.png is
        // stored as named.png, and no jazz.png appears.
        QVERIFY(loader.getLogoAs(&stream, QString(), m_web.url("/logos/jazz.png").toString(), "named.png"));
        QVERIFY(found.wait(10000));
        QVERIFY(QFile::exists(logoFile("named.png")));
        QVERIFY(!QFile::exists(logoFile("jazz.png")));

        // The name serves one download only.
        QVERIFY(loader.getLogo(&stream, QString(), m_web.url("/images/logos/777.jpg").toString()));
        QVERIFY(found.wait(10000));
        QVERIFY(QFile::exists(logoFile("777.jpg")));
    }

    void anAddressRequestKeepsItsTag()
    {
        HttpLogo loader(nullptr);
        QSignalSpy found(&loader, &HttpLogo::signal_logoFound);
        QList<int> tags;
        // The tag is read inside the slot because it holds while the signal is sent; once the
        // request is done tag() is 0 again.
        connect(&loader, &HttpLogo::signal_logoFound, this, [&] { tags << loader.tag(); });
        QVERIFY(loader.getUrlLogo(42, m_web.url("/logos/jazz.png").toString()));
        QVERIFY(found.wait(10000));
        QCOMPARE(tags, QList<int> {42});
        QCOMPARE(loader.tag(), 0);
        // A request by address has no stream, so the signal carries a null pointer and the tag is
        // what identifies the request.
        QCOMPARE(found.first().at(2).value<AppStream*>(), nullptr);
        QCOMPARE(found.first().at(3).value<QPixmap>().width(), 8);

        // A stream request answered from the cache meanwhile comes without
        // the number of the download still running.
        AppStream stream;
        // The slow route keeps this download running while the stream request below is answered
        // from jazz.png, which the first download stored.
        QVERIFY(loader.getUrlLogo(7, m_web.url("/logos/earlier.png").toString()));
        // Returns true although the stream is answered within the call;
        // aCachedLogoAnswersAtOnceWithoutARequest() gets false, but there no other download is
        // running.
        QVERIFY(loader.getLogo(&stream, QString(), m_web.url("/logos/jazz.png").toString()));
        QCOMPARE(tags, (QList<int> {42, 0}));
        QVERIFY(found.wait(10000));
        // The running download keeps its 7: the stream's answer in between was tagged 0 and did
        // not disturb it.
        QCOMPARE(tags, (QList<int> {42, 0, 7}));
    }

private:
    LocalHttpServer m_web;
    LocalHttpServer m_secureWeb;
};

VELMORA_TEST_MAIN(TestHttpLogo)
#include "test_httplogo.moc"
