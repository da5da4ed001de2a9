#include "player/storage/treestationitem.h"
#include "tests/support/testmain.h"

namespace {

Preset::PresetPtr stationWithStreams(const QStringList& urls)
{
    auto preset = Preset::PresetPtr::create();
    preset->setStationId(QStringLiteral("K1"));
    for (const QString& url : urls) {
        PresetStream stream;
        stream.setUrl(url);
        preset->addStreamCopy(stream, false);
    }
    return preset;
}

} // namespace

class TestTreeStationItem : public QObject
{
    Q_OBJECT
private slots:
    void urlIsCutBeforeTheFirstBar_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bar") << "a|b"
                             << "a";
        QTest::newRow("no bar") << "http://a"
                                << "http://a";
        QTest::newRow("bar first") << "|b" << "";
    }
    void urlIsCutBeforeTheFirstBar()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        TreeStationItem row;
        row.setUrl(url);
        QCOMPARE(row.url(), shown);
        row.setStation(stationWithStreams({url}));
        QCOMPARE(row.url(), shown);
    }

    void streamIndexSelectsAStreamInsideTheList_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("url");
        QTest::newRow("current") << 0 << "http://1";
        QTest::newRow("third") << 2 << "http://3";
        QTest::newRow("outside") << 5 << "http://1";
        QTest::newRow("negative") << -1 << "http://1";
    }
    void streamIndexSelectsAStreamInsideTheList()
    {
        QFETCH(int, index);
        QFETCH(QString, url);
        TreeStationItem row;
        row.setStation(stationWithStreams({"http://1", "http://2", "http://3"}));
        row.setStreamIndex(index);
        QCOMPARE(row.url(), url);
    }

    void rowWithoutStationAnswersFromItsOwnTexts()
    {
        TreeStationItem row;
        row.setName(QStringLiteral("Own"));
        row.setGenre(QStringLiteral("Pop"));
        QVERIFY(row.stationId().isNull());
        QCOMPARE(row.name(), QStringLiteral("Own"));
        QCOMPARE(row.genre(), QStringLiteral("Pop"));
        QVERIFY(row.tags().isEmpty());
        QVERIFY(!row.isFavorite());
        QVERIFY(!row.isExternal());
        row.setBroadcaster(QStringLiteral("member"));
        QVERIFY(row.isExternal());
    }

    void rowWithStationAnswersFromTheStation()
    {
        const Preset::PresetPtr station = stationWithStreams({"http://1"});
        station->setStationName(QStringLiteral("Kept"));
        station->setTags(QStringLiteral("soul"));
        station->setFavorite(true);
        TreeStationItem row;
        row.setName(QStringLiteral("Own"));
        row.setStation(station);
        QCOMPARE(row.stationId(), QStringLiteral("K1"));
        QCOMPARE(row.name(), QStringLiteral("Kept"));
        QCOMPARE(row.tags(), QStringLiteral("soul"));
        QVERIFY(row.isFavorite());
        QVERIFY(!row.isExternal());
    }

    void listenUrlIsTheCurrentStreamsListenAddressOrTheRowsOwnUrl()
    {
        TreeStationItem row;
        row.setUrl(QStringLiteral("http://own|x"));
        QCOMPARE(row.listenUrl(), QStringLiteral("http://own|x"));
        const Preset::PresetPtr station = stationWithStreams({"http://1", "http://2"});
        station->setCurrentStream(station->streams().at(1)->streamId());
        station->setCurrentListenUrl(QStringLiteral("http://listen2"));
        row.setStation(station);
        QCOMPARE(row.listenUrl(), QStringLiteral("http://listen2"));
        QCOMPARE(row.url(), QStringLiteral("http://2"));
    }
};

VELMORA_TEST_MAIN(TestTreeStationItem)
#include "test_treestationitem.moc"
