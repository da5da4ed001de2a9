#include "player/services/httpvideo.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QUrlQuery>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

// A video's title and thumbnail from the video site's oEmbed service, and
// the file it would be saved to.
class TestHttpVideo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        QVERIFY(m_site.start());
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/YouTube"),
                              m_site.url().toString(QUrl::StripTrailingSlash));
    }

    void init() { m_site.clearRequests(); }

    void theAnswerGivesTitleThumbnailAndFile_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("thumbnail");
        QTest::newRow("entities in the title, path characters only in the file name")
            << QByteArray("<oembed><TITLE> Tom &quot;n&quot; Jerry: A/B </TITLE>"
                          "<thumbnail_url>http://img.test/t.jpg</thumbnail_url></oembed>")
            << "Tom 'n' Jerry: A/B"
            << "Tom 'n' Jerry- A-B_v42.mp4"
            << "http://img.test/t.jpg";
        QTest::newRow("an empty title is the id") << QByteArray("<oembed><title></title></oembed>") << "v42"
                                                  << "v42_v42.mp4" << "<oembed><title></title></oembed>";
    }

    void theAnswerGivesTitleThumbnailAndFile()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        QFETCH(QString, thumbnail);
        m_site.route("/oembed", HttpRoute::text(reply, "text/xml"));
        HttpVideo lookup;
        QVERIFY(lookup.getVideoInfo(QStringLiteral("v42")));
        const DownloadVideo& video = lookup.video();
        QCOMPARE(video.id, QStringLiteral("v42"));
        QCOMPARE(video.title, title);
        const QString folder = AppSettings::instance().GetVideoRecordingsFolder();
        QCOMPARE(video.data, QDir(folder).filePath(fileName));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(video.thumbnail, thumbnail);
        QCOMPARE(video.status, 1);
    }

    // An id with "&" must not add a parameter of its own to either address.
    void theWatchPageGoesEncodedIntoTheRequest()
    {
        m_site.route("/oembed", HttpRoute::text("<oembed><title>T</title></oembed>", "text/xml"));
        HttpVideo lookup;
        QVERIFY(lookup.getVideoInfo(QStringLiteral("a&b")));
        const QUrlQuery query(QString::fromLatin1(m_site.requests().value(0).query()));
        QCOMPARE(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded),
                 m_site.url(QStringLiteral("/watch")).toString() + QStringLiteral("?v=a%26b"));
        QCOMPARE(query.queryItemValue(QStringLiteral("format")), QStringLiteral("xml"));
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

private:
    LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestHttpVideo)
#include "test_httpvideo.moc"
