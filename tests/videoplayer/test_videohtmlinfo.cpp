/*
 * Serves watch pages from a local site and checks which formats are read out of their stream maps.
 * A test registers a page, calls request() to fetch it and wait for signal_Ready, then inspects
 * formats() and hasDownloadableFormats(). The site and the reader are shared by all tests of the
 * class, so pages, logged requests and the last formats outlive a test. Tests that expect nothing
 * therefore load a good video first, and the site must be started before its address is handed to
 * the reader.
 */
#include "tests/support/testmain.h"
#include "tests/support/videositeserver.h"
#include "videoplayer/videohtmlinfo.h"

#include <QAction>
#include <QSignalSpy>

using TestSupport::VideoSiteServer;

Q_DECLARE_METATYPE(VideoSiteServer::Ampersand)

namespace {

using Ampersand = VideoSiteServer::Ampersand;

// The stream of an itag as the site names it: the format code last.
QString streamAddress(const VideoSiteServer& site, int itag, const QString& id)
{
    // For itag 18 and id "a" this gives the stream url of "v18" followed by "?id=a&itag=18". The
    // id tells apart two addresses that share an itag.
    return site.streamUrl("v" + QByteArray::number(itag)) + "?id=" + id + "&itag=" + QString::number(itag);
}

} // namespace

// The formats of a video, read from the stream map of its watch page on a
// loopback video site.
class TestVideoHtmlInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without a running server no later test can work; a failure in initTestCase() makes Qt
        // Test skip them.
        QVERIFY(m_site.start());
        m_info.setSiteUrl(m_site.siteUrl());
    }

    void aStreamMapGivesOneFormatPerItag_data()
    {
        QTest::addColumn<Ampersand>("ampersand");
        // The three rows write the separator between address parts in different ways, and the same
        // formats are expected from each.
        QTest::newRow("percent-escaped") << Ampersand::Percent;
        QTest::newRow("script escapes") << Ampersand::ScriptEscape;
        QTest::newRow("doubly escaped") << Ampersand::DoublyEscaped;
    }

    // 18, 22 twice, 43 and 99: the later 22 is kept, 43 and 99 have no short name.
    void aStreamMapGivesOneFormatPerItag()
    {
        QFETCH(Ampersand, ampersand);
        const QStringList addresses{streamAddress(m_site, 18, "a"), streamAddress(m_site, 22, "early"),
                                    streamAddress(m_site, 22, "late"), streamAddress(m_site, 43, "a"),
                                    streamAddress(m_site, 99, "a")};
        m_site.addFormatsPage("map", VideoSiteServer::streamMap(addresses, ampersand));
        QVERIFY(request("map"));

        const VideoFormats formats = m_info.formats();
        // The keys come sorted and without duplicates: five addresses leave four formats.
        QCOMPARE(formats.keys(), (QList<int>{18, 22, 43, 99}));
        const VideoFormatPtr mp4 = formats.value(18);
        QCOMPARE(mp4->itag, 18);
        QCOMPARE(mp4->name, QString("MP4 360"));
        QCOMPARE(mp4->extension, QString(".mp4"));
        // The trailing itag part is cut from the address: "?id=a&itag=18" is kept as "?id=a".
        QCOMPARE(mp4->url, m_site.streamUrl("v18") + "?id=a");
        QVERIFY(mp4->action);
        QCOMPARE(mp4->action->text(), QString("MP4 360p"));
        QCOMPARE(formats.value(22)->url, m_site.streamUrl("v22") + "?id=late");
        QCOMPARE(formats.value(22)->name, QString("MP4 720"));
        QCOMPARE(formats.value(43)->name, QString());
        // An empty short name does not mean an unknown format: 43 still has an action with its own
        // text, while 99 has none at all.
        QCOMPARE(formats.value(43)->action->text(), QString("WebM 480p"));
        QCOMPARE(formats.value(99)->name, QString());
        QCOMPARE(formats.value(99)->extension, QString(".mp4"));
        QVERIFY(!formats.value(99)->action);
        QVERIFY(m_info.hasDownloadableFormats());
    }

    void scriptEscapesAreDecodedAsThePageWould_data()
    {
        QTest::addColumn<int>("escapes");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("hex letters") << 0 << QByteArray("%3D") << QByteArray("\\u003d");
        QTest::newRow("an escaped slash") << 0 << QByteArray("%2F") << QByteArray("\\/");
        // 20,000 query items on each of ten addresses make 200,000 ampersands to decode in a
        // single page.
        QTest::newRow("200,000 escapes") << 20000 << QByteArray("%26") << QByteArray("\\u0026");
    }

    // Each of ten formats carries `escapes` query items; `from` of every
    // address stands as the page's script writes it.
    void scriptEscapesAreDecodedAsThePageWould()
    {
        QFETCH(int, escapes);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        // Grows to "&p0=1&p1=1" and so on, and stays empty when escapes is 0, which leaves just
        // "?id=a" in the address.
        QString query;
        for (int item = 0; item < escapes; ++item)
            query += QStringLiteral("&p%1=1").arg(item);
        // Kept in ascending order, because the list is compared directly with the sorted keys of
        // the result.
        const QList<int> itags{5, 18, 22, 34, 35, 37, 38, 43, 45, 99};
        QStringList addresses;
        // The query goes in before the itag part, so the expected url must still hold all of it
        // once that part is cut.
        for (int itag : itags)
            addresses << streamAddress(m_site, itag, "a" + query);
        // The replacement works on the finished map, so it reaches the escapes of all ten
        // addresses at once.
        m_site.addFormatsPage("escaped", VideoSiteServer::streamMap(addresses).replace(from, to));
        QVERIFY(request("escaped"));

        const VideoFormats formats = m_info.formats();
        QCOMPARE(formats.keys(), itags);
        for (int itag : itags)
            QCOMPARE(formats.value(itag)->url, m_site.streamUrl("v" + QByteArray::number(itag)) + "?id=a" + query);
    }

    void theTableNamesEveryKnownItag_data()
    {
        QTest::addColumn<int>("itag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("5") << 5 << "FLV 240" << ".flv";
        QTest::newRow("34") << 34 << "FLV 360" << ".flv";
        QTest::newRow("35") << 35 << "FLV 480" << ".flv";
        QTest::newRow("37") << 37 << "MP4 1080" << ".mp4";
        QTest::newRow("38") << 38 << "MP4 Original" << ".mp4";
        // 45 and the unknown 7 both fall back to an empty name and ".mp4".
        QTest::newRow("45") << 45 << "" << ".mp4";
        QTest::newRow("unknown") << 7 << "" << ".mp4";
    }

    void theTableNamesEveryKnownItag()
    {
        QFETCH(int, itag);
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QCOMPARE(m_info.formatName(itag), name);
        QCOMPARE(m_info.formatExtension(itag), extension);
    }

    void noFormatsWithoutAStreamMap_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::newRow("a page without the map") << QByteArray("plain");
        QTest::newRow("a 404") << QByteArray("missing");
        QTest::newRow("a closed connection") << QByteArray("dropped");
        QTest::newRow("an empty map") << QByteArray("empty");
        // 43 is read as a format but has no short name, so it alone does not make the video
        // downloadable.
        QTest::newRow("only known itags count") << QByteArray("webm");
        QTest::newRow("no address but the web's") << QByteArray("local");
    }

    // signal_Ready comes all the same: the window turns Download off on it.
    void noFormatsWithoutAStreamMap()
    {
        QFETCH(QByteArray, id);
        // The pages are registered for each row, though a row asks only for "before" and its own
        // id.
        m_site.route("/watch?v=plain", TestSupport::HttpRoute::text("<html>no map</html>", "text/html"));
        m_site.addRefusedVideo("missing", 404);
        TestSupport::HttpRoute dropped;
        dropped.dropConnection = true;
        m_site.route("/watch?v=dropped", dropped);
        m_site.addFormatsPage("empty", QByteArray());
        m_site.addFormatsPage("webm", VideoSiteServer::streamMap({streamAddress(m_site, 43, "w")}));
        m_site.addFormatsPage("local", VideoSiteServer::streamMap({"file:///etc/passwd?itag=18&itag=18"}));
        m_site.addFormatsPage("before", VideoSiteServer::streamMap({streamAddress(m_site, 18, "before")}));
        // Starts from a video that can be downloaded. Otherwise the checks below could pass on the
        // reader's initial state.
        QVERIFY(request("before"));
        QVERIFY(m_info.hasDownloadableFormats());
        QVERIFY(request(id));
        QVERIFY(!m_info.hasDownloadableFormats());
        // The webm page does give a format, just not a downloadable one; the other pages must
        // leave the map empty.
        if (id != "webm")
            QVERIFY(m_info.formats().isEmpty());
    }

    // The formats of the video before must not be offered for this one.
    void aNewVideoClearsTheFormatsBeforeItsReply()
    {
        m_site.addFormatsPage("first", VideoSiteServer::streamMap({streamAddress(m_site, 18, "first")}));
        TestSupport::HttpRoute silent;
        silent.silentRequests = -1;
        m_site.route("/watch?v=second", silent);
        QVERIFY(request("first"));
        QCOMPARE(m_info.formats().size(), 1);
        m_info.requestFormats("second");
        // No event loop runs between the request and these checks, so the clearing has to happen
        // inside requestFormats() and not when a reply arrives.
        QVERIFY(m_info.formats().isEmpty());
        QVERIFY(!m_info.hasDownloadableFormats());
    }

    void theIdIsEscapedInTheRequest()
    {
        m_info.requestFormats("a b&c=1");
        // Space, "&" and "=" become %20, %26 and %3D; a bare "&" would end the v parameter after
        // "a b". The request arrives later through the event loop, hence the polling.
        QTRY_VERIFY_WITH_TIMEOUT(targets().contains("/watch?v=a%20b%26c%3D1"), 5000);
    }

private:
    // The log also holds requests of earlier tests, so callers should look for a target in it and
    // not compare the whole list.
    QByteArrayList targets() const
    {
        QByteArrayList all;
        for (const TestSupport::HttpRequest& request : m_site.requests())
            all << request.target;
        return all;
    }

    // True when signal_Ready arrives within five seconds, whether or not any format was found.
    // Only signals emitted once wait() has begun count, so the reader must report through the
    // event loop and not from within requestFormats().
    bool request(const QByteArray& id)
    {
        QSignalSpy ready(&m_info, &VideoHtmlInfo::signal_Ready);
        m_info.requestFormats(QString::fromLatin1(id));
        return ready.wait(5000);
    }

    // Declared before the reader and so destroyed after it: the site outlives the object that
    // talks to it.
    VideoSiteServer m_site;
    VideoHtmlInfo m_info;
};

VELMORA_TEST_MAIN(TestVideoHtmlInfo)
#include "test_videohtmlinfo.moc"
