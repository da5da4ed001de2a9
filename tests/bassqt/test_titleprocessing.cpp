/*
 * Follows announcements through ProcessMetaData, from raw text and title to the artist and song
 * stored in the stream. An accepted announcement clears the song and fills it anew; a rejected one
 * returns false, leaves the song as it was and, in the cases checked, prints a debug line with the
 * reason. A station's own template, when set, takes part in the splitting, and ParseTitleTemplate
 * is also tested directly with its small tag language. Nothing here opens a stream or needs the
 * library to be initialised.
 */
#include "bassqt/bassqt.h"
#include "tests/support/debugtrace.h"
#include "tests/support/testmain.h"

using BASS::BassQt;
using BASS::CMetaData;

namespace {

CMetaData announcement(const QString& raw, const QString& title)
{
    CMetaData fields;
    fields.SetRawText(raw);
    fields.SetTitle(title);
    return fields;
}

QString debugLine(const char* text)
{
    // Puts the class name in front, since QTest::ignoreMessage compares plain strings in full,
    // including the line feed at the end.
    return QStringLiteral("BassQt::") + QLatin1String(text);
}

const char* const kSameTitle = "ProcessMetaData called with same artist and song title!\n";
// Differs from the text above only by the word "the", which tells a rejection in the template step
// from a repeat of the current song.
const char* const kTemplateSame = "ProcessMetaData called with the same artist and song title!\n";
const char* const kEmptyBoth = "ProcessMetaData called with empty artist and song title!\n";
const char* const kEmptyArtist = "ProcessMetaData called with empty artist!\n";

} // namespace

class TestTitleProcessing : public QObject
{
    Q_OBJECT
private slots:
    void titlesBecomeArtistAndSong_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stationTemplate");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("song");
        const QString none;
        QTest::newRow("band - tune") << "StreamTitle='Band - Tune';" << "Band - Tune" << none << "Band" << "Tune";
        // With three parts the first is dropped as the station's name, and the last two become
        // artist and song.
        QTest::newRow("station prefix") << "StreamTitle='Radio - Band - Tune';" << "Radio - Band - Tune" << none
                                        << "Band" << "Tune";
        // The song is cut at the opening parenthesis and not trimmed afterwards, so the blank
        // before it remains.
        QTest::newRow("parenthesised suffix, trailing blank kept")
            << "StreamTitle='Band - Tune (Remix)';" << "Band - Tune (Remix)" << none << "Band" << "Tune ";
        QTest::newRow("colon form") << "x" << "Band: Tune" << none << "Band" << "Tune";
        QTest::newRow("no separator: all artist") << "x" << "Just Talk" << none << "Just Talk" << "";
        QTest::newRow("tilde form") << "x" << "Band~Tune~" << none << "Band" << "Tune";
        // The escapes are decoded first: %20 gives a blank and %21 an exclamation mark. The song
        // is then cut at that mark, which also removes " more".
        QTest::newRow("percent escapes and the filter set")
            << "x" << "Band%20One - Tune%21 more" << none << "Band One" << "Tune";
        QTest::newRow("plus signs are blanks") << "x" << "Band+One - Tune+Two" << none << "Band One" << "Tune Two";
        QTest::newRow("last, first") << "x" << "Cash, Johnny - Tune" << none << "Johnny Cash" << "Tune";
        // The names are split at the ampersand and each is turned round by itself, so Cash, Johnny
        // becomes Johnny Cash before the two are joined again.
        QTest::newRow("two last, first names")
            << "x" << "Cash, Johnny & Carter, June - Jackson" << none << "Johnny Cash & June Carter" << "Jackson";
        QTest::newRow("clock time in the song") << "x" << "Band - Tune 12:30" << none << "Band" << "Tune";
        // The built-in forms are looked for in the raw text. The title is set to "ignored" in
        // these rows to show that it plays no part once one of them fits.
        QTest::newRow("built-in: artist and title parameters")
            << "x&artist=Band&title=Tune&y" << "ignored" << none << "Band" << "Tune";
        QTest::newRow("built-in: songtitle and artistname elements")
            << "<songtitle>Tune</songtitle><artistname>Band</artistname>" << "ignored" << none << "Band" << "Tune";
        QTest::newRow("built-in: caption") << "caption=Band-Tune" << "ignored" << none << "Band" << "Tune";
        QTest::newRow("built-in: text attribute") << "Band - text=\"Tune\" length=\"00:03:00\"" << "ignored" << none
                                                  << "Band" << "Tune";
        // The template leaves a blank on each side of the hyphen, yet the stored values have none.
        // ParseTitleTemplate alone keeps the artist's blank, as a row of templates_data shows, so
        // the trimming belongs to ProcessMetaData.
        QTest::newRow("station template on the title")
            << "StreamTitle='Band - Tune';" << "Band - Tune" << "<Artist>-<Song>" << "Band" << "Tune";
        // Only the raw text contains the StreamTitle=' part that this template skips to; applied
        // to the title it would find nothing to skip.
        QTest::newRow("station template with an apostrophe reads the raw text")
            << "StreamTitle='Band|Tune';" << "Band|Tune" << "<s>StreamTitle='<Artist>|<Song>'" << "Band"
            << "Tune";
    }
    void titlesBecomeArtistAndSong()
    {
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QString, stationTemplate);
        BassQt stream;
        // Most rows set an empty template here, which leaves the splitting to the built-in rules.
        stream.GetStation().SetCustomTag(stationTemplate);
        CMetaData fields = announcement(raw, title);
        fields.SetDuration(215);
        QVERIFY(stream.ProcessMetaData(fields));
        QTEST(stream.GetSong().GetArtist(), "artist");
        QTEST(stream.GetSong().GetTitle(), "song");
        QCOMPARE(stream.GetSong().GetDuration(), 215);
    }

    void albumAndCoverArtAreStoredWhenGiven()
    {
        BassQt stream;
        // An old value is put into a field that the announcement does not carry. It disappears
        // only if the whole song is cleared first.
        stream.GetSong().SetURL(QStringLiteral("old field"));
        CMetaData fields = announcement(QStringLiteral("x"), QStringLiteral("Band - Tune"));
        fields.SetAlbum(QStringLiteral("Album"));
        fields.SetCoverArtUrl(QStringLiteral("http://127.0.0.1/cover.jpg"));
        QVERIFY(stream.ProcessMetaData(fields));
        QCOMPARE(stream.GetSong().GetAlbum(), QStringLiteral("Album"));
        QCOMPARE(stream.GetSong().GetCoverArt(), QStringLiteral("http://127.0.0.1/cover.jpg"));
        QVERIFY2(stream.GetSong().GetURL().isEmpty(), "the song is cleared before it is filled");
    }

    void rejectedTitlesLeaveTheSongAndSayWhy_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stationTemplate");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty raw text") << "" << "Band - Tune" << "" << debugLine(kEmptyBoth);
        QTest::newRow("no artist") << "x" << "- Tune" << "" << debugLine(kEmptyArtist);
        // The template names neither field, so artist and song both stay empty and therefore count
        // as the same text.
        QTest::newRow("template fields not found") << "x" << "Band - Tune" << "<s>nothing" << debugLine(kTemplateSame);
        QTest::newRow("template gives the same text twice")
            << "Same-Same" << "Same-Same" << "<Artist>-<Song>" << debugLine(kTemplateSame);
    }
    void rejectedTitlesLeaveTheSongAndSayWhy()
    {
        TestSupport::DebugTrace trace;
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QString, stationTemplate);
        QFETCH(QString, reason);
        BassQt stream;
        stream.GetSong().SetArtist(QStringLiteral("Kept"));
        stream.GetStation().SetCustomTag(stationTemplate);
        // An empty raw text is rejected before the line with the title is printed. Announcing that
        // line anyway would fail the test, because an expected message that never comes is an
        // error.
        if (!raw.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("BassQt::ProcessMetaData called with title: ") + title));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(reason));
        QVERIFY(!stream.ProcessMetaData(announcement(raw, title)));
        QCOMPARE(stream.GetSong().GetArtist(), QStringLiteral("Kept"));
    }

    void xmlAnnouncementsAreNoTitles()
    {
        BassQt stream;
        // The marker is written in capitals to show that its letter case does not matter. The
        // title alone would have been accepted.
        QVERIFY(!stream.ProcessMetaData(announcement(QStringLiteral("<?XML version=\"1.0\"?><a>Band - Tune</a>"),
                                                     QStringLiteral("Band - Tune"))));
        QVERIFY(stream.GetSong().IsEmpty());
    }

    void aRepeatIsRejected_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("the same title") << "Band - Tune" << "Band - Tune";
        // The comparison looks for the parts inside the current title: Band and Tune both occur in
        // "Band - Tune Two", so the shorter title counts as a repeat.
        QTest::newRow("parts of the current title") << "Band - Tune Two" << "Band - Tune";
    }
    void aRepeatIsRejected()
    {
        TestSupport::DebugTrace trace;
        QFETCH(QString, first);
        QFETCH(QString, second);
        BassQt stream;
        QVERIFY(stream.ProcessMetaData(announcement(QStringLiteral("x"), first)));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debugLine(kSameTitle)));
        QVERIFY(!stream.ProcessMetaData(announcement(QStringLiteral("y"), second)));
        QCOMPARE(stream.GetSong().GetArtistTitle(), first);
    }

    void aNewSongAfterARejectionIsComparedWithTheLastAccepted()
    {
        BassQt stream;
        QVERIFY(stream.ProcessMetaData(announcement(QStringLiteral("x"), QStringLiteral("Band - Tune"))));
        // The empty raw text causes this rejection. Had the title been remembered all the same,
        // the next call with Other - Song would be refused as a repeat.
        QVERIFY(!stream.ProcessMetaData(announcement(QString(), QStringLiteral("Other - Song"))));
        QVERIFY(stream.ProcessMetaData(announcement(QStringLiteral("x"), QStringLiteral("Other - Song"))));
        QCOMPARE(stream.GetSong().GetArtist(), QStringLiteral("Other"));
    }

    void templates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("titleTemplate");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("song");
        // <s> skips past the literal that follows it, and a field takes the text up to the literal
        // after it. Here the reading skips past artist=, takes Band up to the ampersand, skips
        // past title= and takes Tune up to the next one.
        QTest::newRow("skip to literals") << "x&artist=Band&title=Tune&y" << "<s>artist=<Artist>&<s>title=<Song>&"
                                          << "Band" << "Tune";
        QTest::newRow("caption") << "caption=Band-Tune" << "<s>caption=<Artist>-<Song>" << "Band" << "Tune";
        // The artist runs right up to the hyphen, blank included, while the song loses its leading
        // blank.
        QTest::newRow("blanks stay with the artist") << "Band - Tune" << "<Artist>-<Song>" << "Band " << "Tune";
        QTest::newRow("skip one character") << "#Band/Tune" << "<sc><Artist>/<Song>" << "Band" << "Tune";
        // The tag <id:7> moves past the text id:7, and <sc> then drops the single blank before the
        // artist.
        QTest::newRow("other tags skip past their name") << "id:7 Band/Tune" << "<id:7><sc><Artist>/<Song>"
                                                         << "Band" << "Tune";
        QTest::newRow("quotes around values") << "a=\"Band\" b=\"Tune\"" << "<s>a=\"<Artist>\"<s>b=\"<Song>\""
                                              << "Band" << "Tune";
        // The text has no artist= to skip to and no ampersand to stop at, so the artist receives
        // the whole text. The song is not in the template and stays empty.
        QTest::newRow("a field not met leaves its output alone") << "Band only" << "<s>artist=<Artist>&" << "Band only"
                                                           << "";
    }
    void templates()
    {
        QFETCH(QString, text);
        QFETCH(QString, titleTemplate);
        BassQt stream;
        QString artist;
        QString song;
        // Both results come back through the reference arguments, which start out empty here.
        stream.ParseTitleTemplate(text, titleTemplate, artist, song);
        QTEST(artist, "artist");
        QTEST(song, "song");
    }
};

VELMORA_TEST_MAIN(TestTitleProcessing)
#include "test_titleprocessing.moc"
