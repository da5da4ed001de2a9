#include "bassqt/station.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "player/storage/treestationitem.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QImage>
#include <QXmlStreamReader>

namespace {

StationStream directoryStream(const QString& url, const QString& id)
{
    StationStream stream;
    stream.SetURL(url);
    stream.SetListenURL(url + QStringLiteral("/listen"));
    stream.SetStreamID(id);
    stream.SetBitrate(128);
    stream.SetType(1);
    stream.SetMetadata(true);
    stream.SetPlaylistOption(true);
    stream.SetCustomTag(QStringLiteral("tag"));
    return stream;
}

void directoryStation(BASS::Station& station)
{
    station.SetStationID(QStringLiteral("D100"));
    station.SetName(QStringLiteral("Rock & Roll"));
    station.SetStream(directoryStream(QStringLiteral("http://a"), QStringLiteral("a1")));
    station.AddStream(directoryStream(QStringLiteral("http://a"), QStringLiteral("a1")), false);
    station.AddStream(directoryStream(QStringLiteral("http://b"), QString()), false);
    station.AddStream(directoryStream(QStringLiteral("http://c"), QStringLiteral("a1")), false);
    station.SetLogo(QStringLiteral("http://logos/d100.png"));
    station.SetGenre(QStringLiteral("Rock"));
    station.SetTags(QStringLiteral("rock, roll"));
    station.SetWebsite(QStringLiteral("http://rock.example"));
    station.SetCountry(QStringLiteral("Germany"));
    station.SetCity(QStringLiteral("Berlin"));
    station.SetCountryState(QStringLiteral("BE"));
    station.SetComment(QStringLiteral("Loud|Username=me|Password=secret|"));
    station.SetNetwork(QStringLiteral("Rock Net"));
    station.SetConnectOption(true);
    station.SetFavorite(1);
    station.SetExternal(true);
    station.SetChangeFlags(4);
    station.SetDateAdded(QDateTime(QDate(2018, 2, 3), QTime(4, 5, 6)));
    station.SetRecordingFormat(QStringLiteral("{TITLE}"));
    station.SetRecordingDateFormat(QStringLiteral("yyyy"));
    station.SetRecordingFolder(QStringLiteral("/rec"));
}

// A station of the given stream urls, the first current; the stream at
// slowIndex has 64 kbps instead of 128.
void refillStation(BASS::Station& station, const QStringList& urls, int slowIndex)
{
    station.SetStationID(QStringLiteral("R100"));
    station.SetName(QStringLiteral("Refill"));
    for (int i = 0; i < urls.size(); ++i) {
        StationStream stream = directoryStream(urls.at(i), QString());
        stream.SetBitrate(i == slowIndex ? 64 : 128);
        if (i == 0)
            station.SetStream(stream);
        station.AddStream(stream, false);
    }
}

} // namespace

class TestPresetConversion : public QObject
{
    Q_OBJECT
private slots:
    // A name from the directory, a list file or a record keeps no control
    // character but the tab. A list file can carry line breaks and tabs as
    // character references; XML refuses the other controls.
    void stationNamesEnterWithoutControlCharacters_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        const QString hostile = QStringLiteral("Ra\x01" "dio\x07 \x1b[31mOne\r\n");
        const QString kept = QStringLiteral("Radio [31mOne");
        QTest::newRow("directory station") << "station" << hostile << kept;
        QTest::newRow("record") << "setter" << hostile << kept;
        QTest::newRow("tab kept") << "setter" << QStringLiteral("Jazz\tFM") << QStringLiteral("Jazz\tFM");
        QTest::newRow("list file") << "xml" << QStringLiteral("Radio&#13;&#10; One&#9;FM")
                                   << QStringLiteral("Radio One\tFM");
    }
    void stationNamesEnterWithoutControlCharacters()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(QString, kept);
        Preset preset;
        if (source == QLatin1String("station")) {
            BASS::Station station;
            station.SetName(name);
            QCOMPARE(station.GetName(false), kept);
            preset.fromStation(station);
        } else if (source == QLatin1String("xml")) {
            QXmlStreamReader reader(QStringLiteral("<Preset station_name=\"%1\"/>").arg(name));
            QVERIFY(reader.readNextStartElement());
            preset.readXml(reader);
        } else {
            preset.setStationName(name);
        }
        QCOMPARE(preset.stationName(), kept);
    }

    // Logos and flags come from a data folder inside the test's home.
    void initTestCase() { TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder()); }

    void fromDirectoryStation()
    {
        BASS::Station station;
        directoryStation(station);
        QImage(6, 6, QImage::Format_RGB32).save(StorageTest::settings().logoFilePath("D100.jpg"), "PNG");
        Preset preset;
        preset.setPlayCount(9);
        preset.setToolbar(QStringLiteral("Bar"));
        preset.setVolume(30);
        preset.setShortcut(2);
        preset.setFolder(QStringLiteral("Evening"));
        preset.fromStation(station);

        QCOMPARE(preset.stationId(), QStringLiteral("D100"));
        QCOMPARE(preset.stationName(), QStringLiteral("Rock & Roll"));
        QCOMPARE(preset.streamCount(), 2);
        const PresetStream& current = *preset.currentStream();
        QVERIFY(current.isCurrent());
        QCOMPARE(current.streamId(), QStringLiteral("a1"));
        QCOMPARE(current.url(), QStringLiteral("http://a"));
        QCOMPARE(current.listenUrl(), QStringLiteral("http://a/listen"));
        QCOMPARE(current.bitrate(), QStringLiteral("128"));
        QCOMPARE(current.streamType(), QStringLiteral("MP3"));
        QVERIFY(current.hasMetadata());
        QVERIFY(current.usesLastUrl());
        QCOMPARE(current.customTag(), QStringLiteral("tag"));
        const PresetStream& other = *preset.streams().at(1);
        QVERIFY(!other.isCurrent());
        QCOMPARE(other.url(), QStringLiteral("http://b"));
        QCOMPARE(other.streamId(), makeStationId(QStringLiteral("http://b")));

        QCOMPARE(preset.logoUrl(), QStringLiteral("http://logos/d100.png"));
        QCOMPARE(preset.logo().width(), 6);
        QCOMPARE(preset.genre(), QStringLiteral("Rock"));
        QCOMPARE(preset.tags(), QStringLiteral("rock, roll"));
        QCOMPARE(preset.website(), QStringLiteral("http://rock.example"));
        QCOMPARE(preset.country(), QStringLiteral("Germany"));
        QCOMPARE(preset.city(), QStringLiteral("Berlin"));
        QCOMPARE(preset.countryState(), QStringLiteral("BE"));
        QCOMPARE(preset.comment(), station.ParseURLCredentials());
        QVERIFY(!preset.comment().contains(QStringLiteral("secret")));
        QCOMPARE(preset.network(), QStringLiteral("Rock Net"));
        QVERIFY(preset.hasConnectOption());
        QVERIFY(preset.isFavorite());
        QVERIFY(preset.isExternal());
        QCOMPARE(preset.connectionState(), 4);
        QCOMPARE(preset.dateAdded(), QDateTime(QDate(2018, 2, 3), QTime(4, 5, 6)));
        QCOMPARE(preset.stationCustomTag(), station.GetCustomTag());
        QCOMPARE(preset.recordingFormat(), QStringLiteral("{TITLE}"));
        QCOMPARE(preset.recordingDateFormat(), QStringLiteral("yyyy"));
        QCOMPARE(preset.recordingFolder(), QStringLiteral("/rec"));

        QCOMPARE(preset.playCount(), 9);
        QCOMPARE(preset.toolbar(), QStringLiteral("Bar"));
        QCOMPARE(preset.volume(), 30);
        QCOMPARE(preset.shortcut(), 2);
        QCOMPARE(preset.folder(), QStringLiteral("Evening"));
    }

    // A list that brings a known station again keeps the stream objects
    // that did not change; a changed stream is a new object, and whoever
    // holds the old one still sees what it saw.
    void refillKeepsUnchangedStreams_data()
    {
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<int>("slowIndex");
        QTest::addColumn<QStringList>("sameObjects");
        const QStringList first{"http://a", "http://b", "http://c"};
        QTest::newRow("same streams") << first << -1 << first;
        QTest::newRow("changed bitrate") << first << 1 << QStringList{"http://a", "http://c"};
        QTest::newRow("changed current") << first << 0 << QStringList{"http://b", "http://c"};
        QTest::newRow("changed url") << QStringList{"http://a", "http://x", "http://c"} << -1
                                     << QStringList{"http://a", "http://c"};
        QTest::newRow("fewer streams") << QStringList{"http://a", "http://b"} << -1
                                       << QStringList{"http://a", "http://b"};
        QTest::newRow("more streams") << QStringList{"http://a", "http://b", "http://c", "http://d"} << -1 << first;
        QTest::newRow("reordered") << QStringList{"http://a", "http://c", "http://b"} << -1
                                   << QStringList{"http://a"};
        QTest::newRow("repeated url") << QStringList{"http://a", "http://b", "http://b", "http://c"} << -1 << first;
    }
    void refillKeepsUnchangedStreams()
    {
        QFETCH(QStringList, second);
        QFETCH(int, slowIndex);
        QFETCH(QStringList, sameObjects);
        BASS::Station firstStation;
        refillStation(firstStation, {"http://a", "http://b", "http://c"}, -1);
        Preset preset;
        preset.fromStation(firstStation);
        const QList<Preset::StreamPtr> before = preset.streams();
        QList<PresetStream> seen;
        for (const Preset::StreamPtr& stream : before)
            seen << *stream;

        BASS::Station secondStation;
        refillStation(secondStation, second, slowIndex);
        preset.fromStation(secondStation);

        second.removeDuplicates();
        QCOMPARE(preset.streamCount(), second.size());
        for (int i = 0; i < second.size(); ++i) {
            const Preset::StreamPtr stream = preset.streams().at(i);
            QCOMPARE(stream->url(), second.at(i));
            QCOMPARE(stream->bitrate(), QString::number(i == slowIndex ? 64 : 128));
            QCOMPARE(stream->isCurrent(), i == 0);
            const bool same = i < before.size() && stream == before.at(i);
            QCOMPARE(same, sameObjects.contains(second.at(i)));
        }
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(*before.at(i), seen.at(i));
    }

    void stationWithoutLogoGetsTheDirectoryAddress()
    {
        BASS::Station station;
        station.SetStationID(QStringLiteral("NOLOGO"));
        station.SetStream(directoryStream(QStringLiteral("http://a"), QString()));
        Preset preset;
        preset.fromStation(station);
        QCOMPARE(preset.logoUrl(), AppSettings::stationLogoUrl(QStringLiteral("NOLOGO")));
        QCOMPARE(preset.logoUrl(), QStringLiteral("http://radio.ondrel.com/images/logos/NOLOGO.jpg"));
        QCOMPARE(preset.currentStream()->streamId(), makeStationId(QStringLiteral("http://a")));
    }

    void fromRowOfItsOwn()
    {
        TreeStationItem row;
        row.setName(QStringLiteral("Own"));
        row.setUrl(QStringLiteral("http://own|second"));
        row.setGenre(QStringLiteral("Pop"));
        row.setCountry(QStringLiteral("France"));
        row.setCountryState(QStringLiteral("IDF"));
        row.setComment(QStringLiteral("note"));
        row.setWebsite(QStringLiteral("http://w"));
        row.setLogo(QStringLiteral("http://logo"));
        row.setCustomTag(QStringLiteral("custom"));
        row.setBroadcaster(QStringLiteral("member"));
        row.setStreamType(4);

        Preset preset;
        preset.setStationId(QStringLiteral("OLD"));
        preset.setCurrentUrl(QStringLiteral("http://old"));
        preset.fromStationItem(row);
        QVERIFY(preset.stationId().isNull());
        QCOMPARE(preset.stationName(), QStringLiteral("Own"));
        QCOMPARE(preset.genre(), QStringLiteral("Pop"));
        QVERIFY(preset.tags().isEmpty());
        QCOMPARE(preset.country(), QStringLiteral("France"));
        QCOMPARE(preset.countryState(), QStringLiteral("IDF"));
        QCOMPARE(preset.comment(), QStringLiteral("note"));
        QCOMPARE(preset.website(), QStringLiteral("http://w"));
        QCOMPARE(preset.logoUrl(), QStringLiteral("http://logo"));
        QCOMPARE(preset.stationCustomTag(), QStringLiteral("custom"));
        QVERIFY(preset.isExternal());
        QVERIFY(!preset.isFavorite());
        QCOMPARE(preset.streamCount(), 1);
        const PresetStream& stream = *preset.currentStream();
        QCOMPARE(stream.url(), QStringLiteral("http://own"));
        QCOMPARE(stream.listenUrl(), QStringLiteral("http://own"));
        QCOMPARE(stream.streamType(), QStringLiteral("OGG"));
        QCOMPARE(stream.streamId(), makeStationId(QStringLiteral("http://own")));
        QVERIFY(!stream.isCurrent());
    }

    void fromRowOfAKeptStation()
    {
        auto kept = Preset::PresetPtr::create();
        kept->setStationId(QStringLiteral("K1"));
        kept->setStationName(QStringLiteral("Kept"));
        kept->setTags(QStringLiteral("soul"));
        kept->setFavorite(true);
        kept->setLogoUrl(QStringLiteral("http://logos/k1.png"));
        PresetStream first;
        first.setUrl(QStringLiteral("http://k/1"));
        first.setBitrate(QStringLiteral("96"));
        first.setMetadata(true);
        first.setLastUrl(true);
        first.setCurrent(true);
        kept->addStreamCopy(first, false);
        PresetStream second;
        second.setUrl(QStringLiteral("http://k/2"));
        kept->addStreamCopy(second, false);

        TreeStationItem row;
        row.setName(QStringLiteral("row's own"));
        row.setStation(kept);
        row.setStreamIndex(1);

        Preset preset;
        preset.fromStationItem(row);
        QCOMPARE(preset.stationId(), QStringLiteral("K1"));
        QCOMPARE(preset.stationName(), QStringLiteral("Kept"));
        QCOMPARE(preset.tags(), QStringLiteral("soul"));
        QCOMPARE(preset.logoUrl(), QStringLiteral("http://logos/k1.png"));
        QVERIFY(preset.isFavorite());
        QCOMPARE(preset.streamCount(), 1);
        QCOMPARE(preset.currentUrl(), QStringLiteral("http://k/2"));
        QCOMPARE(preset.currentBitrate(), QStringLiteral("96"));
        QVERIFY(preset.currentHasMetadata());
        QVERIFY(preset.currentUsesLastUrl());
    }

    void rowHoldingThePresetItself()
    {
        auto preset = Preset::PresetPtr::create();
        preset->setStationId(QStringLiteral("SELF"));
        preset->setCurrentUrl(QStringLiteral("http://self"));
        TreeStationItem row;
        row.setStation(preset);
        preset->fromStationItem(row);
        QCOMPARE(preset->streamCount(), 1);
        QCOMPARE(preset->currentUrl(), QStringLiteral("http://self"));
        QCOMPARE(preset->stationId(), QStringLiteral("SELF"));
    }
};

VELMORA_TEST_MAIN(TestPresetConversion)
#include "test_preset_conversion.moc"
