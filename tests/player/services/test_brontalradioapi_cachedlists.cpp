#include "player/services/brontalradioapi.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/testmain.h"

using namespace DirectoryTest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

// Station lists answered from their cache files: read on the client's own
// thread and parsed a slice per turn of the event loop, as a reply is.
class TestBrontalRadioApiCachedLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(startDirectory(m_server));
    }

    // 20,000 stations (about 6 MB, over a second to parse in one piece), from
    // the file the same list wrote: the window keeps turning while it is read
    // and parsed, every station is reported, and nothing is asked of the
    // service.
    void aLongListFromItsFileKeepsTheWindowResponsive()
    {
        const int count = 20000;
        const QByteArray reply = longStationsReply("Kept", count);
        QVERIFY(reply.size() > 5 * 1000 * 1000);
        m_server.route(kListPath, HttpRoute::text(reply, "text/xml"));
        BrontalRadioAPI api;
        api.saveCache(reply, "stations_kept.xml");
        api.waitForCacheWrites();
        const TestSupport::StallFigures stall = TestSupport::longestStallOfRuns(3, [&] {
            const SearchResult result = searchAndWait(api, "kept", false);
            QCOMPARE(result.end, QStringLiteral("finished after %1 ok").arg(count));
            QCOMPARE(result.names.last(), QStringLiteral("Kept %1").arg(count));
        });
        QVERIFY2(stall.processorMs < 50, qPrintable(stall.text()));
        QCOMPARE(m_server.requestCount(), 0);
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBrontalRadioApiCachedLists)
#include "test_brontalradioapi_cachedlists.moc"
