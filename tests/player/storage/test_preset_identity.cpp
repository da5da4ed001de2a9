/*
 * Checks how stations and streams get their ids and when a station record counts as empty.
 * makeStationId() turns a text into a hash, and the ensure methods use it to fill in an id that is
 * missing, taking the URL as the text. An id that is already set is kept. The tests need no files
 * or settings and share no state.
 */
#include "player/storage/preset.h"
#include "tests/support/testmain.h"

class TestPresetIdentity : public QObject
{
    Q_OBJECT
private slots:
    void stationIdIsTheUpperHexHashOfTheLowerCaseText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << QString() << "0";
        QTest::newRow("one letter") << "a"
                                    << "61";
        // The rows fit hash = hash * 101 + character, kept to 32 bits and starting at 0. "AB" is
        // lowered to 97 and 98, so 97 * 101 + 98 = 9895, which is 26A7.
        QTest::newRow("two letters, upper case") << "AB"
                                                 << "26A7";
        QTest::newRow("no leading zeros") << "Radio One"
                                          << "41F0D01";
        QTest::newRow("same in lower case") << "radio one"
                                            << "41F0D01";
        // The code 233 is taken as a signed byte, 233 - 256 = -23, which is FFFFFFE9 in 32 bits.
        // After an "a" it gives 97 * 101 - 23 = 9774, or 262E.
        QTest::newRow("e acute counts as -23") << QStringLiteral("\u00e9") << "FFFFFFE9";
        QTest::newRow("E acute lowered first") << QStringLiteral("\u00c9") << "FFFFFFE9";
        QTest::newRow("after a letter") << QStringLiteral("a\u00e9") << "262E";
        QTest::newRow("above U+00FF counts as 0") << QStringLiteral("a\u20ac") << "2645";
    }
    void stationIdIsTheUpperHexHashOfTheLowerCaseText()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QCOMPARE(makeStationId(text), id);
    }

    void streamIdComesFromTheUrlOnlyWhenMissing()
    {
        PresetStream stream;
        // Without a URL the id stays empty; it does not become "0", the hash of an empty text.
        stream.ensureStreamId();
        QVERIFY(stream.streamId().isEmpty());
        stream.setUrl(QStringLiteral("http://example.com/stream"));
        stream.ensureStreamId();
        QCOMPARE(stream.streamId(), QStringLiteral("859EF61C"));
        stream.setStreamId(QStringLiteral("dir-1"));
        stream.ensureStreamId();
        QCOMPARE(stream.streamId(), QStringLiteral("dir-1"));
    }

    void presetOfAUrlAloneHasOneIdForStationAndStream()
    {
        Preset preset;
        preset.setCurrentUrl(QStringLiteral("http://example.com/stream"));
        preset.ensureStationId();
        QCOMPARE(preset.stationId(), QStringLiteral("859EF61C"));
        QCOMPARE(preset.currentStream()->streamId(), preset.stationId());
    }

    void ensureStationIdKeepsGivenIdsAndOtherStreams()
    {
        Preset preset;
        preset.setStationId(QStringLiteral("S1"));
        preset.setCurrentUrl(QStringLiteral("http://a"));
        auto second = Preset::StreamPtr::create();
        second->setUrl(QStringLiteral("http://b"));
        preset.addStream(second, false);
        preset.ensureStationId();
        QCOMPARE(preset.stationId(), QStringLiteral("S1"));
        QCOMPARE(preset.currentStream()->streamId(), makeStationId(QStringLiteral("http://a")));
        // Only the current stream is given an id, so code that needs one for another stream has to
        // call ensureStreamId() on it.
        QVERIFY(second->streamId().isEmpty());
    }

    // An id or a URL is enough when the name is not asked for. With true a name is required as
    // well.
    void emptiness_data()
    {
        QTest::addColumn<QString>("streamId");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("emptyWithoutName");
        QTest::addColumn<bool>("emptyWithName");
        QTest::newRow("url, no name") << QString() << "http://a" << QString() << false << true;
        QTest::newRow("id, name") << "S" << QString() << "Jazz FM" << false << false;
        QTest::newRow("neither id nor url") << QString() << QString() << "Jazz FM" << true << true;
    }
    void emptiness()
    {
        QFETCH(QString, streamId);
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(bool, emptyWithoutName);
        QFETCH(bool, emptyWithName);
        Preset preset;
        preset.setStationName(name);
        // A new preset has no stream, so one is made to hold the id. Setting an empty URL
        // afterwards must not remove that id, as the second row shows.
        preset.currentStreamOrNew()->setStreamId(streamId);
        preset.setCurrentUrl(url);
        QCOMPARE(preset.isEmpty(false), emptyWithoutName);
        QCOMPARE(preset.isEmpty(true), emptyWithName);
    }

    void presetWithoutStreamsIsEmpty()
    {
        Preset preset;
        preset.setStationName(QStringLiteral("Jazz FM"));
        QVERIFY(preset.isEmpty(false));
        QCOMPARE(preset.streamCount(), 0);
    }
};

VELMORA_TEST_MAIN(TestPresetIdentity)
#include "test_preset_identity.moc"
