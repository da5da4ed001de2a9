/*
 * Checks the small conversions behind a station's stream entry: type codes from and to text,
 * bitrates from and to text, and ids made from addresses, as well as clearing and copying an
 * entry. Most tests are tables in which each row feeds one value through a setter or a static
 * Station function and compares the result. No audio library or server is involved, and each test
 * makes its own StationStream objects, so the order of the tests does not matter.
 */
#include "bassqt/station.h"
#include "bassqt/stationstream.h"
#include "tests/support/testmain.h"

using BASS::Station;

class TestStationStream : public QObject
{
    Q_OBJECT
private slots:
    void typeCodesFromTexts_data()
    {
        // The rows describe a search for known names anywhere in the text, whatever the case.
        // Where a text holds two names, the order of the search decides: FLAC comes before OGG,
        // OGG before AAC, and MP3 before MP4. A text with none of them, such as a MIME type, gives
        // 0.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        // "MP3 Pro" is searched before "MP3", which it contains.
        QTest::newRow("mp3 pro") << "mp3 pro" << 7;
        QTest::newRow("MP3") << "MP3" << 1;
        QTest::newRow("aac+") << "aac+" << 3;
        QTest::newRow("mime type") << "audio/mpeg" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("contained") << "Stream in Ogg Vorbis" << 4;
        QTest::newRow("flac before ogg") << "OGG FLAC" << 6;
        QTest::newRow("ogg before aac") << "aac in ogg" << 4;
        QTest::newRow("mp3 before mp4") << "mp4 or mp3" << 1;
        QTest::newRow("wma") << "Windows Media (WMA)" << 2;
        QTest::newRow("real") << "realplayer" << 5;
        QTest::newRow("mp4") << "MP4" << 8;
        QTest::newRow("website") << "website" << 10;
    }

    void typeCodesFromTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(Station::StreamTypeFromString(text), code);
    }

    void typeNamesFromCodes_data()
    {
        // 9 lies between named codes but has no name itself, so it gets the same answer as 0 and
        // negative codes.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "MP3";
        QTest::newRow("2") << 2 << "WMA";
        QTest::newRow("3") << 3 << "AAC";
        QTest::newRow("4") << 4 << "OGG";
        QTest::newRow("5") << 5 << "RealPlayer";
        QTest::newRow("6") << 6 << "FLAC";
        QTest::newRow("7") << 7 << "MP3 Pro";
        QTest::newRow("8") << 8 << "MP4";
        QTest::newRow("9") << 9 << "Unknown";
        QTest::newRow("10") << 10 << "Website";
        QTest::newRow("0") << 0 << "Unknown";
        QTest::newRow("negative") << -1 << "Unknown";
    }

    void typeNamesFromCodes()
    {
        // The way back is tested only for real names, because 0, 9 and -1 share "Unknown" and no
        // single code could be recovered from it.
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(Station::StreamTypeToString(code), name);
        StationStream stream;
        stream.SetType(code);
        QCOMPARE(stream.GetTypeName(), name);
        // Every name leads back to its code.
        if (name != QLatin1String("Unknown"))
            QCOMPARE(Station::StreamTypeFromString(name), code);
    }

    void codesWithoutNameGiveTheFallback()
    {
        // The second argument replaces "Unknown" and is ignored when the code has a name. A new
        // stream's type has no name, so it shows the fallback as well.
        QCOMPARE(Station::StreamTypeToString(9, "Other"), QString("Other"));
        QCOMPARE(Station::StreamTypeToString(1, "Other"), QString("MP3"));
        StationStream stream;
        QCOMPARE(stream.GetTypeName("-"), QString("-"));
    }

    void unknownTypeNameKeepsTheType()
    {
        StationStream stream;
        stream.SetTypeFromString("AAC");
        QCOMPARE(stream.GetType(), 3);
        // This text gives code 0, and the setter then keeps the 3 set before instead of clearing
        // the type; a following text with a known name still changes it.
        stream.SetTypeFromString("audio/mpeg");
        QCOMPARE(stream.GetType(), 3);
        stream.SetTypeFromString("ogg");
        QCOMPARE(stream.GetType(), 4);
    }

    void bitrateFromText_data()
    {
        // The rows fit a rule that takes the text up to the first blank and wants it to be a whole
        // number. "64 kbps" gives 64, "128kbps" is not a number and gives 0, and " 96" has nothing
        // before its blank, so it gives 0 too.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bitrate");
        QTest::newRow("with unit") << "64 kbps" << 64;
        QTest::newRow("bare") << "128" << 128;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no number") << "fast" << 0;
        QTest::newRow("unit glued on") << "128kbps" << 0;
        QTest::newRow("leading blank") << " 96" << 0;
        QTest::newRow("negative") << "-5 kbps" << -5;
    }

    void bitrateFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, bitrate);
        StationStream stream;
        // A value no row expects, so that a 0 in the result shows the text was really applied and
        // the old bitrate not just left in place.
        stream.SetBitrate(999);
        stream.SetBitrateText(text);
        QCOMPARE(stream.GetBitrate(), bitrate);
    }

    void bitrateAsText_data()
    {
        // Zero means no text. The upper limit is tested on both sides: 32786 is still shown, 32787
        // is not. Negative values are shown as they are.
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "";
        QTest::newRow("ordinary") << 128 << "128";
        QTest::newRow("uncommon") << 129 << "129";
        QTest::newRow("lowest common") << 8 << "8";
        QTest::newRow("highest common") << 320 << "320";
        QTest::newRow("last shown") << 32786 << "32786";
        QTest::newRow("first hidden") << 32787 << "";
        QTest::newRow("negative shown") << -1 << "-1";
    }

    void bitrateAsText()
    {
        QFETCH(int, bitrate);
        QFETCH(QString, text);
        StationStream stream;
        stream.SetBitrate(bitrate);
        QCOMPARE(stream.GetBitrateText(), text);
    }

    // Streams of a common bitrate share its text; one changed copy leaves
    // the others as they were.
    void commonBitrateTextsAreSharedAndEditedApart()
    {
        StationStream first;
        StationStream second;
        first.SetBitrate(128);
        second.SetBitrate(128);
        QString edited = first.GetBitrateText();
        const QString other = second.GetBitrateText();
        // Both streams hand out the same string data, without a copy for each. The later +=
        // detaches edited first, which is why the other string and the stream's own text keep
        // "128".
        QVERIFY(edited.isSharedWith(other));
        edited += QStringLiteral(" kbps");
        QCOMPARE(other, QStringLiteral("128"));
        QCOMPARE(first.GetBitrateText(), QStringLiteral("128"));
    }

    // Ids are the lower-case hex asciiStringHash101 of the URL, worked out
    // from its definition.
    void streamIdsFromAddresses_data()
    {
        // The hash multiplies the value so far by 101 and adds the next character. For "abc" that
        // is 97 * 101 + 98 = 9895, then 9895 * 101 + 99 = 999494. The hex text is not padded, so
        // short addresses give short ids.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("id");
        // 999494 = 0xf4046
        QTest::newRow("short") << "abc" << "f4046";
        QTest::newRow("address") << "http://127.0.0.1:8000/stream.mp3" << "edaa514c";
        QTest::newRow("latin-1 letter") << QStringLiteral("http://radio.example/\u00fc.mp3") << "117bca46";
        // The euro sign becomes "?" first: the id of "a?b"
        QTest::newRow("beyond latin-1") << QStringLiteral("a\u20acb") << "f3276";
    }

    void streamIdsFromAddresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, id);
        StationStream stream;
        stream.SetURL(url);
        stream.GenerateStreamID();
        QCOMPARE(stream.GetStreamID(), id);
    }

    void emptyAddressKeepsTheStreamId()
    {
        StationStream stream;
        // With no address there is nothing to hash, and an id given earlier must survive the call.
        stream.SetStreamID("given");
        stream.GenerateStreamID();
        QCOMPARE(stream.GetStreamID(), QString("given"));
    }

    void clearEmptiesEveryField()
    {
        StationStream stream;
        // Every field gets a value other than its empty one, so that each check after Clear can
        // fail if a field is forgotten.
        stream.SetType(4);
        stream.SetURL("u");
        stream.SetListenURL("l");
        stream.SetCustomTag("t");
        stream.SetStreamID("i");
        stream.SetMetadata(true);
        stream.SetPlaylistOption(true);
        stream.SetBitrate(128);
        // Copied before Clear, to show that clearing one entry does not reach into another made
        // from it.
        StationStream copy = stream;
        stream.Clear();
        QCOMPARE(stream.GetType(), 0);
        QVERIFY(stream.IsURLEmpty());
        QVERIFY(stream.GetListenURL().isEmpty());
        QVERIFY(stream.GetCustomTag().isEmpty());
        QVERIFY(stream.GetStreamID().isEmpty());
        QVERIFY(!stream.HasMetadata());
        QVERIFY(!stream.GetPlaylistOption());
        QCOMPARE(stream.GetBitrate(), 0);
        // The copy kept its own values.
        QCOMPARE(copy.GetURL(), QString("u"));
        QCOMPARE(copy.GetListenURL(), QString("l"));
        QVERIFY(copy.HasMetadata() && copy.GetPlaylistOption());
    }
};

VELMORA_TEST_MAIN(TestStationStream)
#include "test_stationstream.moc"
