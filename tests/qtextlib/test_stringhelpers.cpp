/*
 * Pins the text helpers of the library together with StringW and FileInfoW. Several helpers change
 * the string they are given, so the tests pass a local copy and compare it afterwards; others
 * return a new string. The data tables hold the edge cases callers depend on, such as empty text,
 * lone symbols and characters of several bytes. StringW is tested as a UTF-16 string with C-style
 * operations, including printf-like formatting.
 */
#include "qtextlib/fileinfow.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/stringw.h"
#include "tests/support/testmain.h"

using namespace QT_EXT;

namespace {

const ushort* w(const QString& text)
{
    // The pointer belongs to the QString passed in. For a temporary, as in w("abc"), it is valid
    // until the end of the calling expression, so it must not be stored.
    return text.utf16();
}

} // namespace

class TestStringHelpers : public QObject
{
    Q_OBJECT
private slots:
    void fileNameCleaningReplacesAndDrops_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("path");
        QTest::newRow("colon slash question") << "AC/DC: Live?" << "AC-DC- Live-" << "AC/DC: Live-";
        // The "@" goes but the spaces around it stay, hence the double space.
        QTest::newRow("at and comma dropped") << "Hello, World @ Home" << "Hello World  Home" << "Hello World  Home";
        QTest::newRow("line breaks and tab dropped") << "a\r\nb\tc" << "abc" << "abc";
        // All ten characters become hyphens in a file name. A path keeps the colon, double quote,
        // slash and backslash, so six are replaced there.
        QTest::newRow("every replaced character") << "<>:\"/\\|?*%" << "----------" << "--:\"/\\----";
        QTest::newRow("dots pass unchanged") << ".." << ".." << "..";
    }

    void fileNameCleaningReplacesAndDrops()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QFETCH(QString, path);
        QString cleaned = name;
        makeValidFileName(cleaned);
        QCOMPARE(cleaned, fileName);
        // The first call changed the string in place, so the path check starts again from the raw
        // name.
        cleaned = name;
        makeValidPath(cleaned);
        QCOMPARE(cleaned, path);
    }

    void artistAndTitleSplitAtTheFirstSpacedHyphen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "Artist - Title" << true << "Artist" << "Title";
        // Only a hyphen with a space on each side separates; the one inside the name is passed
        // over.
        QTest::newRow("hyphen in the artist") << "Jay-Z - Song" << true << "Jay-Z" << "Song";
        QTest::newRow("later separators stay in the title") << "Artist - Live - 1999" << true << "Artist"
                                                            << "Live - 1999";
        // Without a separator the result is false and both outputs keep what they held before the
        // call.
        QTest::newRow("hyphenated name alone") << "A-ha" << false << "old artist" << "old title";
        // Exactly one space on each side of the hyphen belongs to the separator; the other spaces
        // stay with artist and title.
        QTest::newRow("nothing trimmed") << "  A  -  B " << true << "  A " << " B ";
        // An empty artist still counts as a split, so true doesn't promise that both parts have
        // text.
        QTest::newRow("empty artist") << " - B" << true << "" << "B";
    }

    void artistAndTitleSplitAtTheFirstSpacedHyphen()
    {
        QFETCH(QString, text);
        QString artist = QStringLiteral("old artist");
        QString title = QStringLiteral("old title");
        // The split has to run before the two checks below, which read the strings it fills.
        QTEST(splitArtistTitle(text, artist, title), "split");
        QTEST(artist, "artist");
        QTEST(title, "title");
    }

    void trailingSlashAddedOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("added") << "/music" << "/music/";
        QTest::newRow("kept") << "/music/" << "/music/";
        // Empty input turns into "/", the root folder; a caller for whom an empty path means
        // "none" has to test for that first.
        QTest::newRow("empty") << "" << "/";
        QTest::newRow("backslash not recognised") << "C:\\music\\" << "C:\\music\\/";
    }

    void trailingSlashAddedOnce()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        addTrailingSlash(path);
        QCOMPARE(path, expected);
    }

    void controlCharactersGoButTheTab_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // Only the escape character itself goes; the "[31m" after it is ordinary text and stays.
        QTest::newRow("bell, start of heading, escape") << QString("A\x01r\x07t\x1b[31mist") << "Art[31mist";
        QTest::newRow("line breaks") << QString("Band\r\n - Tune\n") << "Band - Tune";
        QTest::newRow("tab stays") << QString("Band\tTune") << "Band\tTune";
        // The explicit length 5 carries the text past its zero character, where fromUtf16() would
        // otherwise stop.
        QTest::newRow("zero and unit separator") << QString::fromUtf16(u"a\u0000b\u001fc", 5) << "abc";
        // The limit is below the space character: delete (0x7F) and the control range from 0x80
        // are kept.
        QTest::newRow("space, delete and letters beyond stay") << QString::fromUtf16(u" \u007f\u00e9\u0085")
                                                               << QString::fromUtf16(u" \u007f\u00e9\u0085");
        QTest::newRow("only controls") << QString("\x01\x02\r\n") << "";
        // The literal is in two pieces because "B" and "a" are hex digits and would be read as
        // part of the \x escape.
        QTest::newRow("control first") << QString("\x02" "Band") << "Band";
        QTest::newRow("control last") << QString("Band\x02") << "Band";
        QTest::newRow("nothing to take out") << QString("Jazz & Blues") << "Jazz & Blues";
    }

    void controlCharactersGoButTheTab()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(withoutControlCharacters(text), kept);
    }

    // The result is never null, whatever the text: a name or title set from
    // a null text reads as set.
    void aNullTextComesBackEmptyNotNull()
    {
        QVERIFY(!withoutControlCharacters(QString()).isNull());
        QVERIFY(withoutControlCharacters(QString()).isEmpty());
        QVERIFY(!withoutControlCharacters(QString("")).isNull());
    }

    void htmlTagsStrippedWithLineBreakTags_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::newRow("br and closing br") << "a<br>b</br>c" << "a\nb\nc";
        // The match for line break tags is case-sensitive, so "<BR>" is removed like any other
        // tag.
        QTest::newRow("capital BR removed without break") << "a<BR>b" << "ab";
        QTest::newRow("bold removed") << "<b>bold</b> text" << "bold text";
        // With no ">" after it, a "<" doesn't open a tag.
        QTest::newRow("lone less-than stays") << "1 < 2" << "1 < 2";
    }

    void htmlTagsStrippedWithLineBreakTags()
    {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        stripHtmlTags(html);
        QCOMPARE(html, plain);
    }

    void leftUtf8CutsWholeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("expected");
        const QString e = QString::fromUtf8("é");        // 2 bytes
        const QString clef = QString::fromUtf8("𝄞");     // 4 bytes, a surrogate pair
        QTest::newRow("fits") << QString("abc") << 5 << QString("abc");
        QTest::newRow("cut ascii") << QString("abcdef") << 4 << QString("abcd");
        // The text takes 1 + 2 + 2 = 5 bytes. With 4 allowed, the second letter would need bytes 4
        // and 5, so the cut falls after 3.
        QTest::newRow("two-byte letter not split") << ("a" + e + e) << 4 << ("a" + e);
        // The clef is two UTF-16 units but four UTF-8 bytes; 2 + 4 = 6 is over the limit of 5, so
        // both units go together.
        QTest::newRow("surrogate pair kept whole") << ("ab" + clef) << 5 << QString("ab");
        QTest::newRow("surrogate pair fits") << ("ab" + clef) << 6 << ("ab" + clef);
        // QCOMPARE treats a null and an empty QString as equal, so this row doesn't fix which of
        // them comes back.
        QTest::newRow("nothing") << QString("abc") << 0 << QString();
    }

    void leftUtf8CutsWholeCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBytes);
        QFETCH(QString, expected);
        const QString cut = leftUtf8(text, maxBytes);
        QCOMPARE(cut, expected);
        // The limit counts bytes, not characters, so it is checked on the encoded form.
        QVERIFY(cut.toUtf8().size() <= maxBytes);
    }

    void smallTextHelpers()
    {
        QCOMPARE(percentDecode("caf%C3%A9"), QString::fromUtf8("café"));
        // The slash is encoded too, so this fits a single part of an address and not a whole one;
        // "~" passes as it is.
        QCOMPARE(percentEncode(QString::fromUtf8("a b/é~")), QString("a%20b%2F%C3%A9~"));
        // Quotes inside the text are doubled, but the enclosing quotes are left to the caller.
        QCOMPARE(escapeSqlQuotes("it's"), QString("it''s"));
        QCOMPARE(withPeriod("Done"), QString("Done."));
        QCOMPARE(withEllipsis("Open"), QString("Open..."));
        QCOMPARE(withEllipsis(""), QString("..."));
    }

    void stringWBehavesLikeACString()
    {
        StringW text("abc");
        QVERIFY(text == "abc");
        QVERIFY(text == w("abc"));
        QCOMPARE(text.compareNoCase(w("ABC")), 0);
        QCOMPARE(text.find(w("c")), 2);
        // A miss gives -1, not 0, which would be a match at the start.
        QCOMPARE(text.find(w("x")), -1);
        QVERIFY(text.mid(1) == "bc");
        QVERIFY(text.left(2) == "ab");
        // Text and single UTF-16 units can both be appended; the cast on 'f' picks the unit.
        text += "d";
        text += w("e");
        text += ushort('f');
        QVERIFY(text == "abcdef");
        QCOMPARE(text.at(5), ushort('f'));
        text.replace(w("cd"), "-");
        QVERIFY(text == "ab-ef");
        text = "  Mixed Case \t";
        text.trim();
        text.makeLower();
        QVERIFY(text == "mixed case");
        QCOMPARE(QString::fromUtf16(text.utf16()), QString("mixed case"));
        // A null pointer is accepted and gives an empty string.
        QVERIFY(StringW(static_cast<const ushort*>(nullptr)).isEmpty());
        QVERIFY(StringW(QString::fromUtf8("é")).normalizedUtf8() == w(QString::fromUtf8("é")));
    }

    void formatFillsTheContent()
    {
        StringW text;
        // The format is UTF-16, but %ls takes wide text, whose characters have four bytes on
        // Linux; hence L"x" and not u"x".
        text.format(u"%d-%ls", 42, L"x");
        QVERIFY(text == "42-x");
    }

    void formatKeepsResultsLongerThanItsFirstBuffer()
    {
        const std::wstring longText(5000, L'a');
        StringW text;
        text.format(u"[%ls]", longText.c_str());
        // 5000 letters and two brackets; the closing bracket at index 5001 shows that the end
        // wasn't cut off.
        QCOMPARE(text.length(), 5002);
        QCOMPARE(text.at(5001), ushort(']'));
    }

    void fileInfoWGivesNameAndSuffix()
    {
        const FileInfoW info(StringW("/music/Song.Title.mp3"));
        QVERIFY(info.fileName() == "Song.Title.mp3");
        // The suffix starts after the last dot, so "Title" remains part of the name.
        QVERIFY(info.suffix() == "mp3");
    }
};

VELMORA_TEST_MAIN(TestStringHelpers)
#include "test_stringhelpers.moc"
