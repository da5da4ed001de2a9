/*
 * Drives LyricsDownloader against a local server that plays both the wiki's API and its lyrics
 * page. getLyrics asks the API for a song, follows the page address in the answer and reports once
 * through signal_Ready with a text and a failure flag. The wiki's address travels through the
 * settings file, so it must be written before a downloader is used. The number of requests the
 * server saw tells how far a lookup got.
 */
#include "player/music/lyricsdownloader.h"
#include "player/storage/appsettings.h"
#include "qtextlib/qhttpext.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QtTest>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

const QByteArray kWikiApiPath = "/api.php";
const QByteArray kWikiPagePath = "/wiki/Daft_Punk:One_More_Time";

// Both arguments are inserted unescaped, so a caller must pass text that is already valid inside
// an XML element.
QByteArray wikiAnswer(const QByteArray& lyrics, const QByteArray& url)
{
    return "<?xml version=\"1.0\"?><LyricsResult><artist>Daft Punk</artist><song>One More Time</song><lyrics>" + lyrics
           + "</lyrics><url>" + url + "</url></LyricsResult>";
}

// Writes the address straight into the shared settings file, where the downloaders made afterwards
// find it.
void setWikiAddress(const QString& url)
{
    StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/LyricsWiki"), url);
}

} // namespace

// The lyrics wiki: its API names the song's page, the words are cut out of
// that page.
class TestLyricsDownloader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The program folder has to be chosen before AppSettings is first used, since the instance
        // is set up at that point.
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        // The settings' first use sets the service addresses: the test's come after.
        AppSettings::instance();
        QVERIFY(m_wiki.start());
        // Written after start, because the address includes the port on which the server listens.
        setWikiAddress(m_wiki.url().toString());
    }

    void init()
    {
        m_wiki.clearRequests();
        // By default the wiki knows no words and names no page, so a lookup ends after the API
        // request. Tests that look only at that request can therefore rely on lastRequest.
        m_wiki.route(kWikiApiPath, HttpRoute::text(wikiAnswer("Not found", ""), "text/xml"));
    }

    void theApiIsAskedWithEncodedNames_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("target");
        // The targets are compared as the raw bytes sent. A slash becomes %2F while dots stay, so
        // "AC/DC" turns into AC%2FDC and "T.N.T." is unchanged.
        QTest::newRow("slash") << "AC/DC" << "T.N.T." << QByteArray("/api.php?artist=AC%2FDC&song=T.N.T.&fmt=xml");
        // Blanks become %20, not a plus sign. The ampersand must be %26, or the artist would end
        // after "Simon " and the rest would read as another parameter.
        QTest::newRow("blanks and ampersand")
            << "Simon & Garfunkel" << "The Boxer"
            << QByteArray("/api.php?artist=Simon%20%26%20Garfunkel&song=The%20Boxer&fmt=xml");
        QTest::newRow("UTF-8") << "Beyoncé" << "Halo" << QByteArray("/api.php?artist=Beyonc%C3%A9&song=Halo&fmt=xml");
    }
    void theApiIsAskedWithEncodedNames()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QByteArray, target);
        LyricsDownloader downloader;
        QSignalSpy ready(&downloader, &LyricsDownloader::signal_Ready);
        downloader.getLyrics(artist, title);
        QVERIFY(ready.wait(10000));
        QCOMPARE(m_wiki.lastRequest().target, target);
    }

    // What the API and the page answer, and what comes back.
    void theAnswersGiveTheWordsOrAFailure_data()
    {
        QTest::addColumn<QByteArray>("api");
        QTest::addColumn<int>("apiStatus");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("pageStatus");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("failed");
        // One request means that the lookup ended with the API's answer, two that the page was
        // fetched as well.
        QTest::addColumn<int>("requests");
        // A placeholder in the rows. The test function puts the server's page address in its place
        // before it serves the answer.
        const QByteArray pageUrl = "{PAGE}";
        // The words "Not found" decide even though an address is present, so the page is not
        // requested.
        QTest::newRow("the wiki knows no words, whatever the address")
            << wikiAnswer("Not found", pageUrl) << 200 << QByteArray() << 200 << "Not found" << true << 1;
        QTest::newRow("words without an address") << wikiAnswer("One more time", "") << 200 << QByteArray() << 200
                                                  << "Not found" << true << 1;
        // The nested rtMatcher div is dropped and the words end at the comment mark. What remains
        // keeps its line breaks and is wrapped in a centred html page.
        QTest::newRow("the page's lyric box")
            << wikiAnswer("One more time", pageUrl) << 200
            << QByteArray("<html><div id='top'>menu</div><div class='lyricbox'><div class='rtMatcher'>ring</div>"
                          "One more time<br>We're gonna celebrate<!-- end --></div></html>")
            << 200 << "<html><center>One more time<br>We're gonna celebrate</center></html>" << false << 2;
        // The box is found although its tag and attribute are in capitals. The script element goes
        // together with its content, while the link loses its attributes but keeps its text "you".
        QTest::newRow("the box's words sanitised")
            << wikiAnswer("x", pageUrl) << 200
            << QByteArray("<DIV CLASS='lyricbox'><div></div>Hey<br><script>alert(1)</script>"
                          "<a href='javascript:go()' onclick='go()'>you</a><!-- end -->")
            << 200 << "<html><center>Hey<br><a>you</a></center></html>" << false << 2;
        // The page has a div and a comment mark but no lyricbox, so nothing may be cut out of it.
        // The page was still fetched, hence two requests.
        QTest::newRow("a page without the box")
            << wikiAnswer("x", pageUrl) << 200 << QByteArray("<html><div>menu</div>Ads<!-- x --></html>") << 200
            << "Not found" << true << 2;
        // A failed transfer reports the text of the network error instead of "Not found", so the
        // user can tell the two cases apart.
        QTest::newRow("a failed page") << wikiAnswer("x", pageUrl) << 200 << QByteArray("gone") << 404
                                       << QT_EXT::QHttpExt::networkErrorText(QNetworkReply::ContentNotFoundError)
                                       << true << 2;
        // The body would be a usable answer, but the status 500 decides: it is not parsed and no
        // page is requested.
        QTest::newRow("a failed API request")
            << wikiAnswer("x", pageUrl) << 500 << QByteArray() << 200
            << QT_EXT::QHttpExt::networkErrorText(QNetworkReply::InternalServerError) << true << 1;
        QTest::newRow("a file address is not read") << wikiAnswer("x", "file:///etc/passwd") << 200 << QByteArray()
                                                    << 200 << "Not found" << true << 1;
    }
    // Serves one row's API answer and page, then checks the single result. In the page address the
    // colons become %3A, as in http%3A//, so the downloader has to decode it before it can fetch
    // the page.
    void theAnswersGiveTheWordsOrAFailure()
    {
        QFETCH(QByteArray, api);
        QFETCH(int, apiStatus);
        QFETCH(QByteArray, page);
        QFETCH(int, pageStatus);
        QFETCH(QString, text);
        QFETCH(bool, failed);
        QFETCH(int, requests);
        // The page's address comes percent-encoded, as the wiki sends it.
        api.replace("{PAGE}", m_wiki.url(QString::fromLatin1(kWikiPagePath)).toEncoded().replace(":", "%3A"));
        HttpRoute apiRoute = HttpRoute::text(api, "text/xml");
        // The status is set after the route is built, so an error reply still carries its body.
        apiRoute.status = apiStatus;
        m_wiki.route(kWikiApiPath, apiRoute);
        HttpRoute pageRoute = HttpRoute::text(page, "text/html");
        pageRoute.status = pageStatus;
        m_wiki.route(kWikiPagePath, pageRoute);
        LyricsDownloader downloader;
        QSignalSpy ready(&downloader, &LyricsDownloader::signal_Ready);
        downloader.getLyrics(QStringLiteral("Daft Punk"), QStringLiteral("One More Time"));
        QVERIFY(ready.wait(10000));
        // One signal for a lookup, even when it took two requests.
        QCOMPARE(ready.size(), 1);
        QCOMPARE(ready.first().at(0).toString(), text);
        QCOMPARE(ready.first().at(1).toBool(), failed);
        QCOMPARE(m_wiki.requestCount(), requests);
    }

    void aRequestThatCannotStartAnswersAtOnce()
    {
        // The opening bracket starts an IPv6 host that is never closed, which makes the address
        // invalid before anything is sent.
        setWikiAddress(QStringLiteral("http://[bad"));
        LyricsDownloader downloader;
        QSignalSpy ready(&downloader, &LyricsDownloader::signal_Ready);
        downloader.getLyrics(QStringLiteral("Daft Punk"), QStringLiteral("One More Time"));
        // Put back before the checks, because a failing QCOMPARE leaves the function at once and
        // the bad address would stay in the settings.
        setWikiAddress(m_wiki.url().toString());
        // There is no wait: the answer must have been emitted inside getLyrics itself.
        QCOMPARE(ready.size(), 1);
        QVERIFY(ready.first().at(0).toString().startsWith(QStringLiteral("Invalid URL")));
        QVERIFY(ready.first().at(1).toBool());
        QCOMPARE(m_wiki.requestCount(), 0);
    }

private:
    LocalHttpServer m_wiki;
};

VELMORA_TEST_MAIN(TestLyricsDownloader)
#include "test_lyricsdownloader.moc"
