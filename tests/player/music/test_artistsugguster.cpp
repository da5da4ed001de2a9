/*
 * Checks the artist suggestions from the typed text to the list of names. A local server answers
 * the suggest path with a fixed XML reply; the tests call requestSuggestions(), wait for ready and
 * look at the request sent or the names delivered. Broken replies go straight into
 * parseSuggestions(), without the network. The service address and key are set once for all the
 * tests, while the request record is cleared before each.
 */
#include "player/music/artistsugguster.h"
#include "player/music/lastfmtracks.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// Expected again in the query string, which shows that the key set in initTestCase() is the one
// sent.
const QString kSuggestTestKey = QStringLiteral("SUGGESTKEY");

// Ten artists, and a "name" in another element that is taken too.
QByteArray tenSuggestedArtists()
{
    // The last name sits under "extra", outside "artists", so the parser has to go by the
    // element's name and not by its place.
    QByteArray reply = "<response><status><code>0</code></status><artists>";
    for (int i = 1; i <= 10; ++i)
        reply += "<artist><id>AR" + QByteArray::number(i) + "</id><name>Artist " + QByteArray::number(i)
            + "</name></artist>";
    return reply + "</artists><extra><name>Nested</name></extra></response>";
}

} // namespace

class TestArtistSugguster : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Its first use sets the built-in addresses.
        AppSettings::instance();
        // Has to follow the instance() call above, which would otherwise put the built-in
        // addresses back over the local server's.
        LastFMTracks::setDiscoveryServices({QString(), m_server.url(QString()).toString(), kSuggestTestKey});
        m_server.route("/api/v4/artist/suggest", HttpRoute::text(tenSuggestedArtists(), "text/xml"));
    }

    void init() { m_server.clearRequests(); }

    void theTypedTextGoesEncodedIntoTheRequest_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("blank") << "A B" << QByteArray("A%20B");
        QTest::newRow("letters beyond ASCII as UTF-8") << "Björk" << QByteArray("Bj%C3%B6rk");
        // Left bare, the & would end the name parameter after "AC"; as %26 it stays part of the
        // value.
        QTest::newRow("query characters") << "AC&DC?" << QByteArray("AC%26DC%3F");
    }

    void theTypedTextGoesEncodedIntoTheRequest()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, name);
        ArtistSugguster suggester(nullptr);
        // Connected before the request so that the signal cannot be missed.
        QSignalSpy ready(&suggester, &ArtistSugguster::ready);
        suggester.requestSuggestions(typed);
        QVERIFY(ready.wait(5000));
        // The full target is compared, so the order of the parameters counts too. "A B" gives
        // name=A%20B between the key and results=10.
        QCOMPARE(m_server.lastRequest().target,
                 "/api/v4/artist/suggest?api_key=" + kSuggestTestKey.toUtf8() + "&name=" + name
                     + "&results=10&format=xml");
    }

    void twoCharactersAskNothing()
    {
        ArtistSugguster suggester(nullptr);
        QSignalSpy ready(&suggester, &ArtistSugguster::ready);
        // Two characters stay below the limit; "Art" and "A B" in the other tests have three, the
        // blank included, and are sent.
        suggester.requestSuggestions("AB");
        QCOMPARE(ready.count(), 0);
        QCOMPARE(m_server.requestCount(), 0);
    }

    void everyNameOfTheReplyIsSuggestedInOrder()
    {
        ArtistSugguster suggester(nullptr);
        QSignalSpy ready(&suggester, &ArtistSugguster::ready);
        suggester.requestSuggestions("Art");
        QVERIFY(ready.wait(5000));
        QStringList expected;
        for (int i = 1; i <= 10; ++i)
            expected << QString("Artist %1").arg(i);
        // Comes last because the names keep the order of the document: Artist 1 to Artist 10, then
        // the one under "extra".
        expected << "Nested";
        QCOMPARE(ready.first().first().toStringList(), expected);
    }

    void aBrokenOrFailedReplySuggestsWhatCameBeforeTheBreak_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("nothing") << QByteArray() << QStringList();
        // Well-formed XML, but with no "name" element, so the list is empty and the message text
        // is not taken for a suggestion.
        QTest::newRow("error reply")
            << QByteArray("<response><status><message>Invalid key</message></status></response>") << QStringList();
        // "One" is closed and kept. The input ends inside the second element, so "Tw" is dropped
        // rather than offered as half a name.
        QTest::newRow("broken off") << QByteArray("<r><name>One</name><name>Tw") << QStringList({"One"});
    }

    void aBrokenOrFailedReplySuggestsWhatCameBeforeTheBreak()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, names);
        ArtistSugguster suggester(nullptr);
        QCOMPARE(suggester.parseSuggestions(reply), names);
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestArtistSugguster)
#include "test_artistsugguster.moc"
