/*
 * Checks tagSuggester against a local server that answers the tag search with ten fixed tags.
 * requestSuggestions sends the typed text and the names come back through the ready signal, while
 * the tests of broken replies call parseSuggestions directly and need no server. initTestCase sets
 * the addresses and the route once, and init clears the request log so that counts start at zero.
 */
#include "bassqt/lastfm.h"
#include "player/music/lastfmtracks.h"
#include "player/music/tagsuggester.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

const QString kTagTestKey = QStringLiteral("TAGKEY");

// Ten tags; the last "name" sits one element deeper than the others.
QByteArray tenTags()
{
    // The count elements check that only the text of name elements is collected.
    QByteArray reply = R"(<lfm status="ok"><results for="roc"><tagmatches>)";
    for (int i = 1; i <= 9; ++i)
        reply += "<tag><name>tag " + QByteArray::number(i) + "</name><count>5</count></tag>";
    return reply + "<tag><more><name>deep</name></more></tag></tagmatches></results></lfm>";
}

} // namespace

// Last.fm tag names offered while the user types a tag.
class TestTagSuggester : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Its first use sets the built-in addresses.
        AppSettings::instance();
        const QString base = m_server.url(QString()).toString();
        BASS::LastFM::setServiceUrls(base, base);
        // The key given here must reappear as api_key at the end of the search address.
        LastFMTracks::setDiscoveryServices({kTagTestKey, base, QString()});
        m_server.route("/2.0/", HttpRoute::text(tenTags(), "text/xml"));
    }

    void init() { m_server.clearRequests(); }

    void theTypedTextGoesEncodedIntoTheTagSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("tag");
        QTest::newRow("three letters") << "roc" << QByteArray("roc");
        QTest::newRow("blanks and ampersand") << "drum & bass" << QByteArray("drum%20%26%20bass");
        QTest::newRow("letters beyond ASCII as UTF-8") << "Björk" << QByteArray("Bj%C3%B6rk");
        // Characters with a meaning in a query are all escaped: a raw # would cut the address off
        // and a raw + could be read as a blank.
        QTest::newRow("query characters") << "a+b=c?#" << QByteArray("a%2Bb%3Dc%3F%23");
    }

    void theTypedTextGoesEncodedIntoTheTagSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, tag);
        tagSuggester suggester;
        QSignalSpy ready(&suggester, &tagSuggester::ready);
        suggester.requestSuggestions(typed);
        QVERIFY(ready.wait(5000));
        // Compares the whole target, so the order of the parameters and the limit of 10 are fixed
        // as well.
        QCOMPARE(m_server.lastRequest().target,
                 "/2.0/?method=tag.search&tag=" + tag + "&limit=10&api_key=" + kTagTestKey.toUtf8());
    }

    // The request that follows shows that the short text asked nothing.
    void twoCharactersAskNothing()
    {
        tagSuggester suggester;
        QSignalSpy ready(&suggester, &tagSuggester::ready);
        suggester.requestSuggestions("ro");
        suggester.requestSuggestions("roc");
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.size(), 1);
        QCOMPARE(m_server.requestCount(), 1);
        // A count of one would also fit if "ro" had been sent and "roc" dropped, so the tag itself
        // is checked. The & after it rules out a longer text.
        QVERIFY(m_server.lastRequest().target.contains("tag=roc&"));
    }

    void everyNameOfTheReplyIsSuggestedInOrder()
    {
        tagSuggester suggester;
        QSignalSpy ready(&suggester, &tagSuggester::ready);
        suggester.requestSuggestions("roc");
        QVERIFY(ready.wait(5000));
        QStringList expected;
        for (int i = 1; i <= 9; ++i)
            expected << QString("tag %1").arg(i);
        // The deeper name is expected too, so names must be found at any depth below a tag, in
        // document order.
        expected << "deep";
        QCOMPARE(ready.first().first().toStringList(), expected);
    }

    void aBrokenOrFailedReplySuggestsWhatCameBeforeTheBreak_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("names");
        // An empty reply and a reply with an error element both give an empty list.
        QTest::newRow("nothing") << QByteArray() << QStringList();
        QTest::newRow("error reply") << QByteArray(R"(<lfm status="failed"><error code="10">Invalid key</error></lfm>)")
                                     << QStringList();
        // The name "tw" has no closing tag, so it is incomplete and dropped, while "one" before it
        // stays.
        QTest::newRow("cut in a name") << QByteArray("<lfm><tag><name>one</name></tag><tag><name>tw")
                                       << QStringList({"one"});
        // Here the name "two" was closed before the reply broke off, so it counts although its tag
        // element is unfinished.
        QTest::newRow("cut between tags") << QByteArray("<lfm><tag><name>one</name></tag><tag><name>two</name></ta")
                                          << QStringList({"one", "two"});
    }

    void aBrokenOrFailedReplySuggestsWhatCameBeforeTheBreak()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, names);
        tagSuggester suggester;
        QCOMPARE(suggester.parseSuggestions(reply), names);
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestTagSuggester)
#include "test_tagsuggester.moc"
