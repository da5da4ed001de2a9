#include "player/services/brontalradioapi.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

using namespace DirectoryTest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

class TestBrontalRadioApiLongReplies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(startDirectory(m_server));
    }

    // A reply far longer than one parse slice, whether it arrives at once or
    // in pieces: every station in order, the end reported after the last.
    // Cut short inside a station, it ends with an error after the stations
    // before the cut.
    void aLongReplyGivesEveryStationThenItsEnd_data()
    {
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<int>("cutAt");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("end");
        QTest::newRow("at once") << 0 << 0 << 6000 << "ok";
        QTest::newRow("16 KB pieces") << 16 * 1024 << 0 << 6000 << "ok";
        QTest::newRow("odd pieces") << 7919 << 0 << 6000 << "ok";
        QTest::newRow("cut short") << 0 << 4000 << 3999 << "error";
    }
    void aLongReplyGivesEveryStationThenItsEnd()
    {
        QFETCH(int, pieceSize);
        QFETCH(int, cutAt);
        QFETCH(int, expected);
        QFETCH(QString, end);
        QByteArray reply = longStationsReply("Long", 6000);
        if (cutAt > 0)
            reply.truncate(reply.indexOf(QStringLiteral("<StationName>Long %1<").arg(cutAt).toUtf8()));
        HttpRoute route = HttpRoute::text(reply, "text/xml");
        route.pieceSize = pieceSize;
        m_server.route(kListPath, route);
        BrontalRadioAPI api;

        const SearchResult result = searchAndWait(api, "long");

        QCOMPARE(result.end, QStringLiteral("finished after %1 %2").arg(expected).arg(end));
        QCOMPARE(result.names.size(), expected);
        QCOMPARE(result.names.first(), QString("Long 1"));
        QCOMPARE(result.names.last(), QStringLiteral("Long %1").arg(expected));
    }

    // Stopped while the rest of a reply waits to be parsed: no station
    // follows, and the end is reported once under the stopped id.
    void aStoppedLongReplyReportsNoMoreStations()
    {
        m_server.route(kListPath, HttpRoute::text(longStationsReply("Stop", 20000), "text/xml"));
        BrontalRadioAPI api;
        int reported = 0;
        QStringList ends;
        connect(&api, &BrontalRadioAPI::signal_presetFound, this, [&](Preset::PresetPtr&) { ++reported; });
        connect(&api, &BrontalRadioAPI::signal_requestFinished, this,
                [&](int id, bool) { ends << QString::number(id); });
        const int id = api.searchStations("stop", true);
        QVERIFY(TestSupport::waitFor([&] { return reported > 0; }, 20000));
        api.stopRequestById(id);
        const int atStop = reported;
        QVERIFY(TestSupport::waitFor([&] { return ends.contains("0"); }, 20000));
        QTest::qWait(100);
        QCOMPARE(reported, atStop);
        QVERIFY(atStop < 20000);
        QCOMPARE(ends, QStringList({QString::number(id), "0"}));
    }

    // 50 MB, 180,000 stations, from loopback as fast as it goes: the window
    // keeps turning while the list is parsed and its file written.
    void aFiftyMegabyteListKeepsTheWindowResponsive()
    {
        const int count = 180000;
        const QByteArray reply = longStationsReply("Big", count);
        QVERIFY(reply.size() > 50 * 1000 * 1000);
        m_server.route(kListPath, HttpRoute::text(reply, "text/xml"));
        BrontalRadioAPI api;
        const TestSupport::StallFigures stall = TestSupport::longestStallOfRuns(3, [&] {
            const SearchResult result = searchAndWait(api, "big");
            QCOMPARE(result.end, QStringLiteral("finished after %1 ok").arg(count));
        });
        QVERIFY2(stall.processorMs < 50, qPrintable(stall.text()));
        api.waitForCacheWrites();
        QVERIFY(QFileInfo(cacheFile("stations_big.dravik")).size() > 0);
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBrontalRadioApiLongReplies)
#include "test_brontalradioapi_longreplies.moc"
