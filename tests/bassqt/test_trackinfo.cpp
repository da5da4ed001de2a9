/*
 * Checks how a track record takes in its texts, derives ids and display strings, copies and clears
 * itself, and travels to and from XML. The helpers at the top build tracks and run the XML element
 * code on its own, while the file tests go through WriteTracksFile and ReadTracksFile, which work
 * on a hash of shared tracks keyed by id. Functions ending in _data fill a table, and Qt Test runs
 * the function of the same name once for each row. The tests share one temporary folder and keep
 * apart by using different file names.
 */
#include "bassqt/trackinfo.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using BASS::TrackInfo;
using BASS::TrackInfoHash;
using TestSupport::ModalBoxHelper;

namespace {

// The day, minute and second are single digits, so the expected texts also pin the padding:
// "14:07" for the time and "Mar 5 14:07:09" in the XML.
const QDateTime kHeard(QDate(2024, 3, 5), QTime(14, 7, 9));

// Gives a shared pointer because the hashes passed to the file functions hold their tracks that
// way. The unique id stays unset, so GetKey falls back to the id.
QSharedPointer<TrackInfo> makeTrack(const QString& id, const QString& artist, const QString& title)
{
    auto track = QSharedPointer<TrackInfo>::create();
    track->SetID(id);
    track->SetArtist(artist);
    track->SetTitle(title);
    return track;
}

// Every stored field set.
QSharedPointer<TrackInfo> makeFullTrack()
{
    // The ampersand and angle brackets here and in the URL must be escaped in XML, so a writer
    // that pastes raw text fails the element test.
    auto track = makeTrack("ID1", "Miles & Co", "So <What>");
    track->SetUniqueID("U1");
    track->SetStation("Jazz FM");
    track->SetURL("http://jazz.example/track?a=1&b=2");
    track->SetFile("/music/so what.mp3");
    track->SetGenre("Jazz");
    track->SetPreview("http://preview");
    track->SetVideoID("vid42");
    track->SetDateTime(kHeard);
    track->SetDuration("545");
    track->SetWishList(true);
    track->SetVideo(true);
    return track;
}

// Runs WriteXml without starting a document, so the result is the bare track element with no
// declaration or root around it.
QByteArray trackXml(const TrackInfo& track)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    track.WriteXml(writer);
    return xml;
}

// ReadXml expects the reader to stand on the start tag of the track already, so the helper steps
// onto the first element before handing the reader over.
TrackInfo readTrackXml(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    TrackInfo track;
    track.ReadXml(reader);
    return track;
}

// One flat colour lets a test tell pictures apart by sampling a single pixel away from the edge.
QPixmap solid(Qt::GlobalColor color)
{
    QPixmap picture(8, 8);
    picture.fill(color);
    return picture;
}

} // namespace

// Each private slot is a test of its own and builds its own tracks, so the tests don't depend on
// the order they run in. Only the temporary folder is shared.
class TestTrackInfo : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. A failure here skips that
    // test, so no test tries to write into a folder that could not be made.
    void init()
    {
        QVERIFY(m_dir.isValid());
    }

    // Ids are the upper-case hex stringHash101 of the lower-case text,
    // worked out from the hash's definition.
    void artistAndTitleFromOneText_data()
    {
        // An empty id column means that some id must be made but its value isn't checked.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isVideo");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("video");
        // The text splits at the first " - " only, so the second separator stays in the title.
        QTest::newRow("the rest is the title") << "Artist - Live - 1999" << false << "Artist" << "Live - 1999"
                                               << "" << false;
        // A hyphen without blanks around it is no separator, which keeps "Jay-Z" whole.
        QTest::newRow("hyphen in the artist") << "Jay-Z - Song" << false << "Jay-Z" << "Song" << "" << false;
        // Without a separator the whole text becomes the artist and the title isn't touched. It is
        // empty here because the track is new.
        QTest::newRow("video keeps the old title") << "Just a name" << true << "Just a name" << "" << "9DB07056"
                                                   << true;
        QTest::newRow("empty parts kept") << " - Title" << false << "" << "Title" << "" << false;
    }

    void artistAndTitleFromOneText()
    {
        QFETCH(QString, text);
        QFETCH(bool, isVideo);
        TrackInfo track;
        // The track has no id yet, so this call also has to make one from the text, and with it
        // the video flag may be set.
        track.SetArtistTitle(text, isVideo);
        QTEST(track.GetArtist(), "artist");
        QTEST(track.GetTitle(), "title");
        QTEST(track.IsVideo(), "video");
        QFETCH(QString, id);
        if (!id.isEmpty())
            QCOMPARE(track.GetID(), id);
        else
            QVERIFY(!track.GetID().isEmpty());
    }

    // The counterpart of the table above for a track that already has data: a text without a
    // separator replaces the artist, while the title and the id set earlier survive.
    void oneTextKeepsTheTitleAndAGivenId()
    {
        TrackInfo track;
        track.SetID("GIVEN");
        track.SetTitle("Old title");
        track.SetArtistTitle("Band", true);
        QCOMPARE(track.GetArtist(), QString("Band"));
        QCOMPARE(track.GetTitle(), QString("Old title"));
        QCOMPARE(track.GetID(), QString("GIVEN"));
        // The video flag comes only with a new id.
        QVERIFY(!track.IsVideo());
    }

    // A played song has no id; its bookmark goes by the one its text gives,
    // in any letter case.
    void theBookmarkIdIsTheIdElseTheTextsId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sameAs");
        // With an id given, the sameAs column isn't used.
        QTest::newRow("given id") << "GIVEN" << "A" << "B" << "";
        // The lower-case text must lead to the same id as "Miles Davis" and "So What", which shows
        // that letter case is dropped before hashing.
        QTest::newRow("from the text") << "" << "Miles Davis" << "So What" << "miles davis - so what";
        QTest::newRow("artist alone") << "" << "Solo" << "" << "SOLO";
        // No text at all gives an empty bookmark id, not the hash of an empty text.
        QTest::newRow("nothing") << "" << "" << "" << "";
    }

    void theBookmarkIdIsTheIdElseTheTextsId()
    {
        QFETCH(QString, id);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, sameAs);
        TrackInfo track;
        track.SetID(id);
        track.SetArtist(artist);
        track.SetTitle(title);
        // The expected id comes from a second track that takes the text in one piece, so the test
        // needs no hash values and ties GetBookmarkID to SetArtistTitle.
        TrackInfo named;
        named.SetArtistTitle(sameAs, false);
        QCOMPARE(track.GetBookmarkID(), id.isEmpty() ? named.GetID() : id);
        // Asking for the bookmark id must not store it: a track without an id still has none
        // afterwards.
        QCOMPARE(track.GetID(), id);
    }

    // The video flag is asked for here, yet it must stay off because no new id is made.
    void emptyTextMakesNoId()
    {
        TrackInfo track;
        track.SetArtistTitle("", true);
        QVERIFY(track.GetID().isEmpty());
        QVERIFY(!track.IsVideo());
    }

    void displayTexts_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("cut");
        // The cut text ends before the first bracket and loses the blank in front of it as well.
        QTest::newRow("bracket in title") << "Band" << "Song (Remix)" << "Band - Song (Remix)" << "Band - Song";
        // A bracket at the very start is left alone, as cutting there would leave nothing to show.
        QTest::newRow("bracket first") << "(Intro)" << "" << "(Intro)" << "(Intro)";
        // Without a title the separator is left out too, so the text isn't "Band - ".
        QTest::newRow("no title") << "Band" << "" << "Band" << "Band";
        // The cut is made on the joined text, so a bracket in the artist takes the title away with
        // it.
        QTest::newRow("bracket in artist") << "Band (UK)" << "Song" << "Band (UK) - Song" << "Band";
    }

    void displayTexts()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        TrackInfo track;
        track.SetArtist(artist);
        track.SetTitle(title);
        QTEST(track.GetArtistTitle(false), "whole");
        QTEST(track.GetArtistTitle(true), "cut");
    }

    // The unique id wins over the id as the key once it is set. Durations count as plain seconds
    // only: "245" gives 245, but "4:05", the same length written as minutes and seconds, gives 0.
    void keysTimesAndDurations()
    {
        TrackInfo track;
        track.SetID("ID");
        QCOMPARE(track.GetKey(), QString("ID"));
        track.SetUniqueID("UID");
        QCOMPARE(track.GetKey(), QString("UID"));
        track.SetDateTime(kHeard);
        QCOMPARE(track.GetTimeText(), QString("14:07"));
        track.SetDuration("245");
        QCOMPARE(track.GetDurationSeconds(), 245);
        track.SetDuration("4:05");
        QCOMPARE(track.GetDurationSeconds(), 0);
    }

    // The pattern needs at least one character, so an empty id fails as well.
    void uniqueIdsAreUpperCaseHex()
    {
        TrackInfo track;
        track.GenerateUniqueID();
        QVERIFY(QRegularExpression("^[0-9A-F]+$").match(track.GetUniqueID()).hasMatch());
    }

    // Songs of one stream may come within the same second.
    void idsMadeTogetherDiffer()
    {
        // A set drops duplicates, so a single repeated id would leave fewer than 1000 entries. The
        // loop is quick enough that many ids are made within one clock tick.
        QSet<QString> ids;
        TrackInfo track;
        for (int i = 0; i < 1000; ++i) {
            track.GenerateUniqueID();
            ids.insert(track.GetUniqueID());
        }
        QCOMPARE(ids.size(), 1000);
    }

    // The ids differ from the start and must not matter. Only the station is changed between the
    // two checks, so it alone accounts for the different answer.
    void sameMeansArtistTitleAndStation()
    {
        const auto a = makeTrack("1", "A", "T");
        const auto b = makeTrack("2", "A", "T");
        QVERIFY(a->IsSame(*b));
        b->SetStation("Other");
        QVERIFY(!a->IsSame(*b));
    }

    void clearKeepsIdsDateAndDuration()
    {
        // Starts with all the fields filled, and the three below that makeFullTrack leaves out, so
        // that each check after Clear sees a real change or a real survivor.
        const auto track = makeFullTrack();
        track->SetChecked(true);
        track->SetHasVideoLink(true);
        track->SetCoverArt(solid(Qt::red));
        track->Clear();
        QCOMPARE(track->GetID(), QString("ID1"));
        // GetKey prefers the unique id, so "U1" shows that it was kept as well as "ID1".
        QCOMPARE(track->GetKey(), QString("U1"));
        QCOMPARE(track->GetVideoID(), QString("vid42"));
        QCOMPARE(track->GetDateTime(), kHeard);
        QCOMPARE(track->GetDuration(), QString("545"));
        QVERIFY(track->IsArtistEmpty() && track->GetTitle().isEmpty() && track->GetStation().isEmpty());
        QVERIFY(track->GetURL().isEmpty() && track->GetFile().isEmpty());
        QVERIFY(track->GetGenre().isEmpty() && track->GetPreview().isEmpty());
        QVERIFY(!track->IsWishList() && !track->IsVideo() && !track->IsChecked() && !track->HasVideoLink());
        QVERIFY(track->IsCoverArtEmpty());
    }

    void aCopysCoverArtIsItsOwn_data()
    {
        QTest::addColumn<bool>("originalHasCover");
        QTest::addColumn<bool>("assigned"); // else copy-constructed
        QTest::newRow("copy of a track with a cover") << true << false;
        QTest::newRow("assigned from a track with a cover") << true << true;
        QTest::newRow("copy of a track without a cover") << false << false;
        QTest::newRow("assigned from a track without a cover") << false << true;
    }

    // As a history entry copied from a stream's track keeps the cover it
    // had when the stream's track gets the next song's.
    void aCopysCoverArtIsItsOwn()
    {
        QFETCH(bool, originalHasCover);
        QFETCH(bool, assigned);
        TrackInfo original;
        QVERIFY(original.IsCoverArtEmpty());
        if (originalHasCover)
            original.SetCoverArt(solid(Qt::red));
        // Both kinds of copy are made in each row, and the assigned column picks the one under
        // test.
        TrackInfo constructed(original);
        TrackInfo assignedCopy;
        assignedCopy = original;
        // Has to be a reference: a plain variable would be one more copy, and the test would no
        // longer look at the assigned one.
        TrackInfo& other = assigned ? assignedCopy : constructed;
        QCOMPARE(other.IsCoverArtEmpty(), !originalHasCover);

        // Changing the copy must not reach the original, whether that one holds a red picture or
        // none.
        other.SetCoverArt(solid(Qt::blue));
        QVERIFY(!other.IsCoverArtEmpty());
        QCOMPARE(original.IsCoverArtEmpty(), !originalHasCover);
        if (originalHasCover) {
            const QColor kept = original.GetCoverArt().toImage().pixelColor(4, 4);
            // Wide limits instead of an exact colour let the picture be stored in another pixel
            // format. Pure red is 255, 0, 0 and pure blue 0, 0, 255, so the two can't be confused.
            QVERIFY2(kept.red() > 200 && kept.blue() < 50, qPrintable(kept.name()));
        }
        const QColor own = other.GetCoverArt().toImage().pixelColor(4, 4);
        QVERIFY2(own.blue() > 200 && own.red() < 50, qPrintable(own.name()));

        // Setting the original's afterwards leaves the copy's too.
        original.SetCoverArt(solid(Qt::green));
        // Green has no blue part, so a value above 200 means that the copy still shows its own
        // picture.
        QVERIFY(other.GetCoverArt().toImage().pixelColor(4, 4).blue() > 200);

        // Clearing one copy leaves the others their picture.
        other.Clear();
        // By now the original holds the green picture in all rows, also in those where it began
        // without one.
        QVERIFY(!original.IsCoverArtEmpty());
    }

    // Compares the whole text, so names, order and escaping are all fixed. The trackName child is
    // put together from artist and title, and dates use the English text form. Changing any of
    // this changes the format of saved files.
    void trackElementHasEveryChildInOrder()
    {
        const QByteArray xml = trackXml(*makeFullTrack());
        QCOMPARE(QString::fromUtf8(xml),
                 QString("<track>"
                         "<trackUniqueID>U1</trackUniqueID>"
                         "<trackID>ID1</trackID>"
                         "<trackName>Miles &amp; Co - So &lt;What&gt;</trackName>"
                         "<trackArtist>Miles &amp; Co</trackArtist>"
                         "<trackTitle>So &lt;What&gt;</trackTitle>"
                         "<trackURL>http://jazz.example/track?a=1&amp;b=2</trackURL>"
                         "<trackStation>Jazz FM</trackStation>"
                         "<trackFile>/music/so what.mp3</trackFile>"
                         "<trackGenre>Jazz</trackGenre>"
                         "<trackDateTime>Tue Mar 5 14:07:09 2024</trackDateTime>"
                         "<trackPreview>http://preview</trackPreview>"
                         "<trackDuration>545</trackDuration>"
                         "<WishList>yes</WishList>"
                         "<Video>yes</Video>"
                         "<VideoID>vid42</VideoID>"
                         "</track>"));

        // A new track still writes each child: empty texts as an open and close tag, the two flags
        // as "no", and an unset date as empty text.
        TrackInfo empty;
        QCOMPARE(QString::fromUtf8(trackXml(empty)),
                 QString("<track><trackUniqueID></trackUniqueID><trackID></trackID><trackName></trackName>"
                         "<trackArtist></trackArtist><trackTitle></trackTitle><trackURL></trackURL>"
                         "<trackStation></trackStation><trackFile></trackFile><trackGenre></trackGenre>"
                         "<trackDateTime></trackDateTime><trackPreview></trackPreview>"
                         "<trackDuration></trackDuration><WishList>no</WishList><Video>no</Video>"
                         "<VideoID></VideoID></track>"));
    }

    void fileRoundTripKeepsEveryStoredField()
    {
        const QString path = m_dir.filePath("bookmarks_audio.xml");
        const auto full = makeFullTrack();
        // These three are set only so that the checks further down can show that they don't reach
        // the file.
        full->SetChecked(true);
        full->SetHasVideoLink(true);
        full->SetCoverArt(solid(Qt::red));
        // Holds one letter from Latin-1 and one far outside it, so an 8-bit encoding would lose
        // the second. Its empty fields also test how blanks are read back.
        const auto plain = makeTrack("ID2", QStringLiteral("Bj\u00f6rk \u4e16"), "");
        TrackInfoHash tracks{{full->GetID(), full}, {plain->GetID(), plain}};
        QVERIFY(TrackInfo::WriteTracksFile(path, tracks));

        TrackInfoHash read;
        QVERIFY(TrackInfo::ReadTracksFile(path, read));
        QCOMPARE(read.keys().size(), 2);
        const auto back = read.value("ID1");
        // A key that is missing gives a null pointer, so this check has to come before the first
        // access through it.
        QVERIFY(back);
        QCOMPARE(back->GetUniqueID(), QString("U1"));
        QCOMPARE(back->GetArtist(), full->GetArtist());
        QCOMPARE(back->GetTitle(), full->GetTitle());
        QCOMPARE(back->GetStation(), full->GetStation());
        QCOMPARE(back->GetURL(), full->GetURL());
        QCOMPARE(back->GetFile(), full->GetFile());
        QCOMPARE(back->GetGenre(), full->GetGenre());
        QCOMPARE(back->GetPreview(), full->GetPreview());
        QCOMPARE(back->GetVideoID(), full->GetVideoID());
        QCOMPARE(back->GetDateTime(), kHeard);
        QCOMPARE(back->GetDuration(), QString("545"));
        QVERIFY(back->IsWishList());
        QVERIFY(back->IsVideo());
        // Not stored
        QVERIFY(!back->IsChecked());
        QVERIFY(!back->HasVideoLink());
        QVERIFY(back->IsCoverArtEmpty());

        const auto other = read.value("ID2");
        QCOMPARE(other->GetArtist(), QStringLiteral("Bj\u00f6rk \u4e16"));
        QVERIFY(!other->IsWishList() && !other->IsVideo());
        // The unset date was written as empty text, and that must come back as a null date, not as
        // some default day.
        QVERIFY(other->GetDateTime().isNull());
    }

    // Looks at the raw bytes, since an XML reader would decode them and hide the encoding.
    void documentIsUtf8WithDeclarationAndRoot()
    {
        const QString path = m_dir.filePath("doc.xml");
        const auto track = makeTrack("X", QStringLiteral("\u00e9"), "");
        QVERIFY(TrackInfo::WriteTracksFile(path, {{"X", track}}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tracks><track>"));
        // The letter is one character in memory but the two bytes C3 A9 in UTF-8.
        QVERIFY(bytes.contains("<trackArtist>\xc3\xa9</trackArtist>"));
        // Trimming allows for a line break after the root element.
        QVERIFY(bytes.trimmed().endsWith("</track></tracks>"));
    }

    void tracksWithoutArtistAreLeftOut()
    {
        const QString path = m_dir.filePath("no_artist.xml");
        // Track A has an id and a title, so the missing artist is the only reason for it to be
        // dropped. The test sees just the round trip, not whether writing or reading leaves it
        // out.
        TrackInfoHash tracks{{"A", makeTrack("A", "", "Title only")}, {"B", makeTrack("B", "Band", "")}};
        QVERIFY(TrackInfo::WriteTracksFile(path, tracks));
        TrackInfoHash read;
        QVERIFY(TrackInfo::ReadTracksFile(path, read));
        QCOMPARE(read.keys(), QStringList({"B"}));
    }

    // The flags are compared as exact text, with no trimming and no change of case. Whatever isn't
    // "yes" reads as off, including an empty element.
    void onlyExactYesIsTrue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("Yes") << "Yes" << false;
        QTest::newRow("YES") << "YES" << false;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("blank around") << " yes" << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlyExactYesIsTrue()
    {
        QFETCH(QString, text);
        QFETCH(bool, on);
        // The same marker stands in both elements, so one arg call fills both flags with the text
        // under test.
        const QString xml = QString("<track><WishList>%1</WishList><Video>%1</Video></track>").arg(text);
        const TrackInfo track = readTrackXml(xml.toUtf8());
        QCOMPARE(track.IsWishList(), on);
        QCOMPARE(track.IsVideo(), on);
    }

    void readingSkipsUnknownElementsAndKeepsMissingFields()
    {
        // Two traps are built in: trackName would give the artist "Ignored", and the trackArtist
        // inside the unknown element would give "nested". Unknown elements must therefore be
        // skipped with all their children.
        QXmlStreamReader reader(QByteArray("<tracks><track><trackName>Ignored - Name</trackName>"
                                           "<extra><trackArtist>nested</trackArtist></extra>"
                                           "<trackArtist>Band</trackArtist></track>"
                                           "<track><trackArtist>Next</trackArtist></track></tracks>"));
        // Two steps are needed: the first lands on the root, the second on the track that ReadXml
        // is to read.
        reader.readNextStartElement();
        reader.readNextStartElement();
        TrackInfo track;
        // The document has no element for title or duration, so these values must outlast the
        // reading. ReadXml fills in what it finds and doesn't reset the rest.
        track.SetTitle("kept");
        track.SetDuration("60");
        track.ReadXml(reader);
        QCOMPARE(track.GetArtist(), QString("Band"));
        QCOMPARE(track.GetTitle(), QString("kept"));
        QCOMPARE(track.GetDuration(), QString("60"));
        // Reading stopped at the end of its own element.
        QVERIFY(reader.isEndElement());
        // Had the reading run past its end tag, the second track would be lost here. A loop over
        // several tracks relies on this.
        QVERIFY(reader.readNextStartElement());
        QCOMPARE(reader.name().toString(), QString("track"));
    }

    // A date that can't be parsed is no error for the track, it just leaves the date unset.
    void unreadableDateIsNull()
    {
        const TrackInfo track = readTrackXml("<track><trackDateTime>someday</trackDateTime></track>");
        QVERIFY(track.GetDateTime().isNull());
    }

    void documentsAddTheirTracks_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("tracks");
        // The hash starts with SAME=Before and OTHER=Kept.
        QTest::newRow("duplicate ids keep the later track")
            << QByteArray("<?xml version=\"1.0\"?><tracks>"
                          "<track><trackID>SAME</trackID><trackArtist>First</trackArtist></track>"
                          "<track><trackID>SAME</trackID><trackArtist>Second</trackArtist></track></tracks>")
            << QStringList({"OTHER=Kept", "SAME=Second"});
        // The root has another name and the track lies one level deeper, so the search may not
        // depend on the tracks element.
        QTest::newRow("tracks anywhere in the document")
            << QByteArray("<root><group><track><trackID>N</trackID><trackArtist>Deep</trackArtist></track></group>"
                          "</root>")
            << QStringList({"N=Deep", "OTHER=Kept", "SAME=Before"});
        // Track A is complete and kept. Track B breaks off inside an end tag, so it must not be
        // added half read.
        QTest::newRow("broken xml keeps the tracks read so far")
            << QByteArray("<tracks><track><trackID>A</trackID><trackArtist>Whole</trackArtist></track>"
                          "<track><trackID>B</trackID><trackArtist>Cut</trackArt")
            << QStringList({"A=Whole", "OTHER=Kept", "SAME=Before"});
        QTest::newRow("not xml") << QByteArray("just text") << QStringList({"OTHER=Kept", "SAME=Before"});
    }

    void documentsAddTheirTracks()
    {
        QFETCH(QByteArray, document);
        const QString path = m_dir.filePath("read.xml");
        writeFile(path, document);
        // The hash is filled beforehand to show that reading merges: SAME is replaced when the
        // document has that id, and OTHER always stays.
        TrackInfoHash tracks{{"SAME", makeTrack("SAME", "Before", "")}, {"OTHER", makeTrack("OTHER", "Kept", "")}};
        // True is expected for the broken rows too, so the result tells that the file could be
        // opened, not that its XML was whole.
        QVERIFY(TrackInfo::ReadTracksFile(path, tracks));
        QStringList found;
        for (auto it = tracks.cbegin(); it != tracks.cend(); ++it)
            found << it.key() + "=" + it.value()->GetArtist();
        // Sorting makes the comparison independent of the order in which the hash hands out its
        // entries.
        found.sort();
        QTEST(found, "tracks");
    }

    // A missing file is a normal case for reading, so the caller learns of it from the result
    // alone. Writing differs and shows a box.
    void missingFileGivesFalseWithoutABox()
    {
        ModalBoxHelper boxes;
        TrackInfoHash tracks;
        QVERIFY(!TrackInfo::ReadTracksFile(m_dir.filePath("missing.xml"), tracks));
        QVERIFY(tracks.isEmpty());
        QCOMPARE(boxes.boxes().size(), 0);
    }

    void unwritablePathShowsTheErrorAndGivesFalse()
    {
        const QString path = m_dir.filePath("no such folder/bookmarks_audio.xml");
        // Must exist before the call, so that it is there to catch the box that the call opens.
        ModalBoxHelper boxes;
        QVERIFY(!TrackInfo::WriteTracksFile(path, {{"A", makeTrack("A", "Band", "")}}));
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).icon, QMessageBox::Critical);
        // The box shows the full path, an empty line and then the system's own error text.
        QCOMPARE(boxes.boxes().at(0).text, path + "\n\nNo such file or directory");
        // The folder isn't created on the way, so the path still doesn't exist.
        QVERIFY(!QFile::exists(path));
    }

    // XML 1.0 has no place for these control characters, and a reader stops at them. They have to
    // be dropped while the text around them stays, so "Ti", escape, "tle" comes back as "Title".
    void controlCharactersDoNotStopSaving()
    {
        const QString path = m_dir.filePath("control.xml");
        // An older file is in place first, so saving has to replace it and not merely create a new
        // one.
        writeFile(path, "old");
        const auto track = makeTrack("C", QString("Band\x01"), QString("Ti\x1btle"));
        QVERIFY(TrackInfo::WriteTracksFile(path, {{"C", track}}));
        TrackInfoHash read;
        QVERIFY(TrackInfo::ReadTracksFile(path, read));
        QCOMPARE(read.value("C")->GetArtist(), QString("Band"));
        QCOMPARE(read.value("C")->GetTitle(), QString("Title"));
    }

    // The second document is shorter than the first. Writing neither merges with the old tracks
    // nor leaves the old file's tail behind the new end.
    void rewritingReplacesTheWholeFile()
    {
        const QString path = m_dir.filePath("rewrite.xml");
        QVERIFY(TrackInfo::WriteTracksFile(path, {{"A", makeTrack("A", "One", "")}, {"B", makeTrack("B", "Two", "")}}));
        QVERIFY(TrackInfo::WriteTracksFile(path, {{"C", makeTrack("C", "Three", "")}}));
        TrackInfoHash read;
        QVERIFY(TrackInfo::ReadTracksFile(path, read));
        QCOMPARE(read.keys(), QStringList({"C"}));
    }

private:
    // Truncates, since the data rows reuse one file name. The file is closed when the function
    // returns, so the content is on disk before the caller reads it. QVERIFY leaves only this
    // helper, not the test that called it.
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Lives as long as the test object and deletes the folder with all its files at the end.
    QTemporaryDir m_dir;
};

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included after
// it.
VELMORA_TEST_MAIN(TestTrackInfo)
#include "test_trackinfo.moc"
