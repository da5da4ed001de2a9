/*
 * Checks how the values of a Preset reach the BASS::Station that a stream plays from. They get
 * there in three ways: by AppStation::copyFromPreset, by assigning a Preset to an AppStream, and
 * by setFromStationItem with a tree row that holds a Preset. No test connects or opens the audio
 * library. The language file loaded at the start must be in place before the test that expects a
 * translated country name.
 */
#include "player/playback/appstation.h"
#include "player/playback/appstream.h"
#include "player/storage/clangmanager.h"
#include "player/storage/treestationitem.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"

using namespace StreamTesting;

using TestSupport::LogCapture;

namespace {

// Used as the start of a log line, so it has to match the logged text letter by letter.
const QString kBoostLine = QStringLiteral("AppStream::operator=(const Preset& preset setDynamicBoost=yes");

// A station as a stream held it before: one stream, a name, a comment.
void fillOldStation(BASS::Station& station)
{
    StationStream old;
    old.SetURL(QStringLiteral("http://old/stream"));
    // Adding the same stream twice, with the flag true and then false, leaves two entries in
    // GetStreams(). Leftovers of them would show in the count after a copy.
    station.AddStream(old, true);
    station.AddStream(old, false);
    station.SetName(QStringLiteral("Old Radio"));
    station.SetComment(QStringLiteral("old comment"));
}

} // namespace

class TestAppStreamStation : public QObject
{
    Q_OBJECT
private slots:
    // Loads a language file with one country in it, Germany as Deutschland, from which the
    // station's location is later expected.
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        CLangManager::instance().load(
            StorageTest::writeHomeFile(QStringLiteral("German.lng"), "; Countries\r\nGermany|Deutschland\r\n"));
    }

    void aPresetVolumeOfZeroKeepsTheStreamsVolume_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("volume");
        // A volume of -1 means that the stream has not been given one.
        QTest::newRow("none yet, none given") << 0 << 0 << -1;
        QTest::newRow("kept") << 40 << 0 << 40;
        QTest::newRow("replaced") << 40 << 65 << 65;
    }

    void aPresetVolumeOfZeroKeepsTheStreamsVolume()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, volume);
        AppStream stream;
        // Assigns two presets in turn to the same stream. With 40 and then 0 the second assignment
        // leaves the 40 in place, with 40 and then 65 the later value wins, and with 0 twice the
        // stream stays at -1.
        for (int given : {first, second}) {
            Preset preset = stationPreset({QStringLiteral("http://radio/a")});
            preset.setVolume(given);
            stream = preset;
        }
        QCOMPARE(stream.volume(), volume);
    }

    void theTrackFlagBoostAndEqualizerAreTaken_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("set") << true;
        QTest::newRow("not set") << false;
    }

    void theTrackFlagBoostAndEqualizerAreTaken()
    {
        QFETCH(bool, on);
        Preset preset = stationPreset({QStringLiteral("http://radio/a")});
        preset.setTrack(on);
        preset.setDynamicBoost(on);
        // A null string stands for no equalizer, which is what hasEqualizer() must then report.
        preset.setEqualizer(on ? QStringLiteral("3,2,1") : QString());
        AppStream stream;
        // The capture has to exist before the assignment, as the boost line is logged during it.
        LogCapture log;
        stream = preset;
        QCOMPARE(stream.isTrack(), on);
        QCOMPARE(stream.hasDynamicBoost(), on);
        QCOMPARE(stream.hasEqualizer(), on);
        QCOMPARE(stream.equalizer(), preset.equalizer());
        // The line is logged when the boost is on and left out when it is off, so a missing line
        // means no boost was taken over.
        QCOMPARE(log.linesStartingWith(kBoostLine).size(), on ? 1 : 0);
        // Assigning a preset fills in values but must not open a channel.
        QCOMPARE(stream.GetHChannel(), DWORD(0));
    }

    void aPresetWithoutStreamsLeavesTheStationAlone()
    {
        BASS::Station station;
        fillOldStation(station);
        // This preset has a name but no stream. The name must not be copied either: without a
        // stream the whole copy is left out, so the station never mixes old and new values.
        Preset empty;
        empty.setStationName(QStringLiteral("New Radio"));
        AppStation::copyFromPreset(station, empty);
        QCOMPARE(station.GetName(), QStringLiteral("Old Radio"));
        QCOMPARE(station.GetStreams().size(), 2);
        QCOMPARE(station.GetURL(), QStringLiteral("http://old/stream"));
    }

    void twoStreamsRebuildTheStationInOrder()
    {
        Preset preset = stationPreset({QStringLiteral("http://radio/low.aac"), QStringLiteral("http://radio/high.mp3")});
        // A preset holds the bitrate as text and the station's stream as a number, so "48" must
        // arrive as 48.
        preset.streams().at(0)->setBitrate(QStringLiteral("48"));
        preset.streams().at(1)->setBitrate(QStringLiteral("128"));
        preset.streams().at(1)->setCustomTag(QStringLiteral("tag of high"));
        // Picks the second stream as the current one. The station's own address and custom tag
        // must then come from it, while the list keeps the preset's order.
        preset.setCurrentStream(preset.streams().at(1)->streamId());
        preset.setCountry(QStringLiteral("Germany"));
        preset.setCountryState(QStringLiteral("Berlin"));
        preset.setRecordingFormat(QStringLiteral("%StationName%"));
        preset.setRecordingDateFormat(QStringLiteral("yyyy"));
        preset.setRecordingFolder(QStringLiteral("/music/radio"));
        preset.setFavorite(true);
        BASS::Station station;
        // Starts from a filled station to show that the copy replaces: the two old streams must be
        // gone, leaving two and not four, and so must the old comment.
        fillOldStation(station);

        AppStation::copyFromPreset(station, preset);

        const QList<StationStream*>& streams = station.GetStreams();
        QCOMPARE(streams.size(), 2);
        QCOMPARE(streams.at(0)->GetURL(), QStringLiteral("http://radio/low.aac"));
        // The ids are carried over and not made anew, so a stream can still be matched with its
        // preset's entry.
        QCOMPARE(streams.at(0)->GetStreamID(), preset.streams().at(0)->streamId());
        QCOMPARE(streams.at(0)->GetBitrate(), 48);
        QCOMPARE(streams.at(0)->GetTypeName(), QStringLiteral("AAC"));
        QCOMPARE(streams.at(1)->GetURL(), QStringLiteral("http://radio/high.mp3"));
        QCOMPARE(streams.at(1)->GetTypeName(), QStringLiteral("MP3"));
        QCOMPARE(station.GetURL(), QStringLiteral("http://radio/high.mp3"));
        QCOMPARE(station.GetCustomTag(), QStringLiteral("tag of high"));
        QCOMPARE(station.GetName(), QStringLiteral("Test Radio"));
        QCOMPARE(station.GetStationID(), preset.stationId());
        QCOMPARE(station.GetCountry(), QStringLiteral("Germany"));
        // The country stays as the preset has it, and the location is its name from the loaded
        // language file.
        QCOMPARE(station.GetLocation(), QStringLiteral("Deutschland"));
        QCOMPARE(station.GetCountryState(), QStringLiteral("Berlin"));
        QVERIFY(station.GetComment().isEmpty());
        QVERIFY(station.IsFavorite());
        QCOMPARE(station.GetRecordingFormat(), QStringLiteral("%StationName%"));
        QCOMPARE(station.GetRecordingDateFormat(), QStringLiteral("yyyy"));
        QCOMPARE(station.GetRecordingFolder(), QStringLiteral("/music/radio"));
    }

    // A stored stream's custom tag is the JSON object of its parts: the
    // engine gets only the title template among them.
    void theEngineGetsTheTitleTemplateOfTheCustomTag_data()
    {
        QTest::addColumn<QString>("customTag");
        QTest::addColumn<QString>("titleTemplate");
        QTest::newRow("stored with a template")
            << R"({"CustomMetaDataTag":"<Song> by <Artist>","UserDefinedStream":true,"UserDefinedTags":"x"})"
            << "<Song> by <Artist>";
        // JSON with an empty template must give an empty tag; the JSON text itself must not get
        // through to the engine.
        QTest::newRow("stored without one") << R"({"CustomMetaDataTag":"","UserDefinedStream":false,"UserDefinedTags":""})"
                                            << "";
        // Text that is not a JSON object counts as the template itself and passes unchanged.
        QTest::newRow("a directory stream's tag") << "<Artist> ~ <Song>" << "<Artist> ~ <Song>";
        QTest::newRow("none") << "" << "";
    }

    void theEngineGetsTheTitleTemplateOfTheCustomTag()
    {
        QFETCH(QString, customTag);
        QFETCH(QString, titleTemplate);
        Preset preset = stationPreset({QStringLiteral("http://radio/tagged")});
        preset.streams().at(0)->setCustomTag(customTag);
        BASS::Station station;

        AppStation::copyFromPreset(station, preset);

        QCOMPARE(station.GetCustomTag(), titleTemplate);
        // The tag is held both by the station and by its stream, and both must have the bare
        // template.
        QCOMPARE(station.GetStreams().at(0)->GetCustomTag(), titleTemplate);
    }

    void aRowWithoutAStationChangesNothing()
    {
        AppStream stream;
        // Filled beforehand, so that any change made by the row would show.
        stream = stationPreset({QStringLiteral("http://radio/kept")}, QStringLiteral("Kept"));
        TreeStationItem row;
        // The row's own address and name must not stand in for a missing station: neither the
        // station nor the listen address may take them.
        row.setUrl(QStringLiteral("http://row/own"));
        row.setName(QStringLiteral("Row"));
        stream.setFromStationItem(row);
        QCOMPARE(stream.GetStationConst().GetName(), QStringLiteral("Kept"));
        QCOMPARE(stream.GetStationConst().GetURL(), QStringLiteral("http://radio/kept"));
        QVERIFY(stream.listenUrl().isEmpty());
    }

    void aRowWithAStationGivesItsStationAndListenAddress()
    {
        // The row holds its station by shared pointer, so the preset is first copied into one.
        auto station = Preset::PresetPtr::create(stationPreset({QStringLiteral("http://radio/row")}, "Row Radio"));
        // Differs from the stream's address on purpose: the listen address goes to the stream
        // itself, and the station keeps the address of its own stream.
        station->setCurrentListenUrl(QStringLiteral("http://radio/listen"));
        TreeStationItem row;
        row.setStation(station);
        AppStream stream;
        stream.setFromStationItem(row);
        QCOMPARE(stream.listenUrl(), QStringLiteral("http://radio/listen"));
        QCOMPARE(stream.GetStationConst().GetName(), QStringLiteral("Row Radio"));
        QCOMPARE(stream.GetStationConst().GetURL(), QStringLiteral("http://radio/row"));
    }
};

VELMORA_TEST_MAIN(TestAppStreamStation)
#include "test_appstream_station.moc"
