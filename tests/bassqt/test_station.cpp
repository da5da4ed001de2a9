/*
 * Checks the station record: its fields, its list of streams and its separate current stream, and
 * the texts and comparisons derived from them. The copy, assignment and take tests share a pair of
 * helpers: fill sets a station up and verifyFilled reads it back from whatever station should now
 * hold the same data. The other tests start from a new Station and set just the fields they need.
 * Tests with many inputs take their rows from the matching _data slot.
 */
#include "bassqt/station.h"
#include "tests/support/testmain.h"

using BASS::Station;

namespace {

// Sets just three fields and leaves the rest as the constructor made them. No custom tag is set
// here, for instance, so a station filled with such streams has only its own tag.
StationStream makeStream(const QString& url, int type, int bitrate)
{
    StationStream stream;
    stream.SetURL(url);
    stream.SetType(type);
    stream.SetBitrate(bitrate);
    return stream;
}

// A station with every field set and three streams, the second current.
void fill(Station& station)
{
    station.SetName("Jazz & Blues");
    station.SetWebsite("http://jazz.example");
    station.SetNetwork("Net");
    station.SetRegion("Europe");
    station.SetCountry("Germany");
    // The tail is there on purpose: GetComment cuts the text off where the credentials begin, so
    // verifyFilled expects "Smooth|", with the bar kept.
    station.SetComment("Smooth|Username=bob|Password=secret|");
    station.SetGenre("Jazz, Blues");
    station.SetTags("smooth");
    // Not read back by verifyFilled. clearResetsEveryField is the test that looks at it after a
    // fill.
    station.SetCustomTag("station tag");
    station.SetLogo("logo.png");
    station.SetCountryState("Bavaria");
    station.SetCity("Munich");
    station.SetLocation("Germany, Bavaria");
    station.SetConnectOption(true);
    station.SetDateAdded(QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)));
    station.SetLastPlayed(QDateTime(QDate(2024, 6, 7), QTime(8, 9, 10)));
    station.SetItemData(0x1234);
    station.SetCounter(5);
    station.SetPlayCount(17);
    // The two flags combine to 6, the plain number that verifyFilled compares with.
    station.SetChangeFlags(Station::FlagPlaying | Station::FlagRecording);
    station.SetFavorite(1);
    station.SetPresetNumber(3);
    station.SetOpenAsWebsite(1);
    station.SetStationID("ABC123");
    station.SetBroadcaster("Caster");
    station.SetMetadata(1);
    station.SetRecordingFormat("%StationName%");
    station.SetRecordingDateFormat("yyyy");
    station.SetRecordingFolder("/rec");
    station.SetMarked(true);
    station.SetLastURLFlag(true);
    station.SetMembersOnly(true);
    station.SetExternal(true);
    station.AddStream(makeStream("http://a", 1, 128), false);
    station.AddStream(makeStream("http://b", 3, 64), true);
    station.AddStream(makeStream("http://c", 4, 96), false);
}

// Mirrors fill, so a value changed in one has to be changed in the other. A failed QCOMPARE
// normally returns from this helper only: the failure is recorded, but the calling test goes on
// with its next line.
void verifyFilled(const Station& station)
{
    QCOMPARE(station.GetName(), QString("Jazz & Blues"));
    QCOMPARE(station.GetWebsite(), QString("http://jazz.example"));
    QCOMPARE(station.GetNetwork(), QString("Net"));
    QCOMPARE(station.GetRegion(), QString("Europe"));
    QCOMPARE(station.GetCountry(), QString("Germany"));
    QCOMPARE(station.GetComment(), QString("Smooth|"));
    QCOMPARE(station.GetGenre(), QString("Jazz, Blues"));
    QCOMPARE(station.GetTags(), QString("smooth"));
    QCOMPARE(station.GetLogo(), QString("logo.png"));
    QCOMPARE(station.GetCountryState(), QString("Bavaria"));
    QCOMPARE(station.GetCity(), QString("Munich"));
    QCOMPARE(station.GetLocation(), QString("Germany, Bavaria"));
    QVERIFY(station.HasConnectOption());
    QCOMPARE(station.GetDateAdded(), QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(station.GetLastPlayed(), QDateTime(QDate(2024, 6, 7), QTime(8, 9, 10)));
    QCOMPARE(station.GetItemData(), quintptr(0x1234));
    QCOMPARE(station.GetCounter(), 5);
    QCOMPARE(station.GetPlayCount(), 17);
    QCOMPARE(station.GetChangeFlags(), 6);
    QVERIFY(station.IsFavorite());
    QCOMPARE(station.GetPresetNumber(), 3);
    QCOMPARE(station.GetOpenAsWebsite(), 1);
    QCOMPARE(station.GetStationID(), QString("ABC123"));
    QCOMPARE(station.GetBroadcaster(), QString("Caster"));
    QVERIFY(station.HasMetadata());
    QCOMPARE(station.GetRecordingFormat(), QString("%StationName%"));
    QCOMPARE(station.GetRecordingDateFormat(), QString("yyyy"));
    QCOMPARE(station.GetRecordingFolder(), QString("/rec"));
    QVERIFY(station.IsMarked());
    QVERIFY(station.GetLastURLFlag());
    QVERIFY(station.IsMembersOnly());
    QVERIFY(station.IsExternal());
    QCOMPARE(station.GetURL(), QString("http://b"));
    // The current stream is counted too: AddStream put all three in the list, whether or not they
    // were made current.
    QCOMPARE(station.GetStreams().size(), 3);
    QCOMPARE(station.GetStreams().at(0)->GetURL(), QString("http://a"));
    QCOMPARE(station.GetStreams().at(2)->GetBitrate(), 96);
}

} // namespace

// Each test builds its own Station, so the tests can run alone or in any order.
class TestStation : public QObject
{
    Q_OBJECT
private slots:
    void newStationIsCleared()
    {
        Station station;
        QVERIFY(station.IsEmpty());
        QVERIFY(station.IsStationIDEmpty());
        QVERIFY(!station.IsValid());
        QVERIFY(station.GetStreams().isEmpty());
        QVERIFY(station.GetDateAdded().isNull());
        // The two counts differ at the start: an untouched play count reads "0", while an
        // untouched counter gives an empty text.
        QCOMPARE(station.GetPlayCountText(), QString("0"));
        QCOMPARE(station.GetCounterText(), QString());
        // GetStream can be called with an empty list, because the current stream is a record of
        // its own that exists from the start.
        QCOMPARE(station.GetStream().GetType(), 0);
    }

    void clearResetsEveryField()
    {
        Station station;
        fill(station);
        station.Clear();
        Station fresh;
        // A result of -1 means that no compared field differs. Compare passes over some fields,
        // such as the city, so the checks below look at other fields one by one.
        QCOMPARE(station.Compare(&fresh), -1);
        QVERIFY(station.IsEmpty());
        QVERIFY(station.GetStreams().isEmpty());
        QVERIFY(station.GetCustomTag().isEmpty());
        QVERIFY(!station.HasConnectOption() && !station.IsMarked() && !station.IsMembersOnly());
        QVERIFY(!station.IsExternal() && !station.GetLastURLFlag() && !station.IsFavorite());
        QVERIFY(station.GetLastPlayed().isNull());
        QCOMPARE(station.GetItemData(), quintptr(0));
        QCOMPARE(station.GetChangeFlags(), 0);
        QVERIFY(station.GetStationID().isEmpty() && station.GetCity().isEmpty());
    }

    void copiesAreDeepAndIndependent()
    {
        Station source;
        fill(source);
        Station copy(source);
        verifyFilled(copy);

        Station assigned;
        // The target already owns a stream, so the assignment has to replace the list and not add
        // to it. If the old entry stayed, verifyFilled would find four streams instead of three.
        assigned.AddStream(makeStream("http://old", 2, 32), true);
        assigned = source;
        verifyFilled(assigned);

        // The stream records are copies of their own.
        for (int i = 0; i < 3; ++i)
            QVERIFY(assigned.GetStreams().at(i) != source.GetStreams().at(i));
        // Changes the source in each place that holds stream data: a list record, the current
        // stream and then the list itself. The current stream has to be changed separately because
        // it is not the same object as its list entry. Anything shared with the copies would show
        // up in the checks that follow.
        source.GetStreams().at(0)->SetURL("http://changed");
        source.EditStream().SetURL("http://changed");
        source.ClearStreams();
        QCOMPARE(assigned.GetStreams().at(0)->GetURL(), QString("http://a"));
        QCOMPARE(assigned.GetURL(), QString("http://b"));
        QCOMPARE(copy.GetStreams().size(), 3);
    }

    // A taker that held a record of its own ends with the other's whole, the
    // same stream records included, and the other cleared.
    void takingMovesEverythingAndClearsTheOther()
    {
        Station source;
        fill(source);
        // Copies the list of pointers before the take, because the source's own list is empty
        // afterwards. Comparing the lists later compares addresses, so records that were merely
        // copied with equal contents would fail.
        const QList<StationStream*> streams = source.GetStreams();
        Station taker;
        taker.SetName("Old");
        taker.AddStream(makeStream("http://old", 2, 32), true);
        taker.TakeFrom(source);
        verifyFilled(taker);
        QCOMPARE(taker.GetStreams(), streams);
        Station fresh;
        QCOMPARE(source.Compare(&fresh), -1);
        QVERIFY(source.IsEmpty());
        QVERIFY(source.GetStreams().isEmpty());
        // The current stream needs its own check, as an empty list says nothing about it.
        QVERIFY(source.GetStream().IsURLEmpty());
        // Taking from itself must leave the station as it is. Clearing the other side after the
        // move would otherwise wipe the data just taken.
        taker.TakeFrom(taker);
        verifyFilled(taker);
    }

    void selfAssignmentChangesNothing()
    {
        Station station;
        fill(station);
        Station& same = station;
        // Going through a reference avoids the warning that compilers may give for a plain station
        // = station. An assignment that cleared its target before copying would lose everything
        // here, and verifyFilled would notice.
        station = same;
        verifyFilled(station);
    }

    void membersOnlyIsCopied()
    {
        Station source;
        // Sets this flag alone, so a failure points straight at it and not at one of the many
        // fields that fill sets.
        source.SetMembersOnly(true);
        Station target;
        target = source;
        QVERIFY(target.IsMembersOnly());
    }

    void addStreamMakesCurrentOnlyWhenAsked()
    {
        Station station;
        station.AddStream(makeStream("http://a", 1, 128), false);
        // Even the first and only stream in the list does not become current by itself.
        QVERIFY(station.GetURL().isEmpty());
        station.AddStream(makeStream("http://b", 1, 128), true);
        QCOMPARE(station.GetURL(), QString("http://b"));
        QVERIFY(station.HasStreamURL("http://a"));
        // The address is matched exactly, so a different letter case counts as another address.
        QVERIFY(!station.HasStreamURL("HTTP://A"));
        station.ClearStreams();
        QVERIFY(!station.HasStreamURL("http://a"));
        // The current stream is no list entry.
        QCOMPARE(station.GetURL(), QString("http://b"));
    }

    void identityTests()
    {
        Station station;
        station.SetStationID("0");
        // An ID of "0" counts as no ID, just like an empty one. Even so, a station that holds it
        // is no longer empty.
        QVERIFY(station.IsStationIDEmpty());
        QVERIFY(!station.IsEmpty());
        station.SetStationID("");
        station.EditStream().SetURL("http://x");
        // An address in the current stream is enough to make the station not empty, even with no
        // ID and no name, but not enough to make it valid.
        QVERIFY(!station.IsEmpty());
        QVERIFY(!station.IsValid());
        station.SetStationID("42");
        // Address and ID together still fall short; the station becomes valid once the name is set
        // as well.
        QVERIFY(!station.IsValid());
        station.SetName("Name");
        QVERIFY(station.IsValid());
        QVERIFY(!station.IsStationIDEmpty());
    }

    // Qt labels take a single ampersand as the mark of a shortcut key and show a doubled one as a
    // plain ampersand. The label column therefore has each ampersand doubled.
    void namesForLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("inside") << "Rock & Roll" << "Rock && Roll";
        QTest::newRow("leading") << "&Jazz" << "&&Jazz";
        QTest::newRow("none") << "Jazz" << "Jazz";
    }

    void namesForLabels()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        Station station;
        station.SetName(name);
        QCOMPARE(station.GetName(true), label);
        QCOMPARE(station.GetName(false), name);
        // Without an argument the name comes back unchanged, so doubling has to be asked for.
        QCOMPARE(station.GetName(), name);
    }

    // The station's own tag is the fallback: it is returned while the current stream has none and
    // is hidden as soon as that stream gets one.
    void customTagPrefersTheCurrentStream()
    {
        Station station;
        station.SetCustomTag("station");
        QCOMPARE(station.GetCustomTag(), QString("station"));
        station.EditStream().SetCustomTag("stream");
        QCOMPARE(station.GetCustomTag(), QString("stream"));
    }

    // The cut comes where the user name part starts, and the bar before it stays: "Jazz all
    // day|Username=bob|Password=pw|" keeps its first 13 characters. A text without any bar is left
    // whole even if it looks like a user name, whereas a text that starts with credentials and has
    // bars becomes empty.
    void credentialTailsAreRemoved_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no bar") << "Username=bob" << "Username=bob";
        QTest::newRow("credentials") << "Jazz all day|Username=bob|Password=pw|" << "Jazz all day|";
        QTest::newRow("any case") << "Jazz|USERNAME=bob|Password=pw|" << "Jazz|";
        QTest::newRow("bar without credentials") << "Rock|Pop" << "Rock|Pop";
        QTest::newRow("only credentials") << "Username=bob|Password=pw|" << "";
    }

    void credentialTailsAreRemoved()
    {
        QFETCH(QString, comment);
        QFETCH(QString, shown);
        Station station;
        station.SetComment(comment);
        // ParseURLCredentials returns the shortened text itself, and GetComment has to give the
        // same result afterwards.
        QCOMPARE(station.ParseURLCredentials(), shown);
        QCOMPARE(station.GetComment(), shown);
    }

    void setCommentReplacesCredentials()
    {
        Station station;
        station.SetComment("Old|Username=bob|Password=pw|");
        station.SetComment("New");
        // The new text has no bar, so nothing is cut from it, and no part of the old comment may
        // be joined to it.
        QCOMPARE(station.GetComment(), QString("New"));
    }

    void countersAsText()
    {
        Station station;
        station.SetCounter(12);
        station.SetPlayCount(3);
        // A counter above zero is shown as its number, unlike the empty text a new station gives.
        QCOMPARE(station.GetCounterText(), QString("12"));
        QCOMPARE(station.GetPlayCountText(), QString("3"));
    }

    // The second column names the one test that must be true for the type code. It is empty for
    // code 10, so there all six tests must be false.
    void typeTestsFollowTheCurrentStream_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("which");
        QTest::newRow("mp3") << 1 << "mp3";
        QTest::newRow("wma") << 2 << "wma";
        QTest::newRow("aac") << 3 << "aac";
        QTest::newRow("ogg") << 4 << "ogg";
        QTest::newRow("flac") << 6 << "flac";
        QTest::newRow("mp3 pro") << 7 << "mp3pro";
        QTest::newRow("website") << 10 << "";
    }

    void typeTestsFollowTheCurrentStream()
    {
        QFETCH(int, type);
        QFETCH(QString, which);
        Station station;
        // The type is set on the current stream directly, so no list entry is needed.
        station.EditStream().SetType(type);
        // Each row checks all six tests, so overlaps are caught too: type 7 must be MP3 Pro and
        // not also MP3.
        QCOMPARE(station.IsMP3(), which == "mp3");
        QCOMPARE(station.IsWMA(), which == "wma");
        QCOMPARE(station.IsAAC(), which == "aac");
        QCOMPARE(station.IsOGG(), which == "ogg");
        QCOMPARE(station.IsFLAC(), which == "flac");
        QCOMPARE(station.IsMP3Pro(), which == "mp3pro");
    }

    void playingFlag()
    {
        Station station;
        station.SetChangeFlags(Station::FlagRecording);
        // Recording alone does not count as playing, so the test has to look at the one flag and
        // not just for a value other than zero.
        QVERIFY(!station.IsPlaying());
        station.SetChangeFlags(Station::FlagPlaying);
        QVERIFY(station.IsPlaying());
    }

    void realMediaAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("real");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("rtsp any case") << "RTSP://host/live" << true;
        QTest::newRow("ram") << "http://host/live.ram" << true;
        QTest::newRow("smil") << "http://host/live.smil" << true;
        QTest::newRow("rm") << "http://host/live.rm" << true;
        QTest::newRow("upper case smil") << "http://host/live.SMIL" << false;
        QTest::newRow("mp3") << "http://host/live.mp3" << false;
        QTest::newRow("no dot") << "http://localhost/live" << false;
        QTest::newRow("extension is after the last dot") << "http://host.rm/live.m3u" << false;
    }

    void realMediaAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, real);
        Station station;
        // The address comes in as an argument, so an otherwise untouched station is enough.
        QCOMPARE(station.IsRealMediaURL(url), real);
    }

    // The number tells which field differs, and -1 stands for no difference that counts.
    // Credentials are left out of the comparison: both comments shorten to "Smooth|", so the
    // result is -1. A name that differs only in letter case still gives 4.
    void compareNamesTheFirstDifferentField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("result");
        QTest::newRow("website") << "website" << 2;
        QTest::newRow("genre") << "genre" << 3;
        QTest::newRow("name") << "name" << 4;
        QTest::newRow("country") << "country" << 6;
        QTest::newRow("region") << "region" << 5;
        QTest::newRow("network") << "network" << 7;
        QTest::newRow("comment") << "comment" << 8;
        QTest::newRow("credentials only") << "credentials" << -1;
        QTest::newRow("other fields do not count") << "city" << -1;
        QTest::newRow("letter case counts") << "name case" << 4;
    }

    void compareNamesTheFirstDifferentField()
    {
        QFETCH(QString, field);
        QFETCH(int, result);
        Station a;
        fill(a);
        // Starting from a full copy means that the branch below makes the only difference. A new
        // row needs a branch with the same field text, or the two stay equal and the result is -1.
        Station b(a);
        if (field == "website")
            b.SetWebsite("x");
        else if (field == "genre")
            b.SetGenre("x");
        else if (field == "name")
            b.SetName("x");
        else if (field == "country")
            b.SetCountry("x");
        else if (field == "region")
            b.SetRegion("x");
        else if (field == "network")
            b.SetNetwork("x");
        else if (field == "comment")
            b.SetComment("x");
        else if (field == "credentials")
            b.SetComment("Smooth|Username=eve|Password=other|");
        else if (field == "city")
            b.SetCity("x");
        else if (field == "name case")
            b.SetName(a.GetName().toUpper());
        QCOMPARE(a.Compare(&b), result);
    }

    void compareOrderAndNull()
    {
        Station a;
        Station b;
        // Both network and genre differ from a, so the result shows which is looked at first: 3
        // for the genre, not 7 for the network.
        b.SetNetwork("n");
        b.SetGenre("g");
        // Genre is compared before network.
        QCOMPARE(a.Compare(&b), 3);
        // A null station gives the same -1 as an equal one, so a caller cannot tell the two apart
        // by the result.
        QCOMPARE(a.Compare(nullptr), -1);
    }

    void datesAsText()
    {
        Station station;
        // Without a date both forms give an empty text and not a formatted invalid date.
        QCOMPARE(station.FormatDate(true), QString());
        QCOMPARE(station.FormatDate(false), QString());
        QCOMPARE(station.GetLastPlayedText(false), QString());

        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
        station.SetDateAdded(when);
        station.SetLastPlayed(when);
        // The form chosen by true puts the month first, drops leading zeros from month, day and
        // hour, and uses a 12-hour clock: 14:07:09 on 5 March becomes "3/5/2024 2:07:09 PM".
        QCOMPARE(station.FormatDate(true), QString("3/5/2024 2:07:09 PM"));
        QCOMPARE(station.FormatDate(false), when.toString("ddd d MMM yyyy"));
        QCOMPARE(station.GetLastPlayedText(true), QString("3/5/2024 2:07:09 PM"));
        // In the other form the last played text adds hours and minutes to the date, which
        // FormatDate leaves out.
        QCOMPARE(station.GetLastPlayedText(false), when.toString("ddd d MMM yyyy hh:mm"));
    }

    // The flag has to match the form of the text: the valid text date in the last row is
    // unreadable as the US form and gives a null date, just like "yesterday".
    void dateAddedFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usForm");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
        QTest::newRow("us form") << "3/5/2024 2:07:09 PM" << true << when;
        QTest::newRow("us form morning") << "12/31/2023 9:00:00 AM" << true
                                         << QDateTime(QDate(2023, 12, 31), QTime(9, 0, 0));
        QTest::newRow("text date") << "Tue Mar 5 14:07:09 2024" << false << when;
        QTest::newRow("unreadable us form") << "yesterday" << true << QDateTime();
        QTest::newRow("unreadable text date") << "yesterday" << false << QDateTime();
        QTest::newRow("text date read as us form") << "Tue Mar 5 14:07:09 2024" << true << QDateTime();
    }

    void dateAddedFromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, usForm);
        QFETCH(QDateTime, expected);
        Station station;
        // Sets a date first, so a text that cannot be read has to clear it. Without this line a
        // read that left the old value alone would pass as well.
        station.SetDateAdded(QDateTime::currentDateTime());
        station.SetDateAddedFromText(text, usForm);
        QCOMPARE(station.GetDateAdded(), expected);
        // A null date is what a new station holds, so a failed read has to end in that same state.
        QCOMPARE(station.GetDateAdded().isNull(), expected.isNull());
    }

    void runtimeTypeIsTheDynamicType()
    {
        // Derived overrides nothing, so the inherited function itself has to find the dynamic
        // type, even through a reference to the base.
        class Derived : public Station
        {
        };
        Derived derived;
        const Station& base = derived;
        QVERIFY(base.RuntimeType() == typeid(Derived));
        QVERIFY(Station().RuntimeTypeId() == typeid(Station));
    }
};

VELMORA_TEST_MAIN(TestStation)
#include "test_station.moc"
