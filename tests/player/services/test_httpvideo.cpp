/*
 * Takes a video id through a lookup and a saved file through a download, both against a local
 * server. getVideoInfo returns once the answer has been read and leaves title, thumbnail, file
 * path and download address in the object's record. download returns at once and reports start,
 * progress and end by signals, the end with one flag for an error and one for a cancel. The
 * address settings and routes outlive a single test, so a test that changes the settings has to
 * put them back.
 */
#include "player/services/httpvideo.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// The size divided by the piece size gives the duration: 8000 bytes in pieces of 1000 are eight
// pieces half a second apart, about four seconds.
HttpRoute slowFile(int size, int pieceSize)
{
    HttpRoute route = HttpRoute::text(QByteArray(size, 'v'), "video/mp4");
    route.pieceSize = pieceSize;
    route.pieceDelayMs = 500;
    return route;
}

} // namespace

// A video's title and thumbnail from the video site's oEmbed service, the
// file it is saved to, and its download.
class TestHttpVideo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        QVERIFY(m_site.start());
        // The lookup takes the site's address from the shared settings, so they have to name the
        // test server before the first request.
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/YouTube"),
                              m_site.url().toString(QUrl::StripTrailingSlash));
    }

    void init() { m_site.clearRequests(); }

    void theAnswerGivesTitleThumbnailAndFile_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("thumbnail");
        // The tag is found in capitals too, and blanks around the title are dropped. Double quotes
        // become single ones in title and file name alike, but only the file name turns ":" and
        // "/" into "-": "Jerry: A/B" is saved as "Jerry- A-B", followed by "_v42.mp4".
        QTest::newRow("entities in the title, path characters only in the file name")
            << QByteArray("<oembed><TITLE> Tom &quot;n&quot; Jerry: A/B </TITLE>"
                          "<thumbnail_url>http://img.test/t.jpg</thumbnail_url></oembed>")
            << "v42"
            << "Tom 'n' Jerry: A/B"
            << "Tom 'n' Jerry- A-B_v42.mp4"
            << "http://img.test/t.jpg";
        QTest::newRow("a colon and quotes") << QByteArray("<oembed><title>A: B &quot;x&quot;</title></oembed>") << "abc"
                                            << "A: B 'x'"
                                            << "A- B 'x'_abc.mp4"
                                            << "<oembed><title>A: B &quot;x&quot;</title></oembed>";
        // The id stands in for the title and is still added at the end, hence twice in the file
        // name.
        QTest::newRow("an empty title is the id") << QByteArray("<oembed><title></title></oembed>") << "abc"
                                                  << "abc"
                                                  << "abc_abc.mp4"
                                                  << "<oembed><title></title></oembed>";
    }

    void theAnswerGivesTitleThumbnailAndFile()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        QFETCH(QString, thumbnail);
        m_site.route("/oembed", HttpRoute::text(reply, "text/xml"));
        HttpVideo lookup;
        // The call waits for the answer, so the record can be read right after it.
        QVERIFY(lookup.getVideoInfo(id));
        const DownloadVideo& video = lookup.video();
        QCOMPARE(video.id, id);
        QCOMPARE(video.title, title);
        const QString folder = AppSettings::instance().GetVideoRecordingsFolder();
        QCOMPARE(video.data, QDir(folder).filePath(fileName));
        // The recordings folder has to exist by now, since the file path in the record lies in it.
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(video.thumbnail, thumbnail);
        QCOMPARE(video.status, 1);
        // The id fills the download address; no signature is known.
        QCOMPARE(video.url, siteUrl() + "/get_video?asv=&fmt=18&video_id=" + id + "&t=");
    }

    // The watch page goes whole into the oEmbed request's "url".
    void theWatchPageGoesEncodedIntoTheRequest()
    {
        m_site.route("/oembed", HttpRoute::text("<oembed><title>T</title></oembed>", "text/xml"));
        HttpVideo lookup;
        QVERIFY(lookup.getVideoInfo(QStringLiteral("a-B_9")));
        const QUrlQuery query(QString::fromLatin1(m_site.requests().value(0).query()));
        // Decoding the value gives back the full watch address with its own "?v=", which shows
        // that it travelled as a single parameter.
        QCOMPARE(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded),
                 m_site.url(QStringLiteral("/watch")).toString() + QStringLiteral("?v=a-B_9"));
        QCOMPARE(query.queryItemValue(QStringLiteral("format")), QStringLiteral("xml"));
    }

    // Ids come from web pages and the video player and name a file.
    void anIdOfOtherCharactersIsNotLookedUp_data()
    {
        QTest::addColumn<QString>("id");
        // Pasted into an address, the "&" would end the id and open another parameter.
        QTest::newRow("parameter") << "a&b";
        // In a file path this id would lead out of the recordings folder.
        QTest::newRow("parent folder") << "../x";
        QTest::newRow("blank") << "a b";
        // It is a letter, but only plain ASCII ones are accepted in an id.
        QTest::newRow("letter beyond ASCII") << QString::fromUtf8("caf\u00e9");
        QTest::newRow("empty") << "";
    }

    void anIdOfOtherCharactersIsNotLookedUp()
    {
        QFETCH(QString, id);
        TestSupport::ModalBoxHelper boxes;
        HttpVideo lookup;
        QVERIFY(!lookup.getVideoInfo(id));
        // A refused id returns false like a failed transfer does; requestFailed tells the two
        // apart.
        QVERIFY(!lookup.requestFailed());
        QTest::qWait(100);
        QCOMPARE(m_site.requestCount(), 0);
        QVERIFY(boxes.boxes().isEmpty());
    }

    // The site's addresses are settings of their own.
    void theAddressTemplatesComeFromTheSettings()
    {
        const QString file = StorageTest::sharedFile();
        StorageTest::writeIni(file, QStringLiteral("Services/VideoOEmbed"), siteUrl() + "/info?for={URL}");
        StorageTest::writeIni(file, QStringLiteral("Services/VideoWatch"), "http://watch.test/v/{VIDEO_ID}");
        StorageTest::writeIni(file, QStringLiteral("Services/VideoDownload"), "http://files.test/{ID}.mp4?s={SIG}");
        m_site.route("/info", HttpRoute::text("<oembed><title>T</title></oembed>", "text/xml"));
        HttpVideo lookup;
        // The result is checked only after the settings have been put back: a failing QVERIFY
        // leaves the test at once, and the later tests would then run with these templates.
        const bool found = lookup.getVideoInfo(QStringLiteral("abc"));
        for (const char* key : {"Services/VideoOEmbed", "Services/VideoWatch", "Services/VideoDownload"})
            StorageTest::writeIni(file, QLatin1String(key), QString());
        QVERIFY(found);
        const QUrlQuery query(QString::fromLatin1(m_site.requests().value(0).query()));
        QCOMPARE(query.queryItemValue(QStringLiteral("for"), QUrl::FullyDecoded),
                 QStringLiteral("http://watch.test/v/abc"));
        QCOMPARE(lookup.video().url, QStringLiteral("http://files.test/abc.mp4?s="));
    }

    void aFailedOrEmptyAnswerKeepsTheRecord_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::newRow("not found") << 404 << true;
        QTest::newRow("empty answer") << 200 << false;
    }

    void aFailedOrEmptyAnswerKeepsTheRecord()
    {
        QFETCH(int, status);
        QFETCH(bool, failed);
        HttpRoute route = HttpRoute::withStatus(status);
        // Both rows answer without a body, so only the status decides between a failed request and
        // an empty answer.
        route.body.clear();
        m_site.route("/oembed", route);
        TestSupport::ModalBoxHelper boxes;
        HttpVideo lookup;
        QVERIFY(!lookup.getVideoInfo(QStringLiteral("v42")));
        QCOMPARE(lookup.requestFailed(), failed);
        // The download dialog tells why a request failed.
        QCOMPARE(boxes.boxes().size(), failed ? 1 : 0);
        QVERIFY(lookup.video().id.isEmpty());
    }

    // Reports come from the speed timer: at most one a second, each with
    // the bytes of its second and the caller's row.
    void aDownloadReportsItsProgressOnceASecond()
    {
        // The transfer takes about four seconds, long enough for at least two reports of the
        // one-second timer.
        m_site.route("/files/abc.mp4", slowFile(8000, 1000));
        QTemporaryDir folder;
        HttpVideo download;
        QSignalSpy started(&download, &HttpVideo::signal_DownloadStarted);
        QSignalSpy finished(&download, &HttpVideo::signal_DownloadFinished);
        QList<HttpVideo::Progress> reports;
        connect(&download, &HttpVideo::signal_DownloadProgress, this,
                [&](const HttpVideo::Progress& progress) { reports << progress; });
        // Only the address of this variable matters: it is handed to the download and has to come
        // back unchanged in each report.
        int row = 0;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(download.download(record(folder.filePath("abc.mp4")), &row, 0) != 0);
        // The start is reported inside the call, before the event loop runs again.
        QCOMPARE(started.size(), 1);
        QVERIFY(download.isDownloading());
        QVERIFY(finished.wait(20000));
        const qint64 elapsedMs = clock.elapsed();
        QCOMPARE(finished.first().at(1).toBool(), false);
        QCOMPARE(finished.first().at(2).toBool(), false);
        QVERIFY(!download.isDownloading());
        QCOMPARE(QFileInfo(folder.filePath("abc.mp4")).size(), 8000);

        QVERIFY2(reports.size() >= 2, qPrintable(QString::number(reports.size())));
        // One report fits into each full second, with one to spare for rounding: after 4200 ms at
        // most five are allowed.
        QVERIFY(reports.size() <= elapsedMs / 1000 + 1);
        // The report's own "previous" already equals its received bytes, so the test remembers the
        // count of the report before. With 2000 and then 4000 bytes received, the second report
        // has to give 2000 for its last second.
        qint64 previous = 0;
        for (int i = 0; i < reports.size(); ++i) {
            const HttpVideo::Progress& report = reports.at(i);
            QCOMPARE(report.seconds, i + 1);
            QCOMPARE(report.total, qint64(8000));
            // The percentage is cut, not rounded: 3000 of 8000 bytes give 37.
            QCOMPARE(report.percent, int(report.received * 100 / 8000));
            QCOMPARE(report.previous, report.received);
            QCOMPARE(report.lastSecond, report.received - previous);
            QCOMPARE(report.row, static_cast<void*>(&row));
            previous = report.received;
        }
    }

    void aFileOfLessThan1024BytesIsRemoved_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("kept");
        // These two rows enclose the limit: 1023 bytes are removed, 1024 are kept.
        QTest::newRow("1023 bytes") << 200 << 1023 << false;
        QTest::newRow("1024 bytes") << 200 << 1024 << true;
        QTest::newRow("an error page") << 404 << 300 << false;
    }

    void aFileOfLessThan1024BytesIsRemoved()
    {
        QFETCH(int, status);
        QFETCH(int, size);
        QFETCH(bool, kept);
        HttpRoute route = HttpRoute::text(QByteArray(size, 'v'), "video/mp4");
        route.status = status;
        m_site.route("/files/abc.mp4", route);
        QTemporaryDir folder;
        HttpVideo download;
        QSignalSpy finished(&download, &HttpVideo::signal_DownloadFinished);
        QVERIFY(download.download(record(folder.filePath("abc.mp4")), nullptr, 0) != 0);
        QVERIFY(finished.wait(10000));
        // The error flag follows the status alone: the short file is removed as well, but its
        // transfer ends without an error.
        QCOMPARE(finished.first().at(1).toBool(), status != 200);
        QCOMPARE(QFileInfo::exists(folder.filePath("abc.mp4")), kept);
    }

    // The end is reported once, as canceled, before the client is done.
    void aCancelReportsTheEndAtOnce()
    {
        // Eighty pieces take about forty seconds, so the transfer is certainly still running when
        // it is canceled.
        m_site.route("/files/abc.mp4", slowFile(8000, 100));
        QTemporaryDir folder;
        HttpVideo download;
        QSignalSpy finished(&download, &HttpVideo::signal_DownloadFinished);
        QVERIFY(download.download(record(folder.filePath("abc.mp4")), nullptr, 0) != 0);
        // Waits until the server has the request, so that the cancel meets a running transfer and
        // not one that is still to start.
        QVERIFY(m_site.waitForRequests(1));
        download.cancel(true);
        // Checked without waiting: the end has to be reported before cancel returns.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).value<HttpVideo*>(), &download);
        QCOMPARE(finished.first().at(1).toBool(), false);
        QCOMPARE(finished.first().at(2).toBool(), true);
        QVERIFY(download.isCanceled());
        QVERIFY(!download.isDownloading());
        // Gives the aborted transfer time to end on its own side, which must not bring a second
        // report.
        QTest::qWait(200);
        QCOMPARE(finished.size(), 1);
    }

    void theRestartRecordIsACopyWithAnId()
    {
        HttpVideo download;
        QVERIFY(!download.hasRestartRecord());
        DownloadVideo copy;
        // A record without an id counts as none, so setting it changes nothing for
        // hasRestartRecord.
        download.setRestartRecord(copy);
        QVERIFY(!download.hasRestartRecord());
        copy.id = QStringLiteral("abc");
        download.setRestartRecord(copy);
        // Changes the caller's record after it was handed over; the stored one has to keep "abc".
        copy.id = QStringLiteral("other");
        QVERIFY(download.hasRestartRecord());
        QCOMPARE(download.restartRecord()->id, QStringLiteral("abc"));
        download.clearRestartRecord();
        QVERIFY(!download.restartRecord());
    }

private:
    // Scheme, host and port, no path.
    QString siteUrl() const { return m_site.url().toString(QUrl::RemovePath); }

    // The address matches the route /files/abc.mp4, which the download tests lay themselves, each
    // with its own size, speed or status. The caller names the file to write, usually in a
    // temporary folder.
    DownloadVideo record(const QString& file) const
    {
        DownloadVideo video;
        video.id = QStringLiteral("abc");
        video.url = m_site.url(QStringLiteral("/files/abc.mp4")).toString();
        video.data = file;
        return video;
    }

    LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestHttpVideo)
#include "test_httpvideo.moc"
