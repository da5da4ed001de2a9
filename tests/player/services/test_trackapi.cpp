#include "bassqt/trackinfo.h"
#include "player/services/trackapi.h"
#include "player/storage/downloadvideo.h"
#include "player/storage/video.h"
#include "tests/player/services/websitetest.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using TestSupport::HttpRoute;
using namespace WebSiteTest;

namespace {

void track(BASS::TrackInfo& info)
{
    info.SetID(QStringLiteral("T42"));
    info.SetArtistTitle(QStringLiteral("Miles Davis - So What"), false);
    info.SetFile(QStringLiteral("http://covers.test/kob.jpg"));
}

void video(Video& clip)
{
    DownloadVideo record;
    record.id = QStringLiteral("V9");
    record.title = QStringLiteral("Live at Newport");
    record.thumbnail = QStringLiteral("http://thumbs.test/v9.jpg");
    clip.setRecord(record);
}

} // namespace

class TestTrackAPI : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(startWebSite(m_server));
        m_server.route("/add_bookmark.php", HttpRoute::text("OK"));
        m_server.route("/remove_bookmark.php", HttpRoute::text("OK"));
    }

    void init()
    {
        signInToSite(QStringLiteral("U7"), QStringLiteral("jane"));
        m_server.clearRequests();
    }

    // Parameter values go out as they are, in a fixed order.
    void eachBookmarkChangeIsOneRequestThatReportsItsId_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("id");
        QTest::newRow("add song") << "add track"
                                  << QByteArray("/add_bookmark.php?userid=U7&trackid=T42&artist=Miles%20Davis"
                                                "&song=So%20What&cover_art=http://covers.test/kob.jpg&type=0")
                                  << "T42";
        QTest::newRow("remove song") << "remove track"
                                     << QByteArray("/remove_bookmark.php?userid=U7&trackid=T42&type=0") << "T42";
        QTest::newRow("add video") << "add video"
                                   << QByteArray("/add_bookmark.php?userid=U7&trackid=V9&artist=Live%20at%20Newport"
                                                 "&song=&cover_art=http://thumbs.test/v9.jpg&type=1")
                                   << "V9";
        QTest::newRow("remove video") << "remove video"
                                      << QByteArray("/remove_bookmark.php?userid=U7&trackid=V9&type=1") << "V9";
    }

    void eachBookmarkChangeIsOneRequestThatReportsItsId()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, target);
        QFETCH(QString, id);
        TrackAPI api;
        QSignalSpy finished(&api, &TrackAPI::signal_trackFinished);
        QVERIFY(send(api, operation));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toString(), id);
        QCOMPARE(finished.first().at(1).toString(), QString());
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.lastRequest().target, target);
    }

    void aFailedRequestReportsWhy()
    {
        m_server.route("/remove_bookmark.php", HttpRoute::withStatus(500));
        TrackAPI api;
        QSignalSpy finished(&api, &TrackAPI::signal_trackFinished);
        QVERIFY(api.removeVideo(QStringLiteral("V9")));
        QVERIFY(finished.wait(10000));
        m_server.route("/remove_bookmark.php", HttpRoute::text("OK"));
        QCOMPARE(finished.first().at(0).toString(), QStringLiteral("V9"));
        QVERIFY(finished.first().at(1).toString().startsWith(QStringLiteral("Failed - ")));
        QVERIFY(finished.first().at(1).toString().length() > QStringLiteral("Failed - ").length());
    }

    void withoutASignedInUserNothingIsSent_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("error");
        QTest::newRow("add track") << "add track" << "No user is currently signed in";
        QTest::newRow("remove track") << "remove track" << "";
        QTest::newRow("add video") << "add video" << "";
        QTest::newRow("remove video") << "remove video" << "";
    }

    void withoutASignedInUserNothingIsSent()
    {
        QFETCH(QString, operation);
        QFETCH(QString, error);
        signOutOfSite();
        TrackAPI api;
        QVERIFY(!send(api, operation));
        QTest::qWait(100);
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(api.errorText(), error);
    }

    void theOwnErrorTextIsGivenOnce()
    {
        signOutOfSite();
        TrackAPI api;
        BASS::TrackInfo info;
        track(info);
        QVERIFY(!api.addTrack(&info));
        QCOMPARE(api.errorText(), QStringLiteral("No user is currently signed in"));
        QCOMPARE(api.errorText(), QString());
    }

    void abortedRequestsEndUnreported()
    {
        m_server.route("/remove_bookmark.php", [] {
            HttpRoute slow = HttpRoute::text("OK");
            slow.pieceSize = 1;
            slow.pieceDelayMs = 500;
            return slow;
        }());
        int reports = 0;
        {
            TrackAPI api;
            connect(&api, &TrackAPI::signal_trackFinished, this, [&] { ++reports; });
            QVERIFY(api.removeVideo(QStringLiteral("V9")));
            QVERIFY(m_server.waitForRequests(1));
        }
        QTest::qWait(100);
        QCOMPARE(reports, 0);
        m_server.route("/remove_bookmark.php", HttpRoute::text("OK"));
    }

private:
    static bool send(TrackAPI& api, const QString& operation)
    {
        BASS::TrackInfo info;
        track(info);
        Video clip;
        video(clip);
        if (operation == "add track")
            return api.addTrack(&info);
        if (operation == "remove track")
            return api.removeTrack(&info);
        if (operation == "add video")
            return api.addVideo(&clip);
        return api.removeVideo(QStringLiteral("V9"));
    }

    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestTrackAPI)
#include "test_trackapi.moc"
