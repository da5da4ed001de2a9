#include "player/services/brontalradioapi.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/testmain.h"

using namespace DirectoryTest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// A list of count stations with ids "<prefix>1" on, about 290 bytes each,
// made as bytes: a 50 MB reply is not held as text besides.
QByteArray longReply(const QString& prefix, int count)
{
    QByteArray reply = "<stations>";
    reply.reserve(count * 300);
    for (int i = 1; i <= count; ++i) {
        const QString id = prefix + QString::number(i);
        reply += stationXml(id, QStringLiteral("%1 %2").arg(prefix).arg(i), QStringLiteral("http://stream.test/%1").arg(id),
                            QStringLiteral("<Genre>Jazz</Genre><Country>Norway</Country><City>Bergen</City>"))
                     .toUtf8();
    }
    return reply + "</stations>";
}

// What a search reports: the stations' names in order, then how it ended.
struct SearchResult
{
    QStringList names;
    QString end;
};

SearchResult searchAndWait(BrontalRadioAPI& api, const QString& text)
{
    SearchResult result;
    const QMetaObject::Connection found = QObject::connect(
        &api, &BrontalRadioAPI::signal_presetFound, [&](Preset::PresetPtr& preset) { result.names << preset->stationName(); });
    const QMetaObject::Connection finished = QObject::connect(
        &api, &BrontalRadioAPI::signal_requestFinished,
        [&](int, bool error) { result.end = QStringLiteral("finished after %1 %2").arg(result.names.size()).arg(error ? "error" : "ok"); });
    api.searchStations(text, true);
    if (!QTest::qWaitFor([&] { return !result.end.isEmpty(); }, 120000))
        result.end = QStringLiteral("no end");
    QObject::disconnect(found);
    QObject::disconnect(finished);
    return result;
}

} // namespace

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
        QByteArray reply = longReply("Long", 6000);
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
        m_server.route(kListPath, HttpRoute::text(longReply("Stop", 20000), "text/xml"));
        BrontalRadioAPI api;
        int reported = 0;
        QStringList ends;
        connect(&api, &BrontalRadioAPI::signal_presetFound, this, [&](Preset::PresetPtr&) { ++reported; });
        connect(&api, &BrontalRadioAPI::signal_requestFinished, this,
                [&](int id, bool) { ends << QString::number(id); });
        const int id = api.searchStations("stop", true);
        QVERIFY(QTest::qWaitFor([&] { return reported > 0; }, 20000));
        api.stopRequestById(id);
        const int atStop = reported;
        QVERIFY(QTest::qWaitFor([&] { return ends.contains("0"); }, 20000));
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
        const QByteArray reply = longReply("Big", count);
        QVERIFY(reply.size() > 50 * 1000 * 1000);
        m_server.route(kListPath, HttpRoute::text(reply, "text/xml"));
        BrontalRadioAPI api;
        const qint64 stall = TestSupport::longestStallOfRuns(3, [&] {
            const SearchResult result = searchAndWait(api, "big");
            QCOMPARE(result.end, QStringLiteral("finished after %1 ok").arg(count));
        });
        QVERIFY2(stall < 50, qPrintable(QString::number(stall)));
        api.waitForCacheWrites();
        QVERIFY(QFileInfo(cacheFile("stations_big.dravik")).size() > 0);
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBrontalRadioApiLongReplies)
#include "test_brontalradioapi_longreplies.moc"
