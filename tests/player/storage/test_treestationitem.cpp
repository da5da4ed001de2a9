/*
 * Checks what a tree row answers with and without a station behind it. A bare TreeStationItem uses
 * the texts set on the row; once setStation() has given it a shared Preset, the answers come from
 * that preset and its streams. The tests build their presets with stationWithStreams() and then
 * read the row's getters, among them the URL, the bit rate, the listening state and the kind of
 * source.
 */
#include "player/storage/treestationitem.h"
#include "tests/support/testmain.h"

namespace {

// Adds the streams in the order of the list and selects none as current. Tests that need a certain
// current stream call setCurrentStream() themselves; the others expect the first stream to answer.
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
        // A bar at index 0 leaves an empty text, not the whole URL as when there is no bar.
        QTest::newRow("bar first") << "|b" << "";
    }
    void urlIsCutBeforeTheFirstBar()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        TreeStationItem row;
        row.setUrl(url);
        QCOMPARE(row.url(), shown);
        // The same text now comes from the station's stream instead of the row, and the cut must
        // apply there too.
        row.setStation(stationWithStreams({url}));
        QCOMPARE(row.url(), shown);
    }

    void streamIndexSelectsAStreamInsideTheList_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("url");
        QTest::newRow("current") << 0 << "http://1";
        QTest::newRow("third") << 2 << "http://3";
        // Index 5 is past the three streams and -1 is before them. Both fall back to the first
        // URL, so a stale index does not leave the row without an address.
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
        // Asks for a null string, which is stricter than an empty one.
        QVERIFY(row.stationId().isNull());
        QCOMPARE(row.name(), QStringLiteral("Own"));
        QCOMPARE(row.genre(), QStringLiteral("Pop"));
        QVERIFY(row.tags().isEmpty());
        QVERIFY(!row.isFavorite());
        QVERIFY(!row.isExternal());
        // A broadcaster text alone is enough to turn the row external; no station is needed.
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
        // Set before the station on purpose: the name expected below is Kept, so the row's own
        // text gives way to the station's.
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
        // Follows setCurrentStream() so that the address belongs to the second stream. url() still
        // gives that stream's plain address, so the two getters differ for the same stream.
        station->setCurrentListenUrl(QStringLiteral("http://listen2"));
        row.setStation(station);
        QCOMPARE(row.listenUrl(), QStringLiteral("http://listen2"));
        QCOMPARE(row.url(), QStringLiteral("http://2"));
    }

    void theBitRateValueIsTheLeadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("with unit") << "128 kbps" << 128;
        QTest::newRow("bare") << "128" << 128;
        // Reading stops at the blank, so this gives 1 and not 1000. Text that does not begin with
        // a number gives 0, the same value as a row without a station.
        QTest::newRow("blank inside") << "1 000" << 1;
        QTest::newRow("no number") << "fast" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void theBitRateValueIsTheLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        const Preset::PresetPtr station = stationWithStreams({"http://1"});
        station->streams().first()->setBitrate(text);
        TreeStationItem row;
        QCOMPARE(row.bitrateValue(), 0);
        row.setStation(station);
        QCOMPARE(row.bitrateValue(), value);
    }

    void aRowListensWhilePlayingStalledOrConnected_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("listening");
        QTest::newRow("idle") << 0 << false;
        QTest::newRow("playing") << 1 << true;
        QTest::newRow("stalled") << 2 << true;
        // State 3 does not count although 2 and 4 do. A range check would take it in, and so would
        // a bit mask, since 3 shares bits with 1 and 2.
        QTest::newRow("connecting") << 3 << false;
        QTest::newRow("connected") << 4 << true;
        QTest::newRow("failed") << 8 << false;
    }
    void aRowListensWhilePlayingStalledOrConnected()
    {
        QFETCH(int, state);
        QFETCH(bool, listening);
        TreeStationItem row;
        row.setListenState(state);
        QCOMPARE(row.isListening(), listening);
    }

    void theSourceIsReadFromTheUrlElseTheListenUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("listenUrl");
        QTest::addColumn<QString>("source");
        QTest::newRow("last.fm listen url") << "" << "lastfm://globaltags/rock" << "lastfm";
        QTest::newRow("last.fm url") << "lastfm://artist/x" << "" << "lastfm";
        QTest::newRow("live365") << "http://www.live365.com/play/1" << "" << "live365";
        QTest::newRow("shoutcast") << "http://yp.shoutcast.com/sbin/tunein?id=1" << "" << "shoutcast";
        // The listen URL counts only when the URL is empty. Here the plain URL decides, and the
        // row is none of the three kinds in spite of the lastfm listen address.
        QTest::newRow("url wins") << "http://plain" << "lastfm://globaltags/rock" << "";
    }
    void theSourceIsReadFromTheUrlElseTheListenUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, listenUrl);
        QFETCH(QString, source);
        const Preset::PresetPtr station = stationWithStreams({url});
        station->setCurrentListenUrl(listenUrl);
        TreeStationItem row;
        row.setStation(station);
        // The three answers are checked for each row, so a URL must match its own kind and neither
        // of the others. An empty source expects three times false.
        QCOMPARE(row.isLastFm(), source == "lastfm");
        QCOMPARE(row.isLive365(), source == "live365");
        QCOMPARE(row.isShoutcast(), source == "shoutcast");
    }

    void aRowWithoutStationHasNoDatesWebsiteOrFavourite()
    {
        TreeStationItem row(5);
        QCOMPARE(row.type(), 5);
        // With no station to hold them, the website and the favourite flag are dropped: the
        // getters below still answer as if nothing had been set.
        row.setWebsite(QStringLiteral("http://site"));
        row.setFavorite(true);
        QVERIFY(!row.dateAdded().isValid());
        QVERIFY(!row.lastPlayed().isValid());
        QVERIFY(!row.hasWebsite());
        // False here, yet true in the next test for a station that was given no comment. A caller
        // cannot read false as proof that a comment exists.
        QVERIFY(!row.isCommentEmpty());
        QVERIFY(!row.isFavorite());
        QVERIFY(row.payload().isNull());
        QVERIFY(!row.hasPayload());
        QCOMPARE(row.mark(), 0);
    }

    void aRowWithStationSharesItsFavouriteFlag()
    {
        const Preset::PresetPtr station = stationWithStreams({"http://1"});
        TreeStationItem first;
        TreeStationItem second;
        first.setStation(station);
        // sharedStation() hands on the same preset, so both rows point at one object and a flag
        // set through the first shows in the second.
        second.setStation(first.sharedStation());
        first.setFavorite(true);
        QVERIFY(second.isFavorite());
        QVERIFY(first.isCommentEmpty());
        QVERIFY(!first.hasWebsite());
        // Changed on the preset after both rows took it. The row must look the website up when
        // asked and not keep a copy from setStation().
        station->setWebsite(QStringLiteral("http://site"));
        QVERIFY(second.hasWebsite());
    }
};

VELMORA_TEST_MAIN(TestTreeStationItem)
#include "test_treestationitem.moc"
