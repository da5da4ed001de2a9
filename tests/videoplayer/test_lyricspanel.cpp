/*
 * Shows a LyricsPanel a page from a local HTTP server and checks when it loads, which web settings
 * it uses and how its font reaches them. The wiki's address is set before the first showLyrics(),
 * which starts the load; the server's request count then tells whether later calls load anything.
 */
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "videoplayer/lyricspanel.h"

#include <QSignalSpy>
#include <QWebFrame>
#include <QWebSettings>

// Corvane's lyrics page on a loopback wiki.
class TestLyricsPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_wiki.start());
        m_wiki.route("/", TestSupport::HttpRoute::text("<html><body>Lyrics wiki</body></html>", "text/html"));
    }

    // The server is shared by the tests; clearing its record lets each one count requests from
    // zero.
    void init() { m_wiki.clearRequests(); }

    void thePanelHasItsName()
    {
        // Building the panel alone must not count as initialised; that is left to the first
        // showing.
        LyricsPanel panel;
        QCOMPARE(panel.objectName(), QString("textLyrics"));
        QVERIFY(!panel.isInitialised());
    }

    // The wiki opens once; later texts leave the user's page alone.
    void theFirstShowingOpensTheWikiOnce()
    {
        LyricsPanel panel;
        panel.setWikiUrl(m_wiki.url().toString());
        QSignalSpy loaded(&panel, &QWebView::loadFinished);
        panel.showLyrics("Artist - Song");
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.at(0).at(0).toBool(), true);
        QCOMPARE(m_wiki.requestCount(), 1);
        QCOMPARE(m_wiki.lastRequest().target, QByteArray("/"));
        QVERIFY(panel.page()->mainFrame()->toPlainText().contains("Lyrics wiki"));
        QVERIFY(!panel.settings()->testAttribute(QWebSettings::PluginsEnabled));
        QVERIFY(!panel.settings()->testAttribute(QWebSettings::JavascriptCanOpenWindows));

        panel.showLyrics("Other - Text");
        // A load that had just begun might not have reached the server yet, so the count alone
        // would not show it.
        QVERIFY(!panel.isLoading());
        QCOMPARE(m_wiki.requestCount(), 1);
        // The text given does not change the address: any lyrics lead to the wiki's start page.
        QCOMPARE(panel.lyricsWikiUrl("anything"), m_wiki.url().toString());
    }

    void aFontChangeReachesThePage()
    {
        LyricsPanel panel;
        panel.setWikiUrl(m_wiki.url().toString());
        panel.showLyrics("A");
        QFont font("DejaVu Serif");
        font.setPixelSize(23);
        // Set after the page was asked for, so the change has to reach a view already in use and
        // not only a new one.
        panel.setFont(font);
        QCOMPARE(panel.settings()->fontSize(QWebSettings::DefaultFontSize), 23);
        QCOMPARE(panel.settings()->fontFamily(QWebSettings::StandardFont), font.family());
    }

private:
    TestSupport::LocalHttpServer m_wiki;
};

VELMORA_TEST_MAIN(TestLyricsPanel)
#include "test_lyricspanel.moc"
