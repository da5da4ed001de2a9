/*
 * Checks the path from a video address to a finished file: the id is taken from the address, the
 * title is looked up, a row is added and the video is fetched into the recordings folder. A local
 * server plays the video site, and its routes are slowed down or emptied to reach the cases in
 * between. The look-up ends within downloadVideo(), so the row can be checked right after the
 * call, while the download goes on and its status has to be waited for. Routes are shared by all
 * tests, so a changed look-up answer is put back before the checks.
 */
#include "player/panes/treedownloads.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QUrlQuery>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// The colon is there on purpose: the row shows it, while the file name must have "-" in its place.
const QByteArray kOembed = "<oembed><title>Blue: Live</title></oembed>";

// Gives the text of the status column. A missing row becomes a text of its own, so a comparison
// fails with a readable message and no null row is used.
QString statusOf(const TreeDownloads& pane, const QString& id)
{
    const QTreeWidgetItem* row = pane.rowOf(id);
    return row ? row->text(1) : QStringLiteral("<no row>");
}

} // namespace

// The video downloads pane: a video address becomes a row whose download
// runs into the video recordings folder.
class TestTreeDownloads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        QVERIFY(m_site.start());
        // Points the pane's requests at the local server. The address is known once the server
        // runs, so this comes after start().
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/YouTube"),
                              m_site.url().toString(QUrl::RemovePath));
        m_site.route("/oembed", HttpRoute::text(kOembed, "text/xml"));
        m_site.route("/get_video", HttpRoute::text(QByteArray(4000, 'v'), "video/mp4"));
    }

    void init() { m_site.clearRequests(); }

    void theVideoIdComesFromTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("id");
        QTest::newRow("bare id") << "a-B_9" << "a-B_9";
        QTest::newRow("watch page") << "https://site.test/watch?v=abc&t=1" << "abc";
        QTest::newRow("download page") << "http://site.test/get_video?asv=&fmt=18&video_id=x_1" << "x_1";
        QTest::newRow("internal link") << "http://velmora.local/?cmd=download&id=abc" << "abc";
        // "%26" decodes to "&", which would start a new parameter if the id were put into a
        // request, so no id is given. "../x" is refused likewise, as the id becomes part of a file
        // name.
        QTest::newRow("parameter in the id") << "https://site.test/watch?v=a%26b" << "";
        QTest::newRow("parent folder") << "../x" << "";
        QTest::newRow("page without id") << "https://site.test/results?q=x" << "";
    }

    void theVideoIdComesFromTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, id);
        QCOMPARE(TreeDownloads::videoIdOf(address), id);
    }

    // The same video twice makes one row and one look-up.
    void aVideoIsLookedUpDownloadedAndListedOnce()
    {
        TreeDownloads pane;
        QVERIFY(pane.downloadVideo(QStringLiteral("https://site.test/watch?v=abc")));
        // The bare id names the same video as the address above, so it is refused although the two
        // texts differ.
        QVERIFY(!pane.downloadVideo(QStringLiteral("abc")));
        QCOMPARE(pane.topLevelItemCount(), 1);
        QCOMPARE(pane.rowOf(QStringLiteral("abc"))->text(0), QStringLiteral("Blue: Live"));
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane, QStringLiteral("abc")), QStringLiteral("Finished"), 10000);
        QVERIFY(!pane.isDownloading());
        const QString file
            = QDir(AppSettings::instance().GetVideoRecordingsFolder()).filePath(QStringLiteral("Blue- Live_abc.mp4"));
        QCOMPARE(QFileInfo(file).size(), 4000);
        int lookUps = 0;
        QString downloaded;
        for (const TestSupport::HttpRequest& request : m_site.requests()) {
            // Adds 1 for a look-up and 0 for other requests.
            lookUps += request.path() == "/oembed";
            if (request.path() == "/get_video")
                downloaded = QUrlQuery(QString::fromLatin1(request.query())).queryItemValue("video_id");
        }
        QCOMPARE(lookUps, 1);
        QCOMPARE(downloaded, QStringLiteral("abc"));
        // Removed because a file left in the folder would be taken as the beginning of a later
        // download.
        QFile::remove(file);
    }

    // What an earlier run left of the file is kept; the rest is fetched.
    void aPartOfTheFileLeftBeforeIsContinued()
    {
        QByteArray body;
        // The repeating alphabet makes a wrong join visible: the byte at 1500 must be 's', since
        // 1500 % 26 is 18, while a download restarted there from the beginning would put 'a'.
        for (int i = 0; i < 4000; ++i)
            body.append(char('a' + i % 26));
        HttpRoute route = HttpRoute::text(body, "video/mp4");
        route.ranges = true;
        m_site.route("/get_video?asv=&fmt=18&video_id=part&t=", route);
        const QString folder = AppSettings::instance().GetVideoRecordingsFolder();
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(QStringLiteral("Blue- Live_part.mp4"));
        // The first 1500 of 4000 bytes are already there, so the request must ask for
        // "bytes=1500-" and the remaining 2500 are appended.
        QVERIFY(StorageTest::writeFile(file, body.left(1500)));
        TreeDownloads pane;
        QVERIFY(pane.downloadVideo(QStringLiteral("part")));
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(pane, QStringLiteral("part")), QStringLiteral("Finished"), 10000);
        QCOMPARE(StorageTest::readFile(file), body);
        QCOMPARE(m_site.lastRequest().header("Range"), QByteArray("bytes=1500-"));
        QFile::remove(file);
    }

    // The look-up waits in a dialog: the same video asked for meanwhile is
    // refused, not looked up a second time.
    void aVideoBeingLookedUpIsNotAskedForAgain()
    {
        // The answer has 42 bytes and goes out in five pieces with pauses between them, which
        // keeps the look-up open long enough for the second request to fall into it.
        HttpRoute slow = HttpRoute::text(kOembed, "text/xml");
        slow.pieceSize = 10;
        slow.pieceDelayMs = 50;
        m_site.route("/oembed", slow);
        TreeDownloads pane;
        bool again = true;
        // The timer fires once an event loop runs, and that happens inside the downloadVideo()
        // call below, while its look-up waits. "again" starts as true, so false can only come from
        // that inner call.
        QTimer::singleShot(0, &pane, [&] { again = pane.downloadVideo(QStringLiteral("http://s.test/?v=twice")); });
        const bool queued = pane.downloadVideo(QStringLiteral("twice"));
        // Put back before the checks, because a failing QVERIFY leaves the function and later
        // tests would keep the slow answer.
        m_site.route("/oembed", HttpRoute::text(kOembed, "text/xml"));
        QVERIFY(queued);
        QVERIFY(!again);
        QCOMPARE(pane.topLevelItemCount(), 1);
        pane.cancelAll(true);
    }

    void noRowWithoutVideo_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("lookUpStatus");
        // This row fails on the address itself, so the look-up status plays no part. The other has
        // a usable id but gets no title.
        QTest::newRow("no id") << "../x" << 200;
        QTest::newRow("look-up answers nothing") << "empty1" << 204;
    }

    void noRowWithoutVideo()
    {
        QFETCH(QString, address);
        QFETCH(int, lookUpStatus);
        HttpRoute lookUp = HttpRoute::withStatus(lookUpStatus);
        lookUp.body.clear();
        m_site.route("/oembed", lookUp);
        TreeDownloads pane;
        const bool queued = pane.downloadVideo(address);
        m_site.route("/oembed", HttpRoute::text(kOembed, "text/xml"));
        QVERIFY(!queued);
        QCOMPARE(pane.topLevelItemCount(), 0);
    }

    void cancelAllEndsTheRunningDownloads()
    {
        HttpRoute slow = HttpRoute::text(QByteArray(8000, 'v'), "video/mp4");
        // 80 pieces with 500 ms between them take about 40 seconds, so the download is surely
        // still running when it is cancelled.
        slow.pieceSize = 100;
        slow.pieceDelayMs = 500;
        m_site.route("/get_video?asv=&fmt=18&video_id=slow&t=", slow);
        TreeDownloads pane;
        QVERIFY(pane.downloadVideo(QStringLiteral("slow")));
        QVERIFY(pane.isDownloading());
        pane.cancelAll(true);
        QVERIFY(!pane.isDownloading());
        // Compared at once and without waiting: cancelAll(true) must have set the status by the
        // time it returns.
        QCOMPARE(statusOf(pane, QStringLiteral("slow")), QStringLiteral("Canceled"));
    }

private:
    LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestTreeDownloads)
#include "test_treedownloads.moc"
