/*
 * Walks through a text held in memory and cuts pieces out of it, with helpers for simple HTML on
 * top. The position runs from 0 to the text's length, where the length itself means the end. Moves
 * to or past characters go through stepUntil, and reads go through readUpTo, which returns the
 * piece and advances the position over it; the tag and attribute readers chain these moves and
 * reads, so each call continues where the last one stopped. There is one saved position, shared by
 * savePos, restorePos and the two counting methods that overwrite it. The static functions at the
 * end work on their arguments alone.
 */
#include "qtextlib/qttextparse.h"

#include "qtextlib/stringhelpers.h"

namespace QT_EXT {

namespace {

// Line breaks are not blanks here, so words parted only by a line break are read and counted as
// one.
const QString kBlanks = QStringLiteral(" \t");

Qt::CaseSensitivity sensitivity(bool caseSensitive)
{
    return caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

} // namespace

QtTextParse::QtTextParse(QObject* parent)
    : QObject(parent)
{
}

QtTextParse::QtTextParse(const QString& text, QObject* parent)
    : QObject(parent)
{
    setText(text);
}

// The array must end with a zero unit, since no length is passed; a null pointer leaves the text
// empty.
QtTextParse::QtTextParse(const ushort* text, QObject* parent)
    : QObject(parent)
{
    if (text)
        setText(QString::fromUtf16(text));
}

// Unlike setText, this also clears the position and the saved position.
QtTextParse& QtTextParse::operator=(const QString& text)
{
    reset();
    setText(text);
    return *this;
}

// QObject cannot be copied, so the three fields are copied by hand; parent and connections stay as
// they are.
QtTextParse& QtTextParse::operator=(const QtTextParse& other)
{
    if (this != &other) {
        m_text = other.m_text;
        m_pos = other.m_pos;
        m_savedPos = other.m_savedPos;
    }
    return *this;
}

void QtTextParse::reset()
{
    m_pos = 0;
    m_savedPos = 0;
}

// The position stays where it was, also beyond the end of a shorter text.
void QtTextParse::setText(const QString& text)
{
    m_text = text;
}

// Positions compare as unsigned: a negative one lies past the end.
void QtTextParse::setPos(int pos)
{
    // With five characters, 5 is accepted as the end, while 6 and -1 go to toEnd and give 4. toEnd
    // calls back with a position that passes this test, so the two do not call each other
    // endlessly.
    if (uint(pos) <= uint(m_text.length()))
        m_pos = pos;
    else
        toEnd();
}

void QtTextParse::toStart()
{
    setPos(0);
}

// Onto the last character, not past it.
void QtTextParse::toEnd()
{
    setPos(m_text.isEmpty() ? 0 : m_text.length() - 1);
}

void QtTextParse::savePos()
{
    m_savedPos = m_pos;
}

// Goes through setPos, so a saved position beyond a text that has since become shorter lands on
// the last character.
void QtTextParse::restorePos()
{
    setPos(m_savedPos);
}

void QtTextParse::next()
{
    if (!atEnd())
        ++m_pos;
}

void QtTextParse::prev()
{
    if (!atStart())
        --m_pos;
}

void QtTextParse::step(bool forward)
{
    if (forward)
        next();
    else
        prev();
}

void QtTextParse::moveForward(int n)
{
    // Stops at the end: from 3 in a text of five characters, a move by 4 gives 5. The atEnd test
    // also keeps a position beyond a shortened text from being pulled back.
    if (!atEnd() && n > 0)
        m_pos = qMin(m_pos + n, m_text.length());
}

void QtTextParse::moveBack(int n)
{
    if (n > 0)
        m_pos = qMax(m_pos - n, 0);
}

int QtTextParse::operator++(int)
{
    next();
    return m_pos;
}

int QtTextParse::operator--(int)
{
    prev();
    return m_pos;
}

// The reverse of the built-in operators: at position 2 the prefix form moves to 3 and returns 2,
// while the postfix form returns 3.
int QtTextParse::operator++()
{
    const int before = m_pos;
    next();
    return before;
}

int QtTextParse::operator--()
{
    const int before = m_pos;
    prev();
    return before;
}

bool QtTextParse::atEnd() const
{
    // The comparison is not a plain equality because setText can leave the position beyond a
    // shorter text.
    return m_text.isEmpty() || m_pos >= m_text.length();
}

// The null character returned at the end lets the predicates given to stepUntil run there without
// reading outside the text.
QChar QtTextParse::currentChar() const
{
    return atEnd() ? QChar() : m_text.at(m_pos);
}

bool QtTextParse::isCurrentAnyOf(const QString& set) const
{
    return !atEnd() && set.contains(m_text.at(m_pos));
}

bool QtTextParse::isCurrentSpace() const
{
    return isCurrentAnyOf(kBlanks);
}

// An empty string never matches, although QString itself would find it everywhere.
bool QtTextParse::isAtString(const QString& s, bool caseSensitive) const
{
    return !s.isEmpty() && m_text.midRef(m_pos).startsWith(s, sensitivity(caseSensitive));
}

bool QtTextParse::isAtLink() const
{
    return isAtString(QStringLiteral("<a href"), false);
}

bool QtTextParse::startsWith(const QString& s, bool caseSensitive) const
{
    return !s.isEmpty() && m_text.startsWith(s, sensitivity(caseSensitive));
}

bool QtTextParse::contains(const QString& s, bool caseSensitive) const
{
    return !s.isEmpty() && m_text.contains(s, sensitivity(caseSensitive));
}

bool QtTextParse::containsAhead(const QString& s) const
{
    return !s.isEmpty() && indexOfNext(s) >= 0;
}

bool QtTextParse::containsChar(QChar c) const
{
    return m_text.contains(c);
}

bool QtTextParse::containsAnyOf(const QString& set) const
{
    for (QChar c : set) {
        if (m_text.contains(c))
            return true;
    }
    return false;
}

// The result counts from the start of the text, not from the position, and is -1 when nothing
// follows.
int QtTextParse::indexOfNext(const QString& s) const
{
    return m_text.indexOf(s, m_pos);
}

int QtTextParse::indexOfNext(QChar c) const
{
    return m_text.indexOf(c, m_pos);
}

// Counts from the position on. The position does not move, but it replaces whatever savePos stored
// before.
int QtTextParse::countChar(QChar c)
{
    savePos();
    return m_text.midRef(m_pos).count(c);
}

// Overlapping occurrences count separately: "aaa" holds "aa" twice.
int QtTextParse::countString(const QString& s)
{
    if (s.isEmpty())
        return 0;
    savePos();
    int count = 0;
    for (int at = m_text.indexOf(s, m_pos); at >= 0; at = m_text.indexOf(s, at + 1))
        ++count;
    return count;
}

// Each pass takes a run of other characters and the blanks behind it: in "ab  cd" the first pass
// ends at 4, the second at 6, which makes two words. The position is 0 afterwards, not where it
// was before the call.
int QtTextParse::countWords()
{
    toStart();
    int words = 0;
    while (!atEnd()) {
        moveToSpace(true);
        skipSpaces(true);
        ++words;
    }
    toStart();
    return words;
}

template <typename Predicate>
void QtTextParse::stepUntil(Predicate stopHere, bool forward)
{
    // The test comes before the first step, so nothing moves if the position already fits. Nothing
    // moves from the end either, not even backward; a backward search has to start on a character,
    // for example after toEnd.
    while (!stopHere() && !atEnd()) {
        step(forward);
        // At 0 a step back changes nothing, so without this exit a backward search with no match
        // would never finish. The character at the start is not tested on arrival; the caller has
        // to look at it.
        if (!forward && atStart())
            return;
    }
}

void QtTextParse::moveToChar(QChar c, bool forward)
{
    stepUntil([&] { return currentChar() == c; }, forward);
}

void QtTextParse::moveToAnyOf(const QString& set, bool forward)
{
    stepUntil([&] { return isCurrentAnyOf(set); }, forward);
}

void QtTextParse::moveToSpace(bool forward)
{
    moveToAnyOf(kBlanks, forward);
}

bool QtTextParse::moveToNextTag()
{
    // Going to ">" first leaves the tag the position stands in: in "<b>x<i>" it moves from 0 to 2
    // and then to 4. Without a further tag it ends at the end and returns false.
    moveToChar(QLatin1Char('>'), true);
    moveToChar(QLatin1Char('<'), true);
    return isCurrentChar('<');
}

void QtTextParse::skipChar(QChar c, bool forward)
{
    stepUntil([&] { return currentChar() != c; }, forward);
}

void QtTextParse::skipAnyOf(const QString& set, bool forward)
{
    stepUntil([&] { return !isCurrentAnyOf(set); }, forward);
}

void QtTextParse::skipSpaces(bool forward)
{
    skipAnyOf(kBlanks, forward);
}

// Passes the whole run of the character: from 0 in "a,,b" a comma leads to 1 and then to 3.
void QtTextParse::skipPastChar(QChar c, bool forward)
{
    moveToChar(c, forward);
    skipChar(c, forward);
}

void QtTextParse::skipLower(bool forward)
{
    stepUntil([&] { return !currentChar().isLower(); }, forward);
}

void QtTextParse::skipUpper(bool forward)
{
    stepUntil([&] { return !currentChar().isUpper(); }, forward);
}

// When nothing is found the position stays, unlike moveToChar, which runs to the end or the start.
// An occurrence at the position itself counts in both directions.
void QtTextParse::moveTo(const QString& s, bool forward, bool caseSensitive)
{
    int found = -1;
    if (forward) {
        found = m_text.indexOf(s, m_pos, sensitivity(caseSensitive));
    } else if (!m_text.isEmpty()) {
        // From the end itself QString::lastIndexOf finds nothing; an
        // occurrence before the end still lies before the position.
        found = m_text.lastIndexOf(s, qMin(m_pos, m_text.length() - 1), sensitivity(caseSensitive));
    }
    if (found >= 0)
        m_pos = found;
}

// Passes every directly repeated occurrence.
void QtTextParse::skipString(const QString& s, bool forward, bool caseSensitive)
{
    if (s.isEmpty())
        return;
    while (!atEnd() && isAtString(s, caseSensitive)) {
        if (forward) {
            moveForward(s.length());
        } else {
            // Backward, the position ends one length before the run: in "xyzabab" with "ab" it
            // goes from 5 to 3 to 1.
            moveBack(s.length());
            // At the start moveBack cannot move further, so a text that begins with the string
            // would keep the loop running.
            if (atStart())
                return;
        }
    }
}

void QtTextParse::moveAfter(const QString& s, bool forward, bool caseSensitive)
{
    moveTo(s, forward, caseSensitive);
    skipString(s, forward, caseSensitive);
}

QString QtTextParse::readUpTo(int end)
{
    // Nothing to read leaves the position alone, also one that lies beyond the text. Callers pass
    // an end no greater than the text's length.
    if (end <= m_pos)
        return QString();
    const QString piece = m_text.mid(m_pos, end - m_pos);
    m_pos = end;
    return piece;
}

template <typename Predicate>
QString QtTextParse::readWhile(Predicate keep)
{
    if (atEnd())
        return QString();
    int end = m_pos;
    // The character that ends the run stays unread, for the caller to take or skip.
    while (end < m_text.length() && keep(m_text.at(end)))
        ++end;
    return readUpTo(end);
}

QString QtTextParse::readToChar(QChar c, bool include)
{
    QString piece = readWhile([c](QChar x) { return x != c; });
    // With include the character joins the piece and is passed: "a,b" gives "a," and position 2.
    // Without a match the piece runs to the end and nothing is added.
    if (include && !atEnd() && currentChar() == c) {
        piece += c;
        next();
    }
    return piece;
}

QString QtTextParse::readToCharAndSkip(QChar c, bool include)
{
    const QString piece = readToChar(c, include);
    // Skips all direct repeats, so empty fields vanish: "a,,b" gives "a" and the next read starts
    // at "b".
    skipChar(c, true);
    return piece;
}

QString QtTextParse::readToAnyOf(const QString& set)
{
    return readWhile([&set](QChar x) { return !set.contains(x); });
}

QString QtTextParse::readToAnyOfAndSkip(const QString& set)
{
    const QString piece = readToAnyOf(set);
    skipAnyOf(set, true);
    return piece;
}

QString QtTextParse::readToSpace()
{
    return readToAnyOf(kBlanks);
}

QString QtTextParse::readToEnd()
{
    return readUpTo(m_text.length());
}

// An empty or absent string reads to the end.
QString QtTextParse::readTo(const QString& s, bool caseSensitive)
{
    if (atEnd())
        return QString();
    const int found = s.isEmpty() ? -1 : m_text.indexOf(s, m_pos, sensitivity(caseSensitive));
    // The string found stays unread; readToAndSkip is the form that passes it.
    return readUpTo(found < 0 ? m_text.length() : found);
}

// The skip ignores letter case whatever the read was told.
QString QtTextParse::readToAndSkip(const QString& s, bool caseSensitive)
{
    const QString piece = readTo(s, caseSensitive);
    skipString(s, true, false);
    return piece;
}

QString QtTextParse::readWhileChar(QChar c)
{
    return readWhile([c](QChar x) { return x == c; });
}

QString QtTextParse::readWhileAnyOf(const QString& set)
{
    return readWhile([&set](QChar x) { return set.contains(x); });
}

QString QtTextParse::readSpaces()
{
    return readWhileAnyOf(kBlanks);
}

// The presence test covers the whole text, the search only what follows the
// position: past the last element the read runs from the position.
QString QtTextParse::getTagText(const QString& tag, const QString& endTag, bool keepTags)
{
    // The opening tag must match in full, so one with attributes is not found. A separate endTag
    // allows text that is closed by a different tag.
    const QString opening = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString closing = QLatin1String("</") + (endTag.isEmpty() ? tag : endTag) + QLatin1Char('>');
    if (!contains(opening, false) || !contains(closing, false))
        return QString();
    // Standing on the tag makes the read below include it; standing behind it leaves it out. For
    // "<b> x &amp; y</b>" without tags, the position goes to 3, the blank is skipped, and the
    // result after decoding is "x & y".
    if (keepTags)
        moveTo(opening, true, false);
    else
        moveAfter(opening, true, false);
    skipSpaces(true);
    QString result = readToAndSkip(closing, false);
    // The read stopped before the closing tag and then skipped it, so it is put back here, in the
    // caller's letter case rather than the text's.
    if (keepTags)
        result += closing;
    htmlDecode(result);
    return result;
}

// The marker needs "=" right after the name; a value without quotes runs to
// the next double quote.
QString QtTextParse::getAttribute(const QString& name)
{
    // The leading blank keeps a longer name that merely ends in this one from matching: "src" is
    // not found in "datasrc=".
    const QString marker = QLatin1Char(' ') + name + QLatin1Char('=');
    if (!contains(marker, false))
        return QString();
    moveAfter(marker, true, false);
    skipSpaces(true);
    if (isCurrentChar('='))
        next();
    skipSpaces(true);
    if (isCurrentChar('"'))
        next();
    // Also passes the closing quote, so a following call can look for an attribute further on. An
    // empty value stops at once and gives an empty string.
    QString value = readToCharAndSkip(QLatin1Char('"'), false);
    htmlDecode(value);
    return value;
}

QString QtTextParse::getTagAttribute(const QString& tag, const QString& name)
{
    // The marker has no ">" because attributes follow the tag's name; getAttribute then searches
    // on from there.
    const QString marker = QLatin1Char('<') + tag;
    if (!contains(marker, false))
        return QString();
    moveAfter(marker, true, false);
    return getAttribute(name);
}

// Expects the position on "href="; leaves it after the link's ">".
QString QtTextParse::getLinks()
{
    if (!isAtString(QStringLiteral("href="), false))
        return QString();
    moveToChar(QLatin1Char('='), true);
    // Passing "=" and either kind of quote together lets quoted and bare values be read alike. The
    // value ends at a quote or ">" and, unlike in getAttribute, is not decoded.
    skipAnyOf(QStringLiteral("'=\""), true);
    const QString value = readToAnyOf(QStringLiteral(">'\""));
    skipAnyOf(QStringLiteral("'>\""), true);
    if (!isCurrentChar('>'))
        skipPastChar(QLatin1Char('>'), true);
    return value;
}

// The tag is found in any letter case; the title stops before the next "<" and its entities stay
// encoded.
QString QtTextParse::readTitle()
{
    moveAfter(QStringLiteral("<title>"), true, false);
    return readToAnyOf(QStringLiteral("<"));
}

QString QtTextParse::decodedText() const
{
    return htmlDecoded(m_text);
}

// "&" goes first so that the entities written later are not encoded twice.
void QtTextParse::htmlEncode(QString& text)
{
    replaceInOrder(text, {{QLatin1String("&"), QLatin1String("&amp;")},
                          {QLatin1String("\""), QLatin1String("&quot;")},
                          {QLatin1String("<"), QLatin1String("&lt;")},
                          {QLatin1String(">"), QLatin1String("&gt;")},
                          {QLatin1String("'"), QLatin1String("&apos;")}});
}

void QtTextParse::htmlEncodeWithBreaks(QString& text)
{
    // Encoding comes first, or the "<br>" added below would itself become "&lt;br&gt;". The pair
    // "\r\n" is replaced before the single "\n", which would otherwise leave the "\r" behind.
    htmlEncode(text);
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.replace(QLatin1String("\n"), QLatin1String("<br>"));
}

// Breaks become "<br>" here, and htmlDecoded does not turn them back, so a text of several lines
// does not survive both calls unchanged.
QString QtTextParse::htmlEncoded(const QString& text)
{
    QString encoded = text;
    htmlEncodeWithBreaks(encoded);
    return encoded;
}

// "&amp;" goes first, so "&amp;lt;" becomes "<"; numeric references stay.
void QtTextParse::htmlDecode(QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return;
    replaceInOrder(text, {{QLatin1String("&amp;"), QLatin1String("&")},
                          {QLatin1String("&quot;"), QLatin1String("\"")},
                          {QLatin1String("&lt;"), QLatin1String("<")},
                          {QLatin1String("&gt;"), QLatin1String(">")},
                          {QLatin1String("&nbsp;"), QLatin1String(" ")},
                          {QLatin1String("&apos;"), QLatin1String("'")}});
}

QString QtTextParse::htmlDecoded(const QString& text)
{
    QString decoded = text;
    htmlDecode(decoded);
    return decoded;
}

// Line breaks and tabs are removed, the other characters each become "-", which keeps the parts of
// the name apart: "a/b: c?" gives "a-b- c-".
void QtTextParse::makeValidFileName(QString& name)
{
    for (QLatin1Char c : {QLatin1Char('\n'), QLatin1Char('\r'), QLatin1Char('\t')})
        name.remove(c);
    for (QLatin1Char c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char(':'), QLatin1Char('"'),
                          QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('|'), QLatin1Char('?'),
                          QLatin1Char('*'), QLatin1Char('%')})
        name.replace(c, QLatin1Char('-'));
}

QString QtTextParse::fromPercentEncoding(const QString& text)
{
    return percentDecode(text);
}

QString QtTextParse::toPercentEncoding(const QString& text)
{
    return percentEncode(text);
}

void QtTextParse::addTrailingSlash(QString& path)
{
    // The namespace is needed: the bare name would find this method first and call it without end.
    QT_EXT::addTrailingSlash(path);
}

int QtTextParse::compareNoCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace QT_EXT
