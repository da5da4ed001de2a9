#include "bassqt/lastfm.h"
#include "player/music/artistpageurl.h"
#include "tests/support/testmain.h"

// The artist's information page on the Last.fm site.
class TestArtistPageUrl : public QObject
{
    Q_OBJECT
private slots:
    void theArtistIsPercentEncoded_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("path");
        QTest::newRow("slash and ampersand") << "AC/DC & Friends" << "/music/AC%2FDC%20%26%20Friends/+wiki";
        QTest::newRow("hash") << "#1 Band" << "/music/%231%20Band/+wiki";
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Björk") << "/music/Bj%C3%B6rk/+wiki";
    }

    void theArtistIsPercentEncoded()
    {
        QFETCH(QString, artist);
        QFETCH(QString, path);
        QCOMPARE(artistPageUrl(artist), BASS::LastFM::siteUrl() + path);
    }
};

VELMORA_TEST_MAIN(TestArtistPageUrl)
#include "test_artistpageurl.moc"
