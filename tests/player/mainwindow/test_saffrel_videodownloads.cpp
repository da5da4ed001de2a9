/*
 * Checks what the main window does when a video is asked for by address, by bare id or by a
 * dropped link, and when it is closed during a download. A local HTTP server answers in place of
 * the video service, and a CompanionServer collects the messages sent to the video player. The
 * service address has to be in the shared settings file before the first window is built. Server
 * and routes are shared by all tests, so a test that changes a route puts the usual one back.
 */
#include "player/mainwindow/saffrel.h"
#include "player/panes/treedownloads.h"
#include "player/panes/treetabsframe.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/companionserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSettings>

using namespace WindowTesting;
using TestSupport::CompanionServer;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// The message expected last after each request, whether the video was queued, already listed or
// not recognised.
const QString kCaption = QStringLiteral("10|Download Again");

// The panes open with the deferred start-up.
TreeDownloads* startedPane(Saffrel& window)
{
    window.slot_selectFavs();
    // Null when the pane is missing or of another type, so each caller checks the result before
    // using it.
    return qobject_cast<TreeDownloads*>(window.downloadsPane());
}

} // namespace

// A video download asked of the window: the Downloads pane lists it once
// and shows, the video player gets its download caption back.
class TestSaffrelVideoDownloads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        QVERIFY(m_site.start());
        m_site.route("/oembed", HttpRoute::text("<oembed><title>Blue</title></oembed>", "text/xml"));
        m_site.route("/get_video", HttpRoute::text(QByteArray(2000, 'v'), "video/mp4"));
        // Read once, at the settings' first use.
        QSettings shared(StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini", QSettings::IniFormat);
        // RemovePath leaves scheme, host and port, so look-ups and downloads arrive at the two
        // routes above.
        shared.setValue("Services/YouTube", m_site.url().toString(QUrl::RemovePath));
        shared.sync();
        m_folder = StorageTest::installedProgramFolder();
        CompanionPrograms::installArgumentWriter(m_folder, QStringLiteral("corvane"));
    }

    // The program was put into the shared installation folder, so it is taken out again once the
    // tests are over.
    void cleanupTestCase() { QFile::remove(QDir(m_folder).filePath(QStringLiteral("corvane"))); }

    void theSameVideoTwiceIsQueuedOnceAndTheCaptionComesBackEachTime()
    {
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        Saffrel window;
        TreeDownloads* pane = startedPane(window);
        QVERIFY(pane);
        // This is the first message the player receives; the captions after the two downloads are
        // therefore the second and the third.
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("x"), true));
        // Starts from another pane, so that the change to Downloads can only come from the
        // request.
        window.showPane(TreeTabsFrame::FavoritesPane, true);

        window.slot_downloadVideo(QStringLiteral("https://site.test/watch?v=abc"));
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::DownloadsPane));
        QCOMPARE(pane->topLevelItemCount(), 1);
        QVERIFY(pane->rowOf(QStringLiteral("abc")));
        QVERIFY(videoPlayer.waitForMessages(2));
        QCOMPARE(videoPlayer.messages().last(), kCaption);

        window.showPane(TreeTabsFrame::FavoritesPane, true);
        // The bare id names the same video as the address before, whose v=abc gave the row "abc".
        // No second row appears, and the pane in front stays as it was.
        window.slot_downloadVideo(QStringLiteral("abc"));
        QVERIFY(videoPlayer.waitForMessages(3));
        QCOMPARE(videoPlayer.messages().last(), kCaption);
        QCOMPARE(pane->topLevelItemCount(), 1);
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::FavoritesPane));
    }

    // Nothing is looked up for an address that names no video.
    void anAddressWithoutVideoOnlyGetsTheCaptionBack()
    {
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        Saffrel window;
        TreeDownloads* pane = startedPane(window);
        QVERIFY(pane);
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("x"), true));
        // Forgets earlier requests, so the count of 0 below speaks for this address alone.
        m_site.clearRequests();
        window.slot_downloadVideo(QStringLiteral("https://site.test/watch?v=../x"));
        QVERIFY(videoPlayer.waitForMessages(2));
        QCOMPARE(videoPlayer.messages().last(), kCaption);
        QCOMPARE(pane->topLevelItemCount(), 0);
        QCOMPARE(m_site.requestCount(), 0);
    }

    // The drop ends first; the look-up's dialog comes after it.
    void aDroppedVideoLinkIsQueuedAfterTheDrop()
    {
        Saffrel window;
        TreeDownloads* pane = startedPane(window);
        QVERIFY(pane);
        QMimeData data;
        data.setUrls({QUrl(QStringLiteral("http://velmora.local/video?id=dropped"))});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        QVERIFY(drop.isAccepted());
        // Checked before the event loop runs again: the drop is accepted, but the row must not be
        // there yet. The wait below then lets the queued work run.
        QCOMPARE(pane->topLevelItemCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(pane->rowOf(QStringLiteral("dropped")), 10000);
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::DownloadsPane));
    }

    // As a recording does, a running download makes closing ask first; a
    // Yes ends the download with the window.
    void closingWhileAVideoDownloadsAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Yes") << int(QMessageBox::Yes);
    }

    void closingWhileAVideoDownloadsAsksFirst()
    {
        QFETCH(int, answer);
        HttpRoute slow = HttpRoute::text(QByteArray(20000, 'v'), "video/mp4");
        // 20000 bytes in pieces of 100 make 200 pieces; at 100 ms each that is about 20 seconds,
        // so the download is still running when the window is closed.
        slow.pieceSize = 100;
        slow.pieceDelayMs = 100;
        m_site.route("/get_video", slow);
        Saffrel window;
        window.show();
        TreeDownloads* pane = startedPane(window);
        QVERIFY(pane);
        // The row's tag becomes part of the id, giving "closingNo" and "closingYes", so each row
        // asks for a video of its own.
        window.slot_downloadVideo(QStringLiteral("closing") + QLatin1String(QTest::currentDataTag()));
        QTRY_VERIFY_WITH_TIMEOUT(window.isDownloadingVideos(), 10000);

        ModalBoxHelper boxes;
        // The answer must be set beforehand, because close() does not return until the question is
        // answered.
        boxes.answer(QMessageBox::StandardButton(answer));
        const bool closed = window.close();

        QCOMPARE(boxes.texts(), QStringList("You are currently downloading. Are you sure you wish to exit?"));
        // With No, close() returns false, the window stays visible and the download goes on; with
        // Yes all three are the other way round.
        QCOMPARE(closed, answer == QMessageBox::Yes);
        QCOMPARE(window.isVisible(), !closed);
        QCOMPARE(pane->isDownloading(), !closed);
        // After a No the slow download is still running and has to end before the window goes out
        // of scope.
        pane->cancelAll(true);
        m_site.route("/get_video", HttpRoute::text(QByteArray(2000, 'v'), "video/mp4"));
    }

private:
    LocalHttpServer m_site;
    QString m_folder;
};

VELMORA_TEST_MAIN(TestSaffrelVideoDownloads)
#include "test_saffrel_videodownloads.moc"
