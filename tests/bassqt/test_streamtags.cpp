/*
 * Feeds raw tag blocks to the stream engine's parsers and compares the titles, station values and
 * text decoding that come out. Most tests hand a hand-made block straight to one parser through an
 * EngineProbe and then read the title fields or the header values, which are two separate results.
 * The country set on the engine's station picks the code page for bytes that are not valid UTF-8,
 * so it has to be set before parsing. One test goes the whole way, with a local server, a real
 * connection and ReadTags. The library is initialised once for all tests.
 */
#include "tests/bassqt/engineprobe.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

using BASS::CBass;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

// A tag list block: the texts, each ended by a zero, and an empty one.
QByteArray listBlock(const QList<QByteArray>& texts)
{
    QByteArray block;
    // The zero is added as a character, because a "\0" literal would count as an empty string and
    // add nothing. {"a", "b"} becomes a, 0, b, 0, 0. An empty text inside the list would look like
    // the end of the block to a reader.
    for (const QByteArray& text : texts)
        block += text + '\0';
    return block + '\0';
}

// Tells the control character test which parser a row's block is for. The rows carry it as an int,
// so the enum needs no registration with Qt's meta-type system.
enum BlockKind { kMetaBlock, kOggBlock, kHeaderBlock };

} // namespace

class TestStreamTags : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr)); }
    void cleanupTestCase() { CBass::Free(); }

    // Qt Test calls the function ending in _data first and then runs the test of the same name
    // once for each row, fetching the columns by name.
    void streamTitleBlocks_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("streamUrl");
        QTest::newRow("title and address") << QByteArray("StreamTitle='Artist - Song';StreamURL='abc';")
                                           << "Artist - Song" << "abc";
        // The value stops at the first semicolon, which leaves 'A. The opening apostrophe and the
        // last character are then taken off, so nothing remains of the title.
        QTest::newRow("a semicolon ends the value") << QByteArray("StreamTitle='A;B';") << "" << "";
        // The last character is dropped whether or not it is an apostrophe, so Song comes out as
        // Son.
        QTest::newRow("no apostrophes: the last character goes") << QByteArray("StreamTitle=Song;") << "Son" << "";
        QTest::newRow("any letter case") << QByteArray("streamtitle='Band - Tune';streamurl='x';") << "Band - Tune"
                                         << "x";
    }
    void streamTitleBlocks()
    {
        QFETCH(QByteArray, block);
        QFETCH(QString, title);
        QFETCH(QString, streamUrl);
        EngineProbe engine;
        QVERIFY(engine.ParseStreamTitle(block.constData()));
        QCOMPARE(engine.GetTitleFields().GetTitle(), title);
        QCOMPARE(engine.GetTitleFields().GetStreamUrl(), streamUrl);
        // The raw text is the whole block, not just the title, and it is kept even when the title
        // comes out empty.
        QCOMPARE(engine.GetTitleFields().GetRawText(), QString::fromUtf8(block));
    }

    void textAnnouncements_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("title");
        // The fields are split at the bars: the second is the artist and the third the song, while
        // x and y are ignored.
        QTest::newRow("tuner") << QByteArray("TUNER=x|Artist|Song|y") << true << "Artist - Song";
        QTest::newRow("text with current artist and song")
            << QByteArray("text : Now&currentArtist=Foo&currentSong=Bar") << true << "Foo - Bar";
        // A false result means that the form was not completed, and the title stays empty.
        QTest::newRow("text cut short") << QByteArray("text : Now&&x") << false << "";
        // The part in parentheses is cut off the caption.
        QTest::newRow("caption") << QByteArray("CAPTION=Band - Tune(123)") << true << "Band - Tune";
        // A link, like the XML row below, counts as recognised and returns true but gives no
        // title, so callers cannot take true to mean that a title was found.
        QTest::newRow("caption that is a link") << QByteArray("caption : http://example.org/") << true << "";
        QTest::newRow("xml") << QByteArray("XML=<a/>") << true << "";
        // The artist is the first field and the song the third; the x between them is skipped.
        QTest::newRow("tilde fields") << QByteArray("igimptext : Band~x~Tune~") << true << "Band - Tune";
        QTest::newRow("tilde fields cut short") << QByteArray("igimptext : Band~~") << false << "";
        QTest::newRow("artist and title parameters") << QByteArray("artist=Foo&title=Bar&duration=215") << true
                                                     << "Foo - Bar";
        QTest::newRow("a label and a colon") << QByteArray("Now playing: Band - Tune") << true << "Band - Tune";
        QTest::newRow("a name and an equals sign") << QByteArray("name=Band - Tune") << true << "Band - Tune";
        // The percent escapes are decoded before the title is stored, so each %20 turns into a
        // blank.
        QTest::newRow("percent-encoded") << QByteArray("info: Band%20-%20Tune") << true << "Band - Tune";
        QTest::newRow("no form at all") << QByteArray("Nothing here") << false << "";
    }
    void textAnnouncements()
    {
        QFETCH(QByteArray, block);
        QFETCH(bool, parsed);
        QFETCH(QString, title);
        EngineProbe engine;
        QCOMPARE(engine.ParseTextMeta(block.constData()), parsed);
        QCOMPARE(engine.GetTitleFields().GetTitle(), title);
    }

    void aTitleBlockWithoutStreamTitleIsReadAsTextWithItsDuration()
    {
        EngineProbe engine;
        // The block has no StreamTitle, so ParseMetaTags falls back to the text forms and also
        // picks up the duration in seconds.
        engine.ParseMetaTags("artist=Foo&title=Bar&duration=215");
        QCOMPARE(engine.GetTitleFields().GetTitle(), QStringLiteral("Foo - Bar"));
        QCOMPARE(engine.GetTitleFields().GetDuration(), 215);

        // The same engine is used again on purpose: the 215 seconds of the song before must not
        // stick to a title that brings no duration.
        engine.ParseMetaTags("StreamTitle='Only';");
        QCOMPARE(engine.GetTitleFields().GetTitle(), QStringLiteral("Only"));
        QCOMPARE(engine.GetTitleFields().GetDuration(), 0);
    }

    void oggComments_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("title");
        // The title is always put together as artist, " - " and song, so a missing artist leaves
        // the separator at the front.
        QTest::newRow("title only") << listBlock({"TITLE=Song"}) << " - Song";
        // Field names match in any letter case, and blanks around the equals sign are dropped.
        QTest::newRow("artist and title") << listBlock({"artist=Band", "title = Tune"}) << "Band - Tune";
        QTest::newRow("a later value wins") << listBlock({"ARTIST=Old", "TITLE=Tune", "ARTIST=Band"})
                                            << "Band - Tune";
        // The text from the double colon on is cut off and the blanks around the rest are trimmed,
        // so " Tune :: Live" gives Tune.
        QTest::newRow("a title with a double colon") << listBlock({"ARTIST=Band", "TITLE= Tune :: Live"})
                                                     << "Band - Tune";
    }
    void oggComments()
    {
        QFETCH(QByteArray, block);
        QFETCH(QString, title);
        EngineProbe engine;
        QVERIFY(engine.ParseOggComments(block.constData()));
        QCOMPARE(engine.GetTitleFields().GetTitle(), title);
    }

    void oggCommentsKeepEveryLineAsRawText()
    {
        EngineProbe engine;
        QVERIFY(engine.ParseOggComments(listBlock({"ARTIST=Band", "TITLE=Tune"}).constData()));
        // Each comment is followed by a line feed, the last one included, and the field names stay
        // in the text.
        QCOMPARE(engine.GetTitleFields().GetRawText(), QStringLiteral("ARTIST=Band\nTITLE=Tune\n"));
    }

    void icyHeaderValues_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("bitrate");
        // The bitrate is 128 after icy-br and becomes 96 when the audio info line follows. The row
        // with the two lines swapped ends with 128, so the order in the header decides and neither
        // line has priority.
        QTest::newRow("icy, audio info overriding the bitrate")
            << listBlock({"ICY 200 OK", "icy-name:Radio One", "icy-genre: Jazz", "icy-url:http://radio.one/",
                          "icy-br:128", "icy-audio-info:channels=2;bitrate=96;samplerate=44100"})
            << "Radio One" << "Jazz" << "http://radio.one/" << "96";
        // The bitrate is the last thing in its line here, so its value must also be accepted
        // without a closing semicolon.
        QTest::newRow("ice, any letter case, audio info at the end")
            << listBlock({"HTTP/1.0 200 OK", "ICE-NAME: Two", "ice-genre:Pop", "ice-audio-info: bitrate=64"}) << "Two"
            << "Pop" << "" << "64";
        QTest::newRow("a later bitrate line wins") << listBlock({"icy-audio-info:bitrate=96", "icy-br:128"}) << ""
                                                   << "" << "" << "128";
    }
    void icyHeaderValues()
    {
        QFETCH(QByteArray, block);
        EngineProbe engine;
        QVERIFY(engine.ParseIcyHeaders(block.constData()));
        const BASS::StreamHeaderValues& values = engine.GetStreamHeaderInfo();
        QTEST(values.GetName(), "name");
        // The station name fills both the name and the title, which is why both are compared with
        // the same column.
        QTEST(values.GetTitle(), "name");
        QTEST(values.GetGenre(), "genre");
        QTEST(values.GetUrl(), "url");
        QTEST(values.GetBitrate(), "bitrate");
    }

    // Titles and names arrive as the server sends them; what enters the
    // program carries no control characters but the tab.
    void controlCharactersNeverEnterTitlesOrNames_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // Only the control bytes themselves go. Of the terminal sequence ESC [2J the printable
        // part "[2J" stays in the title, and the trailing carriage return and line feed vanish.
        QTest::newRow("stream title") << QByteArray("StreamTitle='Band\x07 - \x1b[2JTune\r\n';") << int(kMetaBlock)
                                      << "Band - [2JTune";
        QTest::newRow("text announcement") << QByteArray("artist=Ba\x01nd&title=Tu\x0bne") << int(kMetaBlock)
                                           << "Band - Tune";
        // The bytes 0x1B and 0x0B are removed, while the tab and the byte 0x7F pass through, so
        // what is filtered here lies below 0x20.
        QTest::newRow("ogg comments") << listBlock({"ARTIST=Band\x1b", "TITLE=Tu\x0bne\tLive\x7f"}) << int(kOggBlock)
                                      << "Band - Tune\tLive\x7f";
        QTest::newRow("station name in the header") << listBlock({"ICY 200 OK", "icy-name:Radio\x07\x08 One\r"})
                                                    << int(kHeaderBlock) << "Radio One";
    }
    void controlCharactersNeverEnterTitlesOrNames()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, kind);
        QFETCH(QString, text);
        EngineProbe engine;
        // Header blocks fill the header values and leave the title fields alone, so this kind is
        // checked on its own and returns before the title comparison.
        if (kind == kHeaderBlock) {
            QVERIFY(engine.ParseIcyHeaders(block.constData()));
            QCOMPARE(engine.GetStreamHeaderInfo().GetName(), text);
            QCOMPARE(engine.GetStreamHeaderInfo().GetTitle(), text);
            return;
        }
        if (kind == kOggBlock)
            QVERIFY(engine.ParseOggComments(block.constData()));
        else
            engine.ParseMetaTags(block.constData());
        QCOMPARE(engine.GetTitleFields().GetTitle(), text);
    }

    void icyHeaderLinesAreCollected()
    {
        EngineProbe engine;
        QVERIFY(engine.ParseIcyHeaders(listBlock({"ICY 200 OK", "icy-br:128"}).constData()));
        // The status line is collected as well, although it holds no name and value pair.
        QCOMPARE(engine.GetStreamHeaderInfo().GetHeaderText(), QStringLiteral("ICY 200 OK\nicy-br:128\n"));
    }

    void wmaAttributes()
    {
        EngineProbe engine;
        // The attributes use both the equals sign and the colon as separator, and the genre
        // carries a WM/ prefix. The values are stored as text just as they came, except the
        // bitrate, which is turned from 128000 bits into 128 kilobits per second.
        QVERIFY(engine.ParseWMAAttributes(listBlock({"title=Station", "WM/Genre=Pop", "author:Someone",
                                                     "copyright=(c) Us", "WMA_Duration=0", "Seekable=0",
                                                     "Broadcast=1", "Is_Trusted=1", "Bitrate=128000"})
                                              .constData()));
        const BASS::StreamHeaderValues& values = engine.GetStreamHeaderInfo();
        QCOMPARE(values.GetName(), QStringLiteral("Station"));
        QCOMPARE(values.GetTitle(), QStringLiteral("Station"));
        QCOMPARE(values.GetGenre(), QStringLiteral("Pop"));
        QCOMPARE(values.GetAuthor(), QStringLiteral("Someone"));
        QCOMPARE(values.GetCopyright(), QStringLiteral("(c) Us"));
        QCOMPARE(values.GetDuration(), QStringLiteral("0"));
        QCOMPARE(values.GetSeekable(), QStringLiteral("0"));
        QCOMPARE(values.GetBroadcast(), QStringLiteral("1"));
        QCOMPARE(values.GetTrusted(), QStringLiteral("1"));
        QCOMPARE(values.GetBitrate(), QStringLiteral("128"));
    }

    void wmaBitratesAreBitsPerSecond_data()
    {
        QTest::addColumn<QByteArray>("attribute");
        QTest::addColumn<QString>("bitrate");
        QTest::newRow("128000") << QByteArray("Bitrate=128000") << "128";
        QTest::newRow("current bitrate") << QByteArray("CurrentBitrate=64000") << "64";
        // The division by 1000 drops the remainder, so 999 gives 0 and is not rounded up to 1.
        QTest::newRow("below one kbps") << QByteArray("Bitrate=999") << "0";
    }
    void wmaBitratesAreBitsPerSecond()
    {
        QFETCH(QByteArray, attribute);
        EngineProbe engine;
        QVERIFY(engine.ParseWMAAttributes(listBlock({attribute}).constData()));
        QTEST(engine.GetStreamHeaderInfo().GetBitrate(), "bitrate");
    }

    void anOggTitleNamesTheStation()
    {
        EngineProbe engine;
        // Only the title is used for the station; the ARTIST comment does not get into the name.
        QVERIFY(engine.ParseOggTitle(listBlock({"ARTIST=Band", "title=Station"}).constData()));
        QCOMPARE(engine.GetStreamHeaderInfo().GetName(), QStringLiteral("Station"));
        QCOMPARE(engine.GetStreamHeaderInfo().GetTitle(), QStringLiteral("Station"));
    }

    void nullBlocksChangeNothing()
    {
        EngineProbe engine;
        // Both results are filled first, so that a null block that cleared either of them would be
        // noticed at the end. Each parser must also report false for null.
        engine.ParseStreamTitle("StreamTitle='Kept';");
        engine.ParseIcyHeaders(listBlock({"icy-name:Kept"}).constData());
        QVERIFY(!engine.ParseStreamTitle(nullptr));
        QVERIFY(!engine.ParseTextMeta(nullptr));
        QVERIFY(!engine.ParseOggComments(nullptr));
        QVERIFY(!engine.ParseIcyHeaders(nullptr));
        QVERIFY(!engine.ParseWMAAttributes(nullptr));
        QVERIFY(!engine.ParseOggTitle(nullptr));
        QCOMPARE(engine.GetTitleFields().GetTitle(), QStringLiteral("Kept"));
        QCOMPARE(engine.GetStreamHeaderInfo().GetName(), QStringLiteral("Kept"));
    }

    void utf8Check_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        // An empty text is valid, whereas a null pointer is not, as nullIsNotUtf8 shows.
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("two-byte letter") << QByteArray("caf\xC3\xA9") << true;
        // 0xE9 opens a three-byte sequence in UTF-8, but the text ends right after it.
        QTest::newRow("latin-1 letter") << QByteArray("caf\xE9") << false;
        QTest::newRow("tab, line feed, carriage return") << QByteArray("a\tb\nc\r") << true;
        // This byte is legal UTF-8, yet the check refuses control characters other than tab, line
        // feed and carriage return, and refuses 0x7F too. Such text is treated as not being UTF-8.
        QTest::newRow("other control character") << QByteArray("a\x01") << false;
        QTest::newRow("delete") << QByteArray("a\x7F") << false;
        QTest::newRow("three bytes after E0") << QByteArray("\xE0\xA0\x80") << true;
        // After 0xE0 the second byte has to be at least 0xA0. These bytes would spell code point
        // 0, which needs only one byte.
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\x80") << false;
        // The bytes would decode to U+D800, a surrogate, which UTF-8 may not encode.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x8E\xB5") << true;
        // The bytes would decode to U+110000, one past the last code point, U+10FFFF.
        QTest::newRow("beyond the last code point") << QByteArray("\xF4\x90\x80\x80") << false;
        // 0xC3 needs one more byte, and the check must stop at the terminating zero instead of
        // reading past it.
        QTest::newRow("cut short") << QByteArray("ab\xC3") << false;
        // These two bytes would spell a slash, U+002F, which has to be written as one byte.
        QTest::newRow("overlong two bytes") << QByteArray("\xC0\xAF") << false;
    }
    void utf8Check()
    {
        QFETCH(QByteArray, bytes);
        QTEST(CBass::IsValidUtf8(bytes.constData()), "valid");
    }

    void nullIsNotUtf8() { QVERIFY(!CBass::IsValidUtf8(nullptr)); }

    void codePageByCountry_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<bool>("named");
        QTest::newRow("Serbia: the first rule wins") << "Serbia" << QByteArray("Windows-1251") << true;
        QTest::newRow("Russia") << "Russia" << QByteArray("Windows-1251") << true;
        QTest::newRow("Czech Republic") << "Czech Republic" << QByteArray("Windows-1250") << true;
        QTest::newRow("Greece") << "Greece" << QByteArray("Windows-1253") << true;
        QTest::newRow("Saudi Arabia: Arabic") << "Saudi Arabia" << QByteArray("Windows-1256") << true;
        QTest::newRow("Egypt: Arabic") << "Egypt" << QByteArray("Windows-1256") << true;
        QTest::newRow("Turkey") << "Turkey" << QByteArray("Windows-1254") << true;
        QTest::newRow("Vietnam") << "Vietnam" << QByteArray("Windows-1258") << true;
        // An empty name is still an answer: the pointer is not null, unlike the rows at the end,
        // where no rule applies and null comes back.
        QTest::newRow("Thailand: an empty name") << "Thailand" << QByteArray("") << true;
        QTest::newRow("Latvia") << "Latvia" << QByteArray("Windows-1257") << true;
        QTest::newRow("Japan") << "Japan" << QByteArray("Shift-JIS") << true;
        QTest::newRow("South Korea") << "South Korea" << QByteArray("EUC-KR") << true;
        QTest::newRow("North Korea") << "North Korea" << QByteArray("EUC-KR") << true;
        QTest::newRow("Hong Kong") << "Hong Kong" << QByteArray("big5") << true;
        QTest::newRow("letter case counts") << "russia" << QByteArray() << false;
        QTest::newRow("no country") << "" << QByteArray() << false;
        QTest::newRow("no rule") << "France" << QByteArray() << false;
    }
    void codePageByCountry()
    {
        QFETCH(QString, country);
        QFETCH(QByteArray, codePage);
        QFETCH(bool, named);
        EngineProbe engine;
        engine.GetStation().SetCountry(country);
        const char* name = engine.GetCodePageName();
        // The pointer is compared before its text, because a QByteArray built from null equals an
        // empty one and the Thailand row could not be told from a missing rule.
        QCOMPARE(name != nullptr, named);
        if (named)
            QCOMPARE(QByteArray(name), codePage);
    }

    void bytesThatAreNotUtf8AreDecodedInTheCountrysCodePage_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cyrillic") << "Russia" << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2")
                                  << QString::fromUtf8("Привет");
        QTest::newRow("Arabic") << "Saudi Arabia" << QByteArray("\xE3\xD1\xCD\xC8\xC7")
                                << QString::fromUtf8("مرحبا");
        // The literal is split because d is a hex digit: written in one piece, \xF3d would be read
        // as a single escape.
        QTest::newRow("Central European") << "Poland" << QByteArray("\xA3\xF3" "d\x9F") << QString::fromUtf8("Łódź");
        // Valid UTF-8 is recognised first, so the Russian code page is not applied to it.
        QTest::newRow("UTF-8 whatever the country") << "Russia" << QByteArray("caf\xC3\xA9")
                                                    << QString::fromUtf8("café");
    }
    void bytesThatAreNotUtf8AreDecodedInTheCountrysCodePage()
    {
        QFETCH(QString, country);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        EngineProbe engine;
        engine.GetStation().SetCountry(country);
        // The same bytes go through the title parser and then the header parser, as both have to
        // use the station's country.
        const QByteArray block = "StreamTitle='" + bytes + "';";
        QVERIFY(engine.ParseStreamTitle(block.constData()));
        QCOMPARE(engine.GetTitleFields().GetTitle(), text);
        QVERIFY(engine.ParseIcyHeaders(listBlock({"icy-name:" + bytes}).constData()));
        QCOMPARE(engine.GetStreamHeaderInfo().GetName(), text);
    }

    void aLiveStationsHeaderAndTitleAreRead()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        // The name is sent in UTF-8, while the title below is sent in Windows-1251. One connection
        // thus covers both ways of decoding, with the same country set.
        options.name = "Radio \xD0\x9C\xD0\xB8\xD1\x80"; // UTF-8
        options.genre = "Talk";
        options.bitrate = "128";
        // The audio info says 96 and the bitrate option 128; the engine is expected to end up with
        // 96.
        options.extraHeaders = {{"icy-audio-info", "ice-samplerate=44100;bitrate=96;ice-channels=2"}};
        options.metaInt = 4096;
        options.burstBytes = 16000;
        QVERIFY(server.start(MediaFixtures::contents(MediaFixtures::Mp3), options));
        server.setTitle("\xCF\xF0\xE8\xE2\xE5\xF2 - \xEF\xE5\xF1\xED\xFF");
        EngineProbe engine;
        // The country is set before the connection is made, so it is in place whenever the engine
        // parses a header or title.
        engine.GetStation().SetCountry(QStringLiteral("Russia"));
        QVERIFY(engine.StreamCreateURL(server.url().toString(), 0, BASS_UNICODE | BASS_STREAM_STATUS));
        // The library has no title block to give until one has arrived in the stream, so calling
        // ReadTags at once could find none.
        QTRY_VERIFY_WITH_TIMEOUT(engine.ChannelGetTags(BASS_TAG_META) != nullptr, 10000);
        engine.ReadTags();
        QCOMPARE(engine.GetTitleFields().GetTitle(), QString::fromUtf8("Привет - песня"));
        const BASS::StreamHeaderValues& values = engine.GetStreamHeaderInfo();
        QCOMPARE(values.GetName(), QString::fromUtf8("Radio Мир"));
        QCOMPARE(values.GetGenre(), QStringLiteral("Talk"));
        QCOMPARE(values.GetBitrate(), QStringLiteral("96"));
        QVERIFY(values.GetHeaderText().contains(QStringLiteral("icy-br")));
    }

    void withoutAChannelNoTagIsRead()
    {
        EngineProbe engine;
        engine.ParseStreamTitle("StreamTitle='Kept';");
        // No stream was opened on this engine, so there is nothing to read, and the title parsed
        // before must survive the call.
        engine.ReadTags();
        QCOMPARE(engine.GetTitleFields().GetTitle(), QStringLiteral("Kept"));
    }
};

VELMORA_TEST_MAIN(TestStreamTags)
#include "test_streamtags.moc"
