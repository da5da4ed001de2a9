/*
 * Feeds directory replies to the client and compares what it reports with the expected lines. Most
 * tests pass the XML straight to a BaseRadioXmlRequest, without a network, through feed(), which
 * can cut it into pieces; the last one goes through the local server to see the failure of a real
 * request. A recorder turns each signal into a text line and keeps the reported presets. Presets
 * are shared between clients by station ID through PresetCache, so tests that look at them use IDs
 * of their own. German is loaded once, which is why countries and genres appear translated.
 */
#include "player/services/brontalradioapi.h"
#include "player/storage/presetcache.h"
#include "player/storage/presets.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/testmain.h"

using namespace DirectoryTest;
using BASS::BaseRadioAPI;
using BASS::BaseRadioXmlRequest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// A RadioStations element of the given children.
QString stationXml(const QString& children)
{
    return "<RadioStations>" + children + "</RadioStations>";
}

// Writes a stream as child elements. Rows for the attribute form spell it out, since the client
// treats the two forms differently for type 10.
QString stream(const QString& children)
{
    return "<RadioStreams>" + children + "</RadioStreams>";
}

QString stations(const QString& elements)
{
    return "<stations>" + elements + "</stations>";
}

// Feeds the text to a request of the type in equal pieces, as the network
// would, and answers what the client reported, then the request's status.
QStringList feed(BrontalRadioAPI& api, Recorder& recorder, int type, int listId, const QString& text, int pieces)
{
    // Drops the lines of the former feed, including the status line appended below.
    recorder.clear();
    // A new request for each feed, so no half-read element is carried from one reply to the next.
    BaseRadioXmlRequest request(&api);
    request.setId(1);
    request.setRequestType(type, true);
    request.setUserData(listId);
    const QByteArray bytes = text.toUtf8();
    // Rounds up, so that no more than the wanted number of pieces comes out: 100 bytes in 3 pieces
    // give 34, 34 and 32. The cuts are made in bytes and can fall inside a tag, an entity or a
    // UTF-8 character.
    const int size = (bytes.size() + pieces - 1) / pieces;
    for (int at = 0; at < bytes.size(); at += size)
        request.processData(bytes.mid(at, size));
    // The type is read back after parsing because a reply can change it. The status line is
    // appended to the recorder's own list, and the caller gets a copy.
    return recorder.lines
        << QStringLiteral("status %1 %2 type %3").arg(request.getCode()).arg(request.getMessage()).arg(request.getRequestType());
}

} // namespace

class TestBrontalRadioApiReplies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Loaded before any client reads a reply, as the expected lines hold translated names such
        // as Deutschland.
        loadGerman();
        QVERIFY(startDirectory(m_server));
    }

    // A station line reads name, genre, location, comment, custom tag, date and streams, parted by
    // bars. Each stream gives address, type and bitrate, with an asterisk on the current one. The
    // closing status line gives code, message and request type; a plain list ends with code 0 and
    // an empty message, hence the two blanks.
    void repliesGiveTheSameRecordsWholeAndInPieces_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("listId");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("records");
        const int search = BaseRadioAPI::RequestSearch;
        const QString name = "<StationID>1</StationID><StationName>One</StationName>";
        const QString mp3 = stream("<URL>http://one/mp3</URL><StreamType>1</StreamType><Bitrate>128</Bitrate>");

        QTest::newRow("status reply")
            << int(BaseRadioAPI::RequestAddFavorite) << 0
            << "<reply><return>done</return><status>OK</status><message>Saved</message></reply>"
            << QStringList({"status 1 Saved type 22"});
        // The status element decides here: "Not saved" gives code 2 although the return element
        // says ok.
        QTest::newRow("status reply that failed")
            << int(BaseRadioAPI::RequestAddFavorite) << 0
            << "<reply><return>ok</return><status>Not saved</status><message>Full</message></reply>"
            << QStringList({"status 2 Full type 22"});
        // Sent as a search, type 6 in the rows below, the request ends as type 22: the marks in
        // the reply set the type, in whatever order they come.
        QTest::newRow("status reply with its marks in another order")
            << int(BaseRadioAPI::RequestSearch) << 0
            << "<reply><message>Saved</message><status>OK</status><return>done</return></reply>"
            << QStringList({"status 1 Saved type 22"});
        QTest::newRow("return ok") << int(BaseRadioAPI::RequestNewAccount) << 0
                                   << "<r><return>ok</return><message>Created</message></r>"
                                   << QStringList({"status 1 Created type 3"});
        // The return text is compared without regard to case, and a missing message leaves an
        // empty field.
        QTest::newRow("return OK") << int(BaseRadioAPI::RequestNewAccount) << 0 << "<r><return>OK</return></r>"
                                   << QStringList({"status 1  type 3"});
        // Any text other than ok, here "taken", gives code 2 and passes the server's message on.
        QTest::newRow("return refused") << int(BaseRadioAPI::RequestNewAccount) << 0
                                        << "<r><return>taken</return><message>Name taken</message></r>"
                                        << QStringList({"status 2 Name taken type 3"});
        // An empty return element is neither success nor failure, so the code stays 0.
        QTest::newRow("empty return") << int(BaseRadioAPI::RequestNewAccount) << 0 << "<r><return></return></r>"
                                      << QStringList({"status 0  type 3"});

        // The country is translated and placed before the state, which stays as sent.
        QTest::newRow("location in the interface language")
            << search << 0
            << stations(stationXml(name + "<Country>Germany</Country><CountryState>Bavaria</CountryState>" + mp3))
            << QStringList({"station One||Deutschland, Bavaria||||*http://one/mp3 1 128", "status 0  type 6"});
        // The second entry has the same address and bitrate 64; it is ignored, and the 128 of the
        // first stays.
        QTest::newRow("a repeated stream URL counts once")
            << search << 0 << stations(stationXml(name + mp3 + stream("<URL>http://one/mp3</URL><Bitrate>64</Bitrate>")))
            << QStringList({"station One||||||*http://one/mp3 1 128", "status 0  type 6"});
        // The second stream names no bitrate and takes over the 128 of the stream before it. It
        // also becomes current, being the later one.
        QTest::newRow("a stream without bitrate keeps the one before")
            << search << 0 << stations(stationXml(name + mp3 + stream("<URL>http://one/ogg</URL><StreamType>4</StreamType>")))
            << QStringList({"station One||||||http://one/mp3 1 128, *http://one/ogg 4 128", "status 0  type 6"});
        // The entry with an empty address adds no stream, although its type is 1.
        QTest::newRow("attribute streams: type 1 is current")
            << search << 0
            << stations(stationXml(name + "<RadioStreams URL=\"http://one/aac\" StreamType=\"3\" Bitrate=\"64\"/>"
                                       "<RadioStreams URL=\"http://one/mp3\" StreamType=\"1\" Bitrate=\"128\"/>"
                                       "<RadioStreams URL=\"\" StreamType=\"1\"/>"))
            << QStringList({"station One||||||http://one/aac 3 64, *http://one/mp3 1 128", "status 0  type 6"});
        // A single stream attribute is enough to drop the whole station, leaving just the status
        // line.
        QTest::newRow("attribute stream of type 8 drops the station")
            << search << 0 << stations(stationXml(name + "<RadioStreams URL=\"http://one/x\" StreamType=\"8\"/>"))
            << QStringList({"status 0  type 6"});
        // Only the station that holds the type 10 stream is dropped; the one before it in the same
        // reply is still reported.
        QTest::newRow("attribute stream of type 10 drops the station")
            << search << 0
            << stations(stationXml(name + mp3) + stationXml(name + "<RadioStreams URL=\"http://one/w\" StreamType=\"10\"/>"))
            << QStringList({"station One||||||*http://one/mp3 1 128", "status 0  type 6"});
        // OpenAsWebsite set to 1 gives type 10 without a StreamType element. In this form the
        // station is kept, unlike in the attribute row above.
        QTest::newRow("element stream of type 10 is kept")
            << search << 0 << stations(stationXml(name + stream("<URL>http://one/w</URL><OpenAsWebsite>1</OpenAsWebsite>")))
            << QStringList({"station One||||||*http://one/w 10 0", "status 0  type 6"});
        // The marks split the comment: the text after "Genres:" replaces Jazz, and the text after
        // "Comment:" becomes the comment. The blank before the second mark stays in the genre,
        // hence "Rock, Pop " with a blank at its end.
        QTest::newRow("genres and comment inside the comment")
            << search << 0
            << stations(stationXml(name + "<Genre>Jazz</Genre><Comment>Genres: Rock, Pop Comment: Fine</Comment>" + mp3))
            << QStringList({"station One|Rock, Pop ||Fine|||*http://one/mp3 1 128", "status 0  type 6"});
        // The tag text is copied into its own field, while the comment keeps it as well.
        QTest::newRow("custom tag at the end of the comment")
            << search << 0 << stations(stationXml(name + "<Comment>Live custom tag: X y</Comment>" + mp3))
            << QStringList({"station One|||Live custom tag: X y|X y||*http://one/mp3 1 128", "status 0  type 6"});
        // The phrase in the comment drops the station even though its stream is an ordinary one.
        QTest::newRow("open url in the comment drops the station")
            << search << 0 << stations(stationXml(name + "<Comment>please open url</Comment>" + mp3))
            << QStringList({"status 0  type 6"});
        QTest::newRow("a comment without marks is kept whole")
            << search << 0 << stations(stationXml(name + "<Comment>Evening jazz &amp; blues</Comment>" + mp3))
            << QStringList({"station One|||Evening jazz & blues|||*http://one/mp3 1 128", "status 0  type 6"});
        // This row and the next two repeat the comment marks in other letter cases; they have to
        // be recognised all the same.
        QTest::newRow("comment marks in capitals")
            << search << 0 << stations(stationXml(name + "<Comment>GENRES: Rock COMMENT: Fine</Comment>" + mp3))
            << QStringList({"station One|Rock ||Fine|||*http://one/mp3 1 128", "status 0  type 6"});
        QTest::newRow("custom tag in mixed case")
            << search << 0 << stations(stationXml(name + "<Comment>Live CuStOm TaG: X y</Comment>" + mp3))
            << QStringList({"station One|||Live CuStOm TaG: X y|X y||*http://one/mp3 1 128", "status 0  type 6"});
        QTest::newRow("to be deleted in capitals drops the station")
            << search << 0 << stations(stationXml(name + "<Comment>TO BE DELETED soon</Comment>" + mp3))
            << QStringList({"status 0  type 6"});
        // Only the date part is used, so 10:00 turns into midnight.
        QTest::newRow("date added with a time")
            << search << 0 << stations(stationXml(name + "<DateAdded>2011-05-04T10:00:00</DateAdded>" + mp3))
            << QStringList({"station One|||||2011-05-04T00:00:00|*http://one/mp3 1 128", "status 0  type 6"});
        // Nothing stands before the T, so there is no date; the station itself is still reported.
        QTest::newRow("date added that is only a time")
            << search << 0 << stations(stationXml(name + "<DateAdded>T10:00</DateAdded>" + mp3))
            << QStringList({"station One||||||*http://one/mp3 1 128", "status 0  type 6"});
        QTest::newRow("date added without a time")
            << search << 0 << stations(stationXml(name + "<DateAdded>1999-12-31</DateAdded>" + mp3))
            << QStringList({"station One|||||1999-12-31T00:00:00|*http://one/mp3 1 128", "status 0  type 6"});
        QTest::newRow("date added with slashes")
            << search << 0 << stations(stationXml(name + "<DateAdded>2011/05/04T10:00:00</DateAdded>" + mp3))
            << QStringList({"station One|||||2011-05-04T00:00:00|*http://one/mp3 1 128", "status 0  type 6"});
        // A date that can't exist leaves the field empty instead of being moved into the next
        // year. The station is kept.
        QTest::newRow("date added with month 13")
            << search << 0 << stations(stationXml(name + "<DateAdded>2011-13-04T10:00:00</DateAdded>" + mp3))
            << QStringList({"station One||||||*http://one/mp3 1 128", "status 0  type 6"});
        QTest::newRow("date added in the year 0")
            << search << 0 << stations(stationXml(name + "<DateAdded>0000-05-04</DateAdded>" + mp3))
            << QStringList({"station One||||||*http://one/mp3 1 128", "status 0  type 6"});
        // The year holds the letter O instead of a zero, so the date is refused as a whole.
        QTest::newRow("date added with a letter in the year")
            << search << 0 << stations(stationXml(name + "<DateAdded>2O11-05-04</DateAdded>" + mp3))
            << QStringList({"station One||||||*http://one/mp3 1 128", "status 0  type 6"});
        // Leading digits are enough: "96 kbps" gives 96. The type text still starts with an
        // ampersand after the XML is decoded, so it is no number and gives 0.
        QTest::newRow("stream numbers with units and entities")
            << search << 0
            << stations(stationXml(name + stream("<URL>http://one/a</URL><Bitrate>96 kbps</Bitrate>"
                                                 "<StreamType>&amp;amp;3</StreamType>")))
            << QStringList({"station One||||||*http://one/a 0 96", "status 0  type 6"});
        // Blanks around a number are skipped. 4294967299 is 2 to the power of 32 plus 3, so a
        // reader that wrapped at 32 bits would give 3; the expected type is 0.
        QTest::newRow("stream numbers with blanks and past an int")
            << search << 0
            << stations(stationXml(name + stream("<URL>http://one/b</URL><StreamType> 3 </StreamType>"))
                        + stationXml(name + stream("<URL>http://one/c</URL><StreamType>4294967299</StreamType>")))
            << QStringList({"station One||||||*http://one/b 3 0", "station One||||||*http://one/c 0 0",
                            "status 0  type 6"});
        // Sixty different element names, x0 to x59, come before the known fields of both stations.
        // Name, comment and stream must still be recognised after them, in the first station and
        // again in the second.
        QString manyNames;
        for (int i = 0; i < 60; ++i)
            manyNames += QStringLiteral("<x%1>%1</x%1>").arg(i);
        QTest::newRow("fields after more element names than the parser keeps")
            << search << 0
            << stations(stationXml(manyNames + name + "<Comment>Fine</Comment>" + mp3)
                        + stationXml(manyNames + "<StationName>Two</StationName><Comment>Good</Comment>" + mp3))
            << QStringList({"station One|||Fine|||*http://one/mp3 1 128", "station Two|||Good|||*http://one/mp3 1 128",
                            "status 0  type 6"});
        // Each genre is translated on its own, and the comma and the slash between them stay.
        QTest::newRow("genres in the interface language")
            << search << 0 << stations(stationXml(name + "<Genre>Jazz, Classical/Pop</Genre>" + mp3))
            << QStringList({"station One|JAZZ, Klassik/Schlager|||||*http://one/mp3 1 128", "status 0  type 6"});
        // The first station has an ID and a stream but no name, so it is not reported. Its address
        // must not turn up in the next station, which has to show just its own.
        QTest::newRow("a station without name leaves nothing behind")
            << search << 0
            << stations(stationXml("<StationID>0</StationID>" + stream("<URL>http://orphan/</URL>"))
                        + stationXml("<StationName>Two</StationName>" + stream("<URL>http://two/</URL>")))
            << QStringList({"station Two||||||*http://two/ 0 0", "status 0  type 6"});

        // A genre line holds the display text and then the text as sent, so " Rock " is trimmed
        // only on the left of the bar. An empty genre is skipped.
        QTest::newRow("genre list")
            << int(BaseRadioAPI::RequestGenres) << 0
            << "<r><RadioStations><Genre>Jazz</Genre></RadioStations><RadioStations><Genre></Genre></RadioStations>"
               "<RadioStations><Genre> Rock </Genre></RadioStations></r>"
            << QStringList({"genre JAZZ|Jazz", "genre Rock| Rock ", "status 0  type 8"});
        // Unlike an empty genre, an empty network is reported.
        QTest::newRow("network list")
            << int(BaseRadioAPI::RequestNetworks) << 0
            << "<r><RadioStations><Network>NRK</Network></RadioStations><RadioStations><Network></Network>"
               "</RadioStations></r>"
            << QStringList({"network NRK", "network ", "status 0  type 9"});
        // For a custom request the list ID chooses how the reply is read. Each entry comes out as
        // its text and type joined by a bar, with entities decoded.
        QTest::newRow("exclude list")
            << int(BaseRadioAPI::RequestCustom) << int(BrontalRadioAPI::ExcludeList)
            << "<Lists><ExcludeList><Text>Advert &amp; more</Text><Type>Chars</Type></ExcludeList>"
               "<ExcludeList><Text>^News</Text><Type>RegEx</Type></ExcludeList></Lists>"
            << QStringList({"custom 1000 Advert & more|Chars", "custom 1000 ^News|RegEx", "status 0  type 1"});
        // The date is month first with a 12-hour clock: 5/4/2011 10:30:00 PM becomes 4 May, 22:30,
        // and here the time is kept. The second station, of stream type 5, is not reported.
        // Austria is expected as Österreich, written as UTF-8 bytes.
        QTest::newRow("own stations")
            << int(BaseRadioAPI::RequestCustom) << int(BrontalRadioAPI::ExternalStations)
            << "<stations><station><COL_ID>e1</COL_ID><COL_NAME>Own One</COL_NAME><COL_COUNTRY>Austria</COL_COUNTRY>"
               "<COL_URL>http://own/1</COL_URL><COL_STREAM_TYPE>7</COL_STREAM_TYPE><COL_BITRATE>96</COL_BITRATE>"
               "<COL_DATE_ADDED>5/4/2011 10:30:00 PM</COL_DATE_ADDED><COL_FAVORITE>1</COL_FAVORITE></station>"
               "<station><COL_ID>e2</COL_ID><COL_NAME>Own Two</COL_NAME><COL_URL>http://own/2</COL_URL>"
               "<COL_STREAM_TYPE>5</COL_STREAM_TYPE></station></stations>"
            << QStringList({QString::fromUtf8("station Own One||\xc3\x96sterreich|||2011-05-04T22:30:00|*http://own/1 7 96"),
                            "status 0  type 1"});
    }
    void repliesGiveTheSameRecordsWholeAndInPieces()
    {
        QFETCH(int, type);
        QFETCH(int, listId);
        QFETCH(QString, reply);
        QFETCH(QStringList, records);
        BrontalRadioAPI api;
        Recorder recorder(api);
        // Whole first, then in three pieces, with the same client and recorder. Equal results show
        // that the cuts don't matter and that the first reply leaves nothing behind for the
        // second.
        QCOMPARE(feed(api, recorder, type, listId, reply, 1), records);
        QCOMPARE(feed(api, recorder, type, listId, reply, 3), records);
    }

    void withShowAllStationsNothingIsDropped()
    {
        // The client takes the setting when it is constructed, so the setting can go back to false
        // before the replies are read and doesn't reach later tests.
        AppSettings::instance().SetShowAllStations(true);
        BrontalRadioAPI api;
        AppSettings::instance().SetShowAllStations(false);
        Recorder recorder(api);
        const QString reply = stations(
            stationXml("<StationName>A</StationName><RadioStreams URL=\"http://a/\" StreamType=\"8\"/>")
            + stationXml("<StationName>B</StationName><Comment>To be deleted</Comment>" + stream("<URL>http://b/</URL>")));
        const QStringList lines = feed(api, recorder, BaseRadioAPI::RequestSearch, 0, reply, 1);
        // Stream type 8 and the deletion comment would each drop a station with the setting off.
        QCOMPARE(lines.filter(QRegularExpression("^station ")).size(), 2);
        const QString own = "<s><station><COL_NAME>C</COL_NAME><COL_STREAM_TYPE>10</COL_STREAM_TYPE></station></s>";
        // Two lines are the station and the status line; a dropped station would leave one.
        QCOMPARE(feed(api, recorder, BaseRadioAPI::RequestCustom, BrontalRadioAPI::ExternalStations, own, 1).size(), 2);
    }

    // Each reply keeps its half-read station to itself.
    void twoRepliesReadTogetherKeepTheirFieldsApart()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        BaseRadioXmlRequest alpha(&api);
        BaseRadioXmlRequest beta(&api);
        // Both requests belong to the same client, so fields kept in the client instead of the
        // request would mix.
        for (BaseRadioXmlRequest* request : {&alpha, &beta})
            request->setRequestType(BaseRadioAPI::RequestSearch, true);
        alpha.processData("<stations><RadioStations><StationID>A1</StationID><StationName>Alpha</StationName>"
                          "<Genre>Rock</Genre>");
        beta.processData("<stations><RadioStations><StationID>B1</StationID><StationName>Beta</StationName>"
                         "<RadioStreams><URL>http://b/</URL></RadioStreams></RadioStations>");
        // Alpha is completed only after Beta has been read to its end, hence Beta comes first in
        // the lines. Alpha still has its genre Rock, and Beta shows none.
        alpha.processData("<RadioStreams><URL>http://a/</URL></RadioStreams></RadioStations></stations>");
        QCOMPARE(recorder.lines, QStringList({"station Beta||||||*http://b/ 0 0", "station Alpha|Rock|||||*http://a/ 0 0"}));
    }

    // Stations of a list share the texts they repeat; each reads as the
    // reply gives it, and an edit of one station leaves the others alone.
    void repeatedTextsAreSharedAndEditedApart()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        const QString more = "<Genre>Fado &amp; Folk</Genre><Country>Norway</Country><City>Bergen</City>";
        // Both stations carry the same genre, country and city, so the second has texts to share
        // with the first.
        const QString reply = stationsReply({stationXml("R1", "One", "http://r1/", more),
                                             stationXml("R2", "Two", "http://r2/", more)});
        feed(api, recorder, BaseRadioAPI::RequestSearch, 0, reply, 3);
        QCOMPARE(recorder.presets.size(), 2);
        const Preset::PresetPtr one = recorder.presets.at(0);
        const Preset::PresetPtr two = recorder.presets.at(1);
        for (const Preset::PresetPtr& preset : {one, two}) {
            QCOMPARE(preset->genre(), QString("Fado & Folk"));
            QCOMPARE(preset->country(), QString("Norway"));
            QCOMPARE(preset->city(), QString("Bergen"));
        }
        // Equal content is not enough here: isSharedWith() is true only when both strings use the
        // same data in memory.
        QVERIFY(two->genre().isSharedWith(one->genre()));
        QVERIFY(two->country().isSharedWith(one->country()));
        QVERIFY(two->city().isSharedWith(one->city()));
        // QString copies its data on change, so editing the first station must leave the shared
        // texts of the second untouched.
        one->setGenre(one->genre() + " Live");
        one->setCity(QString("Oslo"));
        QCOMPARE(two->genre(), QString("Fado & Folk"));
        QCOMPARE(two->city(), QString("Bergen"));
    }

    void aStationReportedTwiceIsOneSharedPresetUpdatedInPlace()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        feed(api, recorder, BaseRadioAPI::RequestSearch, 0, stationsReply({stationXml("S9", "First", "http://s9/")}), 1);
        // value() gives a null pointer when nothing was reported, which the next line turns into a
        // failure instead of a crash.
        const Preset::PresetPtr first = recorder.presets.value(0);
        QVERIFY(first);
        // A second client shows that the preset is shared through the cache and not held by the
        // client that first reported it.
        BrontalRadioAPI other;
        Recorder otherRecorder(other);
        feed(other, otherRecorder, BaseRadioAPI::RequestSearch, 0,
             stationsReply({stationXml("S9", "Second", "http://s9/b")}), 1);
        // The pointers are compared: the second report has to hand out the same preset, so the
        // earlier holder sees the new name and address too.
        QCOMPARE(otherRecorder.presets.value(0), first);
        QCOMPARE(first->stationName(), QString("Second"));
        QCOMPARE(first->currentUrl(), QString("http://s9/b"));
        QCOMPARE(PresetCache::find("S9"), first);
    }

    // A station met for the first time is stamped with the local time of
    // its list, as any new preset is; a later list does not move the stamp.
    void aNewPresetIsStampedWithTheTimeOfItsList()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        const QString reply = stationsReply({stationXml("N7", "Newly Met", "http://n7/")});
        // The stamp can't be predicted, so it is bracketed by the clock read just before and just
        // after the feed.
        const QDateTime before = QDateTime::currentDateTime();
        feed(api, recorder, BaseRadioAPI::RequestSearch, 0, reply, 3);
        const QDateTime after = QDateTime::currentDateTime();
        const Preset::PresetPtr preset = recorder.presets.value(0);
        QVERIFY(preset);
        const QDateTime stamp = preset->lastPlayed();
        QCOMPARE(stamp.timeSpec(), Qt::LocalTime);
        QVERIFY2(stamp >= before && stamp <= after, qPrintable(stamp.toString(Qt::ISODateWithMs)));
        // The same list again must report the same preset with its stamp unmoved.
        feed(api, recorder, BaseRadioAPI::RequestSearch, 0, reply, 1);
        QCOMPARE(recorder.presets.value(0), preset);
        QCOMPARE(preset->lastPlayed(), stamp);
    }

    void parsingAStationTextReportsNothingAndKeepsTheStation()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        // Reads the text within the call and leaves the result in getStation(), with no signals
        // and no entry in PresetCache.
        api.parseStationsText(stationsReply({stationXml("T1", "Text One", "http://t1/")}));
        QVERIFY(recorder.lines.isEmpty());
        QVERIFY(recorder.presets.isEmpty());
        QCOMPARE(api.getStation()->GetName(), QString("Text One"));
        QCOMPARE(api.getStation()->GetURL(), QString("http://t1/"));
        QVERIFY(!PresetCache::find("T1"));

        // The silence must not last: an ordinary reply through the same client is reported again.
        feed(api, recorder, BaseRadioAPI::RequestSearch, 0, stationsReply({stationXml("T2", "Next", "http://t2/")}), 1);
        QCOMPARE(recorder.presets.size(), 1);
    }

    void ownStationsWithoutAKnownDateTakeItFromTheRecentStations_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QDateTime>("lastPlayed");
        const QDateTime recent(QDate(2020, 2, 3), QTime(4, 5, 6));
        QTest::newRow("a date of the service") << "6/7/2021 1:02:03 PM" << QDateTime(QDate(2021, 6, 7), QTime(13, 2, 3));
        // The service's date in year 1 counts as no date, so the time is taken from the recent
        // station with the same ID.
        QTest::newRow("year 1") << "1/1/0001 12:00:00 AM" << recent;
        QTest::newRow("no date") << "never" << recent;
    }
    void ownStationsWithoutAKnownDateTakeItFromTheRecentStations()
    {
        QFETCH(QString, sent);
        QFETCH(QDateTime, lastPlayed);
        Presets recent;
        Preset played;
        played.setStationId("e3");
        played.setStationName("Played");
        played.setCurrentUrl("http://own/3");
        played.setLastPlayed(QDateTime(QDate(2020, 2, 3), QTime(4, 5, 6)));
        recent.insert(Preset::PresetPtr::create(played));
        // The client class keeps this pointer for all its instances, and the list is a local of
        // this test.
        BrontalRadioAPI::setRecentStations(&recent);
        BrontalRadioAPI api;
        QDateTime reported;
        // The date is copied during the signal, while the station is there to be read.
        connect(&api, &BaseRadioAPI::signal_stationFound, this,
                [&](const BASS::Station* s) { reported = s->GetLastPlayed(); });
        Recorder recorder(api);
        feed(api, recorder, BaseRadioAPI::RequestCustom, BrontalRadioAPI::ExternalStations,
             "<s><station><COL_ID>e3</COL_ID><COL_NAME>Own</COL_NAME><COL_DATE_LAST_PLAYED>" + sent
                 + "</COL_DATE_LAST_PLAYED></station></s>",
             1);
        // Taken back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the class pointing at a list that no longer exists.
        BrontalRadioAPI::setRecentStations(nullptr);
        QCOMPARE(reported, lastPlayed);
    }

    void dataThatIsNotXmlFailsTheRequest()
    {
        // The closing tag Radio doesn't match RadioStations, so the XML breaks after the name was
        // read but before the station ends.
        m_server.route(kListPath, HttpRoute::text("<stations><RadioStations><StationName>A</StationName></Radio>"
                                                  "</stations>",
                                                  "text/xml"));
        BrontalRadioAPI api;
        Recorder recorder(api);
        QVERIFY(api.searchStations("broken", true) != 0);
        QVERIFY(recorder.waitFor("error "));
        const QString error = recorder.linesStartingWith("error ").first();
        // Code 2 and the fixed sentence are followed by the detail in bold. Its wording is not
        // compared, only that it is enclosed.
        QVERIFY2(error.startsWith("error 2 The data returned from the server was not in the correct format.<br><b>"),
                 qPrintable(error));
        QVERIFY(error.endsWith("</b>"));
        // The half-read station must not be reported along with the error.
        QVERIFY(recorder.linesStartingWith("station ").isEmpty());
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBrontalRadioApiReplies)
#include "test_brontalradioapi_replies.moc"
