/*
 * Exercises a text scanner that keeps a text and a current position. Most operations are rows of
 * one table: a row sets the text and start position, runs a single operation on a fresh parser and
 * checks both the returned text and the final position. The remaining cases cover what a single
 * step can't show, such as position limits, saved positions, assignment, counting and the static
 * HTML and file name helpers. Positions count from 0, and the text length is a legal position that
 * means the end.
 */
#include "qtextlib/qttextparse.h"
#include "tests/support/testmain.h"

#include <functional>

using QT_EXT::QtTextParse;

// One scanner operation of a table row; moves return an empty text.
using Operation = std::function<QString(QtTextParse&)>;
// Test table columns travel through QVariant, which needs the function type to be declared as a
// meta type.
Q_DECLARE_METATYPE(Operation)

namespace {

// Wraps an operation without a result so that it fits the same column as the reading ones. The
// null string it returns compares equal to the empty text in the table.
Operation move(std::function<void(QtTextParse&)> op)
{
    return [op](QtTextParse& p) {
        op(p);
        return QString();
    };
}

} // namespace

class TestQtTextParse : public QObject
{
    Q_OBJECT
private slots:
    void operationsReadAndMoveAsTabled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("endPos");

        const QString title = "<title>  A &amp; B</title>";
        const QString link = "<a href=\"x\">Text</a>more";

        // Moving
        QTest::newRow("moveTo absent string stays") << "abcdef" << 1 << move([](auto& p) { p.moveTo("zz"); }) << "" << 1;
        // The second argument chooses forward or backward, the third case sensitivity. "XC"
        // doesn't occur exactly, so the position stays at 0; ignoring case, it matches "xc" at 3.
        QTest::newRow("moveTo case-sensitive misses") << "aXbxc" << 0 << move([](auto& p) { p.moveTo("XC", true, true); }) << "" << 0;
        QTest::newRow("moveTo case-insensitive finds") << "aXbxc" << 0 << move([](auto& p) { p.moveTo("XC", true, false); }) << "" << 3;
        QTest::newRow("moveTo backward to earlier marker") << "Title_ID.mp4" << 8 << move([](auto& p) { p.moveTo("_", false); }) << "" << 5;
        // Position 3 lies beyond the last character, and searching backward from there still
        // works.
        QTest::newRow("moveTo backward from the end") << "a_b" << 3 << move([](auto& p) { p.moveTo("_", false); }) << "" << 1;
        // "ab" stands at 2 and again at 4; both are passed in one call, so the position becomes 6
        // and not 4.
        QTest::newRow("moveAfter passes adjacent repeats") << "xxababyy" << 0 << move([](auto& p) { p.moveAfter("ab"); }) << "" << 6;
        QTest::newRow("moveAfter absent stays") << "abc" << 1 << move([](auto& p) { p.moveAfter("zz"); }) << "" << 1;
        // A missing character moves to the limit of the text, here 3, whereas a string that moveTo
        // can't find leaves the position alone. Backward, the limit is 0.
        QTest::newRow("moveToChar forward absent reaches end") << "abc" << 0 << move([](auto& p) { p.moveToChar('z'); }) << "" << 3;
        QTest::newRow("moveToChar backward stops at start untested") << "abc" << 2 << move([](auto& p) { p.moveToChar('z', false); }) << "" << 0;
        QTest::newRow("moveToChar backward finds") << "abcb" << 2 << move([](auto& p) { p.moveToChar('b', false); }) << "" << 1;
        QTest::newRow("moveToSpace finds tab") << "ab\tc" << 0 << move([](auto& p) { p.moveToSpace(); }) << "" << 2;
        QTest::newRow("skipSpaces backward stops at start") << "  x" << 1 << move([](auto& p) { p.skipSpaces(false); }) << "" << 0;
        QTest::newRow("skipChar passes run") << "aaab" << 0 << move([](auto& p) { p.skipChar('a'); }) << "" << 3;
        QTest::newRow("skipAnyOf passes set") << "-+-x" << 0 << move([](auto& p) { p.skipAnyOf("+-"); }) << "" << 3;
        // The dashes need not be at the position: the scanner first goes to the dash at 2, then
        // passes the whole run, ending at 4.
        QTest::newRow("skipPastChar passes next run") << "ab--c" << 0 << move([](auto& p) { p.skipPastChar('-'); }) << "" << 4;
        // The tag at the position itself doesn't count, so the search goes on from "<a>" to the
        // "<" at 4. The bool result is turned into text to fit the column.
        QTest::newRow("moveToNextTag") << "<a>x<b>" << 0 << Operation([](auto& p) { return p.moveToNextTag() ? "on tag" : "no"; }) << "on tag" << 4;

        // Reading
        QTest::newRow("readToChar include") << "ab;cd" << 0 << Operation([](auto& p) { return p.readToChar(';', true); }) << "ab;" << 3;
        QTest::newRow("readToChar exclude") << "ab;cd" << 0 << Operation([](auto& p) { return p.readToChar(';', false); }) << "ab" << 2;
        QTest::newRow("readToChar absent reads to end") << "abc" << 1 << Operation([](auto& p) { return p.readToChar(';'); }) << "bc" << 3;
        QTest::newRow("readToCharAndSkip passes run") << "ab;;cd" << 0 << Operation([](auto& p) { return p.readToCharAndSkip(';'); }) << "ab" << 4;
        QTest::newRow("readToAnyOfAndSkip passes set") << "ab;,c" << 0 << Operation([](auto& p) { return p.readToAnyOfAndSkip(",;"); }) << "ab" << 4;
        QTest::newRow("readToSpace") << "ab cd" << 0 << Operation([](auto& p) { return p.readToSpace(); }) << "ab" << 2;
        QTest::newRow("readToEnd") << "abcd" << 2 << Operation([](auto& p) { return p.readToEnd(); }) << "cd" << 4;
        // An empty search string counts as not found, and reading to something not found takes the
        // rest of the text.
        QTest::newRow("readTo empty string reads to end") << "abcd" << 1 << Operation([](auto& p) { return p.readTo(""); }) << "bcd" << 4;
        QTest::newRow("readToAndSkip case-sensitive misses") << "x</b>y" << 0 << Operation([](auto& p) { return p.readToAndSkip("</B>", true); }) << "x</b>y" << 6;
        QTest::newRow("readToAndSkip case-insensitive") << "x</b>y" << 0 << Operation([](auto& p) { return p.readToAndSkip("</B>", false); }) << "x" << 5;
        // Skipping covers adjacent repeats: the dashes at 1 and 2 are both passed, although the
        // text read ends before the first.
        QTest::newRow("readToAndSkip passes repeats") << "a--b" << 0 << Operation([](auto& p) { return p.readToAndSkip("-"); }) << "a" << 3;
        QTest::newRow("readWhileAnyOf") << "12ab" << 0 << Operation([](auto& p) { return p.readWhileAnyOf("0123456789"); }) << "12" << 2;
        // Three reads in a row at the end must all give empty text and leave the position at 3.
        QTest::newRow("read at end is empty") << "abc" << 3 << Operation([](auto& p) { return p.readToChar('x') + p.readToEnd() + p.readTo("a"); }) << "" << 3;

        // Tags, attributes and links
        QTest::newRow("getTagText decodes") << title << 0 << Operation([](auto& p) { return p.getTagText("title"); }) << "A & B" << title.length();
        // Entities are decoded in both modes, but the two blanks after the start tag disappear
        // only when the tags are left out.
        QTest::newRow("getTagText keeps tags") << title << 0 << Operation([](auto& p) { return p.getTagText("title", "", true); }) << "<title>  A & B</title>" << title.length();
        QTest::newRow("getTagText ignores case") << "<B>bold</b>" << 0 << Operation([](auto& p) { return p.getTagText("b"); }) << "bold" << 11;
        QTest::newRow("getTagText own end tag") << "<b>one</i>" << 0 << Operation([](auto& p) { return p.getTagText("b", "i"); }) << "one" << 10;
        // Without a closing tag nothing is read and the position is put back, so a caller can try
        // something else from the same place.
        QTest::newRow("getTagText missing closing tag") << "<x>abc" << 0 << Operation([](auto& p) { return p.getTagText("x"); }) << "" << 0;
        // No start tag follows position 8, yet the result isn't empty: the rest of the text is
        // returned without its leading blank. A loop that collects elements will therefore also
        // get trailing text.
        QTest::newRow("getTagText past the last element") << "<b>1</b> tail" << 8 << Operation([](auto& p) { return p.getTagText("b"); }) << "tail" << 13;
        // The position ends just behind the closing quote at 17. A blank is accepted after the
        // equals sign but not before it, as the next row shows.
        QTest::newRow("getAttribute entity and blank after =") << "<a href= \"u&amp;v\">" << 0 << Operation([](auto& p) { return p.getAttribute("href"); }) << "u&v" << 18;
        QTest::newRow("getAttribute blank before = is no match") << "<a href = \"u\">" << 0 << Operation([](auto& p) { return p.getAttribute("href"); }) << "" << 0;
        // The value is taken up to the next quote, wherever that is: from 11 up to the quote at
        // 17, giving "5 alt=". Unquoted attributes thus swallow what follows them.
        QTest::newRow("getAttribute unquoted runs to next quote") << "<img width=5 alt=\"x\">" << 0 << Operation([](auto& p) { return p.getAttribute("width"); }) << "5 alt=" << 18;
        QTest::newRow("getTagAttribute") << "<p><img src=\"a.png\">" << 0 << Operation([](auto& p) { return p.getTagAttribute("img", "src"); }) << "a.png" << 19;
        // The position must already be on "href", which is at 3; started on the tag itself, the
        // next row gets nothing. After a match the scanner is behind "</a>", at 20.
        QTest::newRow("getLinks reads target") << link << 3 << Operation([](auto& p) { return p.getLinks(); }) << "x" << 20;
        QTest::newRow("getLinks needs href") << link << 0 << Operation([](auto& p) { return p.getLinks(); }) << "" << 0;
        // The position stops at 18, in front of the end tag, while getTagText goes past it.
        QTest::newRow("readTitle") << "<head><TITLE>Radio</title>" << 0 << Operation([](auto& p) { return p.readTitle(); }) << "Radio" << 18;
    }

    void operationsReadAndMoveAsTabled()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(Operation, operation);
        QFETCH(QString, result);
        QFETCH(int, endPos);

        QtTextParse parser(text);
        // Must come before the operation, and relies on setPos accepting the text length, which
        // several rows use as their start.
        parser.setPos(start);
        QCOMPARE(operation(parser), result);
        QCOMPARE(parser.pos(), endPos);
    }

    void emptyTextIsAtStartAndEnd()
    {
        QtTextParse parser;
        QVERIFY(parser.atStart());
        QVERIFY(parser.atEnd());
        QCOMPARE(parser.currentChar(), QChar());
        QCOMPARE(parser.readToEnd(), QString());
        QCOMPARE(parser.getTagText("a"), QString());
        parser.moveAfter("x");
        parser.skipSpaces();
        parser.toEnd();
        QCOMPARE(parser.pos(), 0);
        // The cast selects the constructor for raw UTF-16 data; a null pointer there gives an
        // empty text.
        QCOMPARE(QtTextParse(static_cast<const ushort*>(nullptr)).text(), QString());
    }

    void endIsOneBeyondTheLastCharacter()
    {
        QtTextParse parser(QString("abc"));
        // toEnd goes to the last character, index 2, and not to the end position 3. Only next() or
        // setPos(3) gets there, and next() stays there when called again.
        parser.toEnd();
        QCOMPARE(parser.pos(), 2);
        QVERIFY(!parser.atEnd());
        parser.next();
        QCOMPARE(parser.pos(), 3);
        QVERIFY(parser.atEnd());
        parser.next();
        QCOMPARE(parser.pos(), 3);
        parser.setPos(3);
        QCOMPARE(parser.pos(), 3);
        // Anything outside 0 to 3 lands on the last character, not on the nearest limit: 4 gives
        // 2, and so does -1.
        parser.setPos(4);
        QCOMPARE(parser.pos(), 2);
        parser.setPos(-1);
        QCOMPARE(parser.pos(), 2);
    }

    void postfixReturnsPositionAfterPrefixBefore()
    {
        QtTextParse parser(QString("abc"));
        parser.setPos(1);
        // The return values are the reverse of the built-in operators: postfix returns the
        // position after the move, here 2, and prefix the one before it, here 1. At either end of
        // the text the position stays put.
        QCOMPARE(parser++, 2);
        parser.setPos(1);
        QCOMPARE(++parser, 1);
        QCOMPARE(parser.pos(), 2);
        parser.setPos(3);
        QCOMPARE(parser++, 3);
        QCOMPARE(++parser, 3);
        parser.setPos(0);
        QCOMPARE(parser--, 0);
        QCOMPARE(--parser, 0);
    }

    void setTextKeepsPositionAssignmentResets()
    {
        QtTextParse parser(QString("abcdef"));
        parser.setPos(5);
        // The position is not adjusted to the shorter text: 5 lies far beyond the 2 characters.
        // The scanner has to treat this as the end and return a null character instead of reading
        // there.
        parser.setText("ab");
        QCOMPARE(parser.pos(), 5);
        QVERIFY(parser.atEnd());
        QCOMPARE(parser.currentChar(), QChar());
        parser = QString("xyz");
        QCOMPARE(parser.pos(), 0);
        QCOMPARE(parser.currentChar(), QChar('x'));

        QtTextParse copy;
        parser.setPos(2);
        // Copying a parser takes over text and position together, unlike assigning a string, which
        // starts again at 0.
        copy = parser;
        QCOMPARE(copy.text(), QString("xyz"));
        QCOMPARE(copy.pos(), 2);
    }

    void toEndAfterResetReachesTheLastCharacter()
    {
        QtTextParse parser(QString("abc"));
        parser.reset();
        parser.toEnd();
        QCOMPARE(parser.pos(), 2);
    }

    void savedPositionComesBack()
    {
        QtTextParse parser(QString("abcdef"));
        parser.setPos(2);
        parser.savePos();
        parser.readToEnd();
        parser.restorePos();
        QCOMPARE(parser.pos(), 2);
    }

    void testsLookAtPositionOrWholeText()
    {
        QtTextParse parser(QString("Hello World"));
        parser.setPos(6);
        QVERIFY(parser.isAtString("World"));
        QVERIFY(!parser.isAtString("world"));
        QVERIFY(parser.isAtString("world", false));
        // An empty string matches nowhere, here as well as in contains(), although QString itself
        // would report a match.
        QVERIFY(!parser.isAtString(""));
        QVERIFY(parser.contains("Hello"));
        QVERIFY(!parser.contains(""));
        // The search starts at position 6, so "Hello" at 0 is out of reach, while contains() looks
        // through the whole text.
        QVERIFY(!parser.containsAhead("Hello"));
        QVERIFY(parser.isCurrentChar('W'));
        QVERIFY(parser.isCurrentAnyOf("xW"));
        QVERIFY(parser.containsAnyOf("zH"));
        // At the end the current character reads as null, so a set that holds a null character
        // must not be taken for a match.
        parser.setPos(11);
        QVERIFY(!parser.isCurrentAnyOf(QString(QChar())));
    }

    void countsFromThePositionOverlapping()
    {
        QtTextParse parser(QString("A - B - C"));
        QCOMPARE(parser.countString(" - "), 2);
        QCOMPARE(parser.countChar('-'), 2);
        QCOMPARE(parser.pos(), 0);
        // From 4 only the dash at 6 is left. Counting must not move the position, so it is
        // compared again afterwards.
        parser.setPos(4);
        QCOMPARE(parser.countChar('-'), 1);
        QCOMPARE(parser.pos(), 4);
        // Matches may overlap: "aa" is found at 0 and at 1.
        QCOMPARE(QtTextParse(QString("aaa")).countString("aa"), 2);
        QCOMPARE(parser.countString(""), 0);
    }

    void htmlEntitiesDecodeAmpersandFirst_data()
    {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QString>("decoded");
        // The ampersand is decoded first, so "&amp;lt;" becomes "&lt;" and then "<" in the same
        // call. Text that was encoded twice loses both levels.
        QTest::newRow("ampersand before lt") << "&amp;lt;" << "<";
        QTest::newRow("numeric reference untouched") << "&#39;" << "&#39;";
        QTest::newRow("all six") << "&quot;&lt;&gt;&nbsp;&apos;&amp;" << "\"<> '&";
        QTest::newRow("upper case untouched") << "&AMP;" << "&AMP;";
    }

    void htmlEntitiesDecodeAmpersandFirst()
    {
        QFETCH(QString, encoded);
        QFETCH(QString, decoded);
        QCOMPARE(QtTextParse::htmlDecoded(encoded), decoded);
        QCOMPARE(QtTextParse(encoded).decodedText(), decoded);
    }

    void htmlEncodeEscapesEachSpecialOnce()
    {
        // If the ampersand were replaced after the other characters, the "&" of "&lt;" would be
        // encoded once more.
        QString text = "<a href='x'>";
        QtTextParse::htmlEncode(text);
        QCOMPARE(text, QString("&lt;a href=&apos;x&apos;&gt;"));
        // A CR LF pair counts as one line end and gives a single "<br>", the same as a lone LF.
        QCOMPARE(QtTextParse::htmlEncoded("a&\"b\r\nc\nd"), QString("a&amp;&quot;b<br>c<br>d"));
    }

    void scannerFileNameKeepsAtAndComma()
    {
        // The colon and the slash each become a dash, while "?", CR and LF together leave just
        // one.
        QString name = "a:b/c?\r\n@,";
        QtTextParse::makeValidFileName(name);
        QCOMPARE(name, QString("a-b-c-@,"));
    }
};

VELMORA_TEST_MAIN(TestQtTextParse)
#include "test_qttextparse.moc"
