/*
 * Checks the song record and the list that holds songs. Many tests are tables: a data function
 * gives text and expected results, and the test of the same name fills a fresh song and reads it
 * back through getters that join, cut or convert. Title and lyrics are also checked to stay as
 * they were stored. The remaining tests cover copying, which shares the picture until one copy
 * gets another, clearing, and whether a list owns and deletes its songs or merely borrows them.
 */
#include "bassqt/song.h"
#include "bassqt/songs.h"
#include "tests/support/testmain.h"

#include <QPointer>

using BASS::Song;

namespace {

// A new QImage has undefined pixels, so it is filled; one pixel is then enough to tell two
// pictures apart.
QImage makeImage(Qt::GlobalColor color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

class TestSong : public QObject
{
    Q_OBJECT
private slots:
    void artistTitleForLabels_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("label");
        // A label takes a single & as the mark of a shortcut key, so the label form doubles it.
        QTest::newRow("both") << "Bread & Butter" << "Morning" << "Bread & Butter - Morning"
                              << "Bread && Butter - Morning";
        // Without a title the separator goes as well; without an artist it stays in front.
        QTest::newRow("no title") << "Bread & Butter" << "" << "Bread & Butter" << "Bread && Butter";
        QTest::newRow("no artist") << "" << "Morning" << " - Morning" << " - Morning";
    }

    void artistTitleForLabels()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, plain);
        QFETCH(QString, label);
        Song song;
        song.SetArtist(artist);
        song.SetTitle(title);
        QCOMPARE(song.GetArtistTitle(false), plain);
        QCOMPARE(song.GetArtistTitle(true), label);
    }

    void cutTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cut");
        QTest::newRow("bracket") << "Song (Live)" << "Song";
        // A bracket at the very start is no place to cut, as nothing would be left of the title.
        QTest::newRow("bracket first") << "(Intro) Song" << "(Intro) Song";
        QTest::newRow("quote") << "Song 'Remastered'" << "Song";
        // The bracket is looked for first and only one cut is made, so the quoted part before it
        // stays.
        QTest::newRow("bracket before quote") << "A 'b' (c)" << "A 'b'";
        QTest::newRow("quote after leading bracket") << "(Intro) Song 'x'" << "(Intro) Song";
        // The quote here follows a letter; in the rows that are cut at a quote it follows a blank.
        QTest::newRow("apostrophe inside a word") << "Don't Stop" << "Don't Stop";
        QTest::newRow("none") << "Plain" << "Plain";
        QTest::newRow("empty") << "" << "";
    }

    void cutTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, cut);
        Song song;
        song.SetTitle(title);
        QCOMPARE(song.GetTitle(true), cut);
        QCOMPARE(song.GetTitle(false), title);
    }

    void splittingArtistAndTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsedArtist");
        QTest::addColumn<QString>("parsedTitle");
        QTest::addColumn<QString>("splitArtist");
        QTest::addColumn<QString>("splitTitle");
        QTest::newRow("hyphen inside artist") << "Up-Beat - Morning" << "Up-Beat" << "Morning" << "Up-Beat" << "Morning";
        QTest::newRow("hyphen inside a name alone") << "A-ha" << "A-ha" << "" << "A-ha" << "";
        QTest::newRow("plain") << "Artist - Title" << "Artist" << "Title" << "Artist" << "Title";
        // The two methods differ in the blanks: parsing trims both parts, splitting keeps them as
        // they are.
        QTest::newRow("no separator") << "  Just a name " << "Just a name" << "" << "  Just a name " << "";
        QTest::newRow("double hyphen") << "Artist -- Title" << "Artist -- Title" << "" << "Artist -- Title" << "";
        // The first " - " is the separator and uses up the blank after it, so the rest begins with
        // a bare hyphen and holds no second separator.
        QTest::newRow("separators sharing a blank") << "A - - B" << "A" << "- B" << "A" << "- B";
        // Two whole separators stand side by side here, and the empty part between them is
        // skipped.
        QTest::newRow("repeated separator") << "A -  - B" << "A" << "B" << "A" << "B";
        // The separator is the hyphen with one blank on each side; the further blanks stay with
        // "A-- " and " B " until parsing trims them.
        QTest::newRow("hyphens and blanks") << "A--  -  B " << "A--" << "B" << "A-- " << " B ";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
    }

    void splittingArtistAndTitle()
    {
        QFETCH(QString, text);
        Song parsed;
        parsed.ParseArtistTitle(text);
        QTEST(parsed.GetArtist(), "parsedArtist");
        QTEST(parsed.GetTitle(), "parsedTitle");
        Song split;
        split.SplitArtistTitle(text);
        QTEST(split.GetArtist(), "splitArtist");
        QTEST(split.GetTitle(), "splitTitle");
    }

    void splitAndJoinRoundTrip()
    {
        Song song;
        song.SplitArtistTitle("Miles Davis - So What");
        QCOMPARE(song.GetArtistTitle(false), QString("Miles Davis - So What"));
        QVERIFY(!song.IsEmpty());
        QVERIFY(!song.HasNoArtistTitle());
    }

    void years_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("yearText");
        QTest::newRow("number") << "1999" << 1999 << "1999";
        QTest::newRow("empty keeps") << "" << 2001 << "2001";
        QTest::newRow("not a number") << "n/a" << 0 << "";
        // The whole text has to be a number; the leading 1999 is not picked out.
        QTest::newRow("date is no number") << "1999-05-01" << 0 << "";
        // The number is stored, but its text is empty, as it is for 0.
        QTest::newRow("negative") << "-5" << -5 << "";
    }

    void years()
    {
        QFETCH(QString, text);
        QFETCH(int, year);
        QFETCH(QString, yearText);
        Song song;
        // A start value other than 0 tells a year that was kept from one that was set to 0.
        song.SetYear(2001);
        song.SetYearText(text);
        QCOMPARE(song.GetYear(), year);
        QCOMPARE(song.GetYearText(), yearText);
    }

    void lyricsAsHtml_data()
    {
        QTest::addColumn<QString>("lyrics");
        QTest::addColumn<QString>("html");
        // A carriage return with its line feed makes one break, not two.
        QTest::newRow("line ends") << "a\r\nb\nc" << "a<br>b<br>c";
        // A break mark, here in upper case, means the text is HTML already, so its line feed
        // stays; the underline marks go all the same.
        QTest::newRow("already html") << "a<BR>b\n<u>c</u>" << "a<BR>b\nc";
        // An underline mark does not make the text HTML, so the line feed is still converted.
        QTest::newRow("underline removed") << "<u>a</u>\nb" << "a<br>b";
        QTest::newRow("bold kept") << "<b>a</b>" << "<b>a</b>";
        QTest::newRow("empty") << "" << "";
    }

    void lyricsAsHtml()
    {
        QFETCH(QString, lyrics);
        QFETCH(QString, html);
        Song song;
        song.SetLyrics(lyrics);
        QCOMPARE(song.GetLyricsHtml(), html);
        QCOMPARE(song.GetLyrics(), lyrics);
    }

    void lyricsAsText_data()
    {
        QTest::addColumn<QString>("lyrics");
        QTest::addColumn<bool>("keepLineBreaks");
        QTest::addColumn<QString>("text");
        QTest::newRow("breaks dropped") << "a<br/>b<b>c</b>" << false << "abc";
        QTest::newRow("breaks kept") << "a<br/>b<b>c</b>" << true << "a\nbc";
        QTest::newRow("every break form") << "a<br>b<br/>c<br />d" << true << "a\nb\nc\nd";
        QTest::newRow("underline") << "<u>a</u>" << false << "a";
        // Marks are matched in lower case only, unlike in the HTML form, which knows the
        // upper-case break too.
        QTest::newRow("upper case stays") << "a<BR>b<B>c</B>" << true << "a<BR>b<B>c</B>";
        QTest::newRow("entities decoded after the marks")
            << "<b>&lt;3 &amp; more</b><br>&quot;it&#39;s&quot; &gt;" << true << "<3 & more\n\"it's\" >";
        // The ampersand that decoding produces must not start a new entity, or this would end as a
        // real bold mark.
        QTest::newRow("an escaped entity decoded once") << "&amp;lt;b&amp;gt;" << false << "&lt;b&gt;";
        // Decoding before the marks are handled would make this a real break and return a line
        // feed.
        QTest::newRow("an escaped mark stays text") << "&lt;br&gt;" << true << "<br>";
    }

    void lyricsAsText()
    {
        QFETCH(QString, lyrics);
        QFETCH(bool, keepLineBreaks);
        QFETCH(QString, text);
        Song song;
        song.SetLyrics(lyrics);
        QCOMPARE(song.GetLyricsText(keepLineBreaks), text);
    }

    void copiesTakeEveryFieldAndShareThePicture()
    {
        Song song;
        song.SetArtist("Artist");
        song.SetAlbum("Album");
        song.SetTitle("Title");
        song.SetGenre("Jazz");
        song.SetComment("Comment");
        song.SetCoverArt("http://cover");
        song.SetFile("/music/a.mp3");
        song.SetLyrics("la");
        song.SetURL("http://stream");
        song.SetTrackAuth("auth");
        song.SetDuration(215);
        song.SetBitrate(192);
        song.SetTagKind(3);
        song.SetYear(1959);
        song.SetTrackAuthHash(77);
        song.SetHasEmbeddedPicture(1);
        song.SetTagsRead(1);
        song.SetPicture(makeImage(Qt::red));

        Song copy(song);
        Song assigned;
        // Holds an artist beforehand, so that the assignment has something to overwrite.
        assigned.SetArtist("old");
        assigned = song;
        for (const Song* s : {&copy, &assigned}) {
            QCOMPARE(s->GetArtist(), QString("Artist"));
            QCOMPARE(s->GetAlbum(), QString("Album"));
            QCOMPARE(s->GetTitle(), QString("Title"));
            QCOMPARE(s->GetGenre(), QString("Jazz"));
            QCOMPARE(s->GetComment(), QString("Comment"));
            QCOMPARE(s->GetCoverArt(), QString("http://cover"));
            QCOMPARE(s->GetFile(), QString("/music/a.mp3"));
            QCOMPARE(s->GetLyrics(), QString("la"));
            QCOMPARE(s->GetURL(), QString("http://stream"));
            QCOMPARE(s->GetTrackAuth(), QString("auth"));
            QCOMPARE(s->GetDuration(), 215);
            QCOMPARE(s->GetBitrate(), 192);
            QCOMPARE(s->GetTagKind(), 3);
            QCOMPARE(s->GetYear(), 1959);
            QCOMPARE(s->GetTrackAuthHash(), 77);
            QVERIFY(s->HasEmbeddedPicture());
            QCOMPARE(s->GetTagsRead(), 1);
            // Compares the pointers, so equality means one shared image and not merely equal
            // pixels.
            QCOMPARE(s->GetPicture(), song.GetPicture());
        }

        // A new picture on one copy leaves the others with the old one.
        copy.SetPicture(makeImage(Qt::blue));
        // The copy now points to an image of its own; the shared one is not painted over, so the
        // other two still read red.
        QVERIFY(copy.GetPicture() != song.GetPicture());
        QCOMPARE(song.GetPicture()->pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(assigned.GetPicture()->pixelColor(0, 0), QColor(Qt::red));

        // Assigning a song to itself must not release the picture or empty the text before they
        // are copied.
        const Song& same = assigned;
        assigned = same;
        QCOMPARE(assigned.GetArtist(), QString("Artist"));
        QCOMPARE(assigned.GetPicture(), song.GetPicture());
    }

    void clearEmptiesEverything()
    {
        Song song;
        song.SetArtist("A");
        song.SetTitle("T");
        song.SetYear(2000);
        song.SetDuration(10);
        song.SetPicture(makeImage(Qt::red));
        song.Clear();
        QVERIFY(song.IsEmpty());
        QVERIFY(song.HasNoArtistTitle());
        QCOMPARE(song.GetYear(), 0);
        QCOMPARE(song.GetDuration(), 0);
        // Clearing lets go of the picture altogether and does not leave an empty image.
        QVERIFY(song.GetPicture().isNull());
    }

    void owningListDeletesItsSongs()
    {
        // A QPointer turns null when its object is deleted, which lets the test see the deletion
        // without touching freed memory.
        QPointer<Song> first = new Song;
        QPointer<Song> second = new Song;
        QPointer<Song> third = new Song;
        {
            BASS::Songs songs(true);
            songs.add(first);
            songs.add(second);
            QCOMPARE(songs.count(), 2);
            QCOMPARE(songs.at(1), second.data());
            // Clearing deletes both songs, yet the list stays usable and takes the third.
            songs.clear();
            QVERIFY(songs.isEmpty());
            QVERIFY(first.isNull() && second.isNull());
            songs.add(third);
        }
        // The list's end deletes what it still holds.
        QVERIFY(third.isNull());
    }

    void borrowingListLeavesItsSongsAlive()
    {
        // These live on the stack, so a list that deleted them would corrupt memory. Made after
        // them, the list also goes before them.
        Song a;
        Song b;
        BASS::Songs songs(false);
        songs.add(&a);
        songs.add(&b);
        songs.clear();
        QVERIFY(songs.isEmpty());
        a.SetArtist("still alive");
        QCOMPARE(a.GetArtist(), QString("still alive"));
    }
};

VELMORA_TEST_MAIN(TestSong)
#include "test_song.moc"
