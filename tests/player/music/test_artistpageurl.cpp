/*
 * Checks how an artist's name becomes a Last.fm page address and what happens when that page is
 * opened. The address tests compare the whole string. The opening tests differ in whether a
 * UrlCatcher stands in for the browser: without one a status text is expected, with one the opened
 * address and no text.
 */
#include "bassqt/lastfm.h"
#include "player/music/artistpageurl.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

// The artist's information page on the Last.fm site.
class TestArtistPageUrl : public QObject
{
    Q_OBJECT
private slots:
    void theArtistIsPercentEncoded_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("path");
        // An unencoded slash would split the name into two path segments.
        QTest::newRow("slash and ampersand") << "AC/DC & Friends" << "/music/AC%2FDC%20%26%20Friends/+wiki";
        // A bare # would start the fragment and cut the rest off the path.
        QTest::newRow("hash") << "#1 Band" << "/music/%231%20Band/+wiki";
        // The ö is encoded as its two UTF-8 bytes, C3 and B6.
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Björk") << "/music/Bj%C3%B6rk/+wiki";
    }

    void theArtistIsPercentEncoded()
    {
        QFETCH(QString, artist);
        QFETCH(QString, path);
        QCOMPARE(artistPageUrl(artist), BASS::LastFM::siteUrl() + path);
    }

    // The desktop without a browser writes only to the terminal: the
    // status bar says what could not be opened and what to do.
    void withoutABrowserTheStatusBarSaysSo()
    {
        RecordingWindow window;
        openArtistPage(QStringLiteral("Miles Davis"));
        // Comparing the whole list also proves that the message appears just once.
        QCOMPARE(window.statusTexts,
                 QStringList{QStringLiteral("No web browser could open the artist's page (%1): make one the desktop's "
                                            "default browser")
                                 .arg(artistPageUrl(QStringLiteral("Miles Davis")))});
    }

    void aBrowserOpensThePageUnsaid()
    {
        RecordingWindow window;
        // Must be in place before openArtistPage() runs, and covers both schemes.
        TestSupport::UrlCatcher browser({QStringLiteral("http"), QStringLiteral("https")});
        openArtistPage(QStringLiteral("Miles Davis"));
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(artistPageUrl(QStringLiteral("Miles Davis")))});
        QVERIFY(window.statusTexts.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestArtistPageUrl)
#include "test_artistpageurl.moc"
