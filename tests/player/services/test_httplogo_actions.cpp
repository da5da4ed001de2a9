/*
 * Checks how a logo request made for a QAction is answered: by a local web server, by the logo
 * cache, or not at all. The server's routes are laid once for the whole run, while the request log
 * and the cached files are cleared before each test, so a logo has to come over the wire unless
 * the test fills the cache itself. The pictures differ in width (4, 9, 5 and 7 pixels), and the
 * tests tell by that width which source answered.
 */
#include "player/playback/appstream.h"
#include "player/services/httplogo.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>

#include <memory>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

QString actionLogoFile(const QString& name)
{
    return AppSettings::instance().logoFilePath(name);
}

Preset stationWithLogo(const QString& id, const QString& logoUrl)
{
    Preset preset;
    preset.setStationId(id);
    preset.setStationName(id);
    preset.setLogoUrl(logoUrl);
    return preset;
}

} // namespace

// Logos asked for tool bar buttons and menu entries: each request keeps
// its own action.
class TestHttpLogoActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        // QSignalSpy can record the stream argument of signal_logoFound only when its pointer type
        // is registered.
        qRegisterMetaType<AppStream*>();
        QVERIFY(m_web.start());
        // Even a tiny PNG is longer than 40 bytes, so at 20 bytes a piece and 200 ms between
        // pieces this logo arrives well after the fast one.
        HttpRoute slow = HttpRoute::text(MediaFixtures::png(QSize(4, 4)), "image/png");
        slow.pieceSize = 20;
        slow.pieceDelayMs = 200;
        m_web.route("/logos/slow.png", slow);
        m_web.route("/logos/fast.png", HttpRoute::text(MediaFixtures::png(QSize(9, 9)), "image/png"));
        // A station without a logo address is looked up here by its id, 555, below the directory
        // address set at the end of this method.
        m_web.route("/images/logos/555.jpg", HttpRoute::text(MediaFixtures::png(QSize(5, 5)), "image/png"));
        m_web.route("/logos/gone.png", HttpRoute::withStatus(404));
        AppSettings::setDirectoryUrl(m_web.url().toString());
    }

    void init()
    {
        m_web.clearRequests();
        // A file left by an earlier test would answer at once and no request would reach the
        // server.
        for (const char* name : {"slow.png", "fast.png", "555.jpg", "gone.png"})
            QFile::remove(actionLogoFile(name));
    }

    // The slow reply comes last: it must still reach its own action.
    void twoRequestsInFlightEachReachTheirAction()
    {
        HttpLogo loader(nullptr);
        QAction slowAction;
        QAction fastAction;
        Preset slow = stationWithLogo("S1", m_web.url("/logos/slow.png").toString());
        Preset fast = stationWithLogo("F1", m_web.url("/logos/fast.png").toString());
        QList<QPair<QAction*, int>> arrived;
        connect(&loader, &HttpLogo::signal_logoFound, this,
                [&](HttpLogo* from, const QString&, AppStream* stream, const QPixmap& logo) {
                    QVERIFY(!stream);
                    arrived.append({from->action(), logo.width()});
                });
        QVERIFY(loader.requestLogo(&slowAction, &slow));
        QVERIFY(loader.requestLogo(&fastAction, &fast));
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 2, 10000);
        // The fast logo was asked for second but arrives first, so pairing logos with actions by
        // request order would fail here.
        QCOMPARE(arrived.at(0), qMakePair(&fastAction, 9));
        QCOMPARE(arrived.at(1), qMakePair(&slowAction, 4));
        // The action is known only while the signal is being delivered; afterwards the loader
        // names none.
        QVERIFY(!loader.action());
        QVERIFY(QFile::exists(actionLogoFile("slow.png")));
    }

    void aStationWithoutLogoAddressGetsItsDirectoryLogo()
    {
        HttpLogo loader(nullptr);
        QAction action;
        Preset station = stationWithLogo("555", QString());
        QSignalSpy found(&loader, &HttpLogo::signal_logoFound);
        QVERIFY(loader.requestLogo(&action, &station));
        QVERIFY(found.wait(10000));
        QCOMPARE(found.first().at(1).toString(), QString("555"));
        QCOMPARE(found.first().at(3).value<QPixmap>().width(), 5);
    }

    // The action keeps the icon it has: no default picture replaces it.
    void aFailedDownloadOrAGoneActionHearsNothing()
    {
        HttpLogo loader(nullptr);
        QAction kept;
        // Held by pointer so that it can be destroyed while its request is still running.
        auto gone = std::make_unique<QAction>();
        Preset failing = stationWithLogo("G1", m_web.url("/logos/gone.png").toString());
        Preset fine = stationWithLogo("F1", m_web.url("/logos/fast.png").toString());
        QSignalSpy found(&loader, &HttpLogo::signal_logoFound);
        QVERIFY(loader.requestLogo(&kept, &failing));
        QVERIFY(loader.requestLogo(gone.get(), &fine));
        gone.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_web.requests().size(), 2, 10000);
        // A missing signal cannot be waited for, so both replies get half a second to be handled
        // after they were requested.
        QTest::qWait(500);
        QCOMPARE(found.count(), 0);
    }

    void aCachedLogoAnswersAtOnce()
    {
        // The cached picture is 7 pixels wide and the one on the server 9, so the width proves
        // that the cache answered.
        QFile cache(actionLogoFile("fast.png"));
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write(MediaFixtures::png(QSize(7, 7)));
        cache.close();
        HttpLogo loader(nullptr);
        QAction action;
        Preset station = stationWithLogo("F1", m_web.url("/logos/fast.png").toString());
        QSignalSpy found(&loader, &HttpLogo::signal_logoFound);
        // False means that no download was started. The signal was already sent inside the call,
        // which is why the count is checked without waiting.
        QVERIFY(!loader.requestLogo(&action, &station));
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.first().at(3).value<QPixmap>().width(), 7);
        QVERIFY(m_web.requests().isEmpty());
    }

private:
    LocalHttpServer m_web;
};

VELMORA_TEST_MAIN(TestHttpLogoActions)
#include "test_httplogo_actions.moc"
