#include "qtextlib/htmlsanitizer.h"

#include <QRegularExpression>
#include <QStringList>

namespace QT_EXT {

namespace {

struct Attribute
{
    QString name;
    QString value;
    bool hasValue = false;
};

struct Tag
{
    QString name;
    QList<Attribute> attributes;
    bool closing = false;
    bool selfClosing = false;
    int end = 0; // index just past the tag
};

// What becomes of an element. Raw elements are those whose content the
// browser reads as text up to their end tag, whatever it looks like (a
// self-closing form included), so a "</style>" inside an attribute value
// would end them.
enum class Handling { Keep, Drop, DropWithContent, Raw };

Handling handlingOf(const QString& name)
{
    static const QStringList withContent = {QStringLiteral("script"), QStringLiteral("iframe"),
                                            QStringLiteral("object"), QStringLiteral("applet")};
    // embed runs plug-ins; meta can navigate the view (refresh), base and
    // link point the page at other sites.
    static const QStringList empty = {QStringLiteral("embed"), QStringLiteral("meta"), QStringLiteral("base"),
                                      QStringLiteral("link")};
    static const QStringList raw = {QStringLiteral("style"),   QStringLiteral("title"),   QStringLiteral("textarea"),
                                    QStringLiteral("xmp"),     QStringLiteral("noscript"), QStringLiteral("noembed"),
                                    QStringLiteral("noframes")};
    const QString lower = name.toLower();
    if (withContent.contains(lower))
        return Handling::DropWithContent;
    if (empty.contains(lower))
        return Handling::Drop;
    return raw.contains(lower) ? Handling::Raw : Handling::Keep;
}

// Browsers open a tag only on these; "<" before any other letter is text.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool endsName(QChar c)
{
    return c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('>');
}

int skipSpaces(const QString& html, int at)
{
    while (at < html.size() && html.at(at).isSpace())
        ++at;
    return at;
}

// Past the end of what starts at `at`: the first `terminator` after it,
// or the end of the text.
int skipPast(const QString& html, int at, const QString& terminator)
{
    const int found = html.indexOf(terminator, at, Qt::CaseInsensitive);
    return found < 0 ? html.size() : found + terminator.size();
}

int readName(const QString& html, int at, QString* name)
{
    const int start = at;
    while (at < html.size() && !endsName(html.at(at)) && (at == start || html.at(at) != QLatin1Char('=')))
        ++at;
    *name = html.mid(start, at - start);
    return at;
}

int readValue(const QString& html, int at, QString* value)
{
    if (at < html.size() && (html.at(at) == QLatin1Char('"') || html.at(at) == QLatin1Char('\''))) {
        const int close = html.indexOf(html.at(at), at + 1);
        const int end = close < 0 ? html.size() : close;
        *value = html.mid(at + 1, end - at - 1);
        return qMin(end + 1, html.size());
    }
    const int start = at;
    while (at < html.size() && !html.at(at).isSpace() && html.at(at) != QLatin1Char('>'))
        ++at;
    *value = html.mid(start, at - start);
    return at;
}

// `at` is just past the tag name.
int readAttributes(const QString& html, int at, Tag* tag)
{
    for (;;) {
        while (at < html.size() && (html.at(at).isSpace() || html.at(at) == QLatin1Char('/'))) {
            tag->selfClosing = html.at(at) == QLatin1Char('/');
            ++at;
        }
        if (at >= html.size())
            return at;
        if (html.at(at) == QLatin1Char('>'))
            return at + 1;
        tag->selfClosing = false;
        Attribute attribute;
        at = skipSpaces(html, readName(html, at, &attribute.name));
        if (at < html.size() && html.at(at) == QLatin1Char('=')) {
            attribute.hasValue = true;
            at = readValue(html, skipSpaces(html, at + 1), &attribute.value);
        }
        tag->attributes.append(attribute);
    }
}

// A tag at `at` ("<" followed by an ASCII letter, or "</" and one); false
// when the "<" opens none.
bool readTag(const QString& html, int at, Tag* tag)
{
    int next = at + 1;
    tag->closing = next < html.size() && html.at(next) == QLatin1Char('/');
    if (tag->closing)
        ++next;
    if (next >= html.size() || !isAsciiLetter(html.at(next)))
        return false;
    next = readName(html, next, &tag->name);
    if (tag->closing) {
        tag->end = skipPast(html, next, QStringLiteral(">"));
        return true;
    }
    tag->end = readAttributes(html, next, tag);
    return true;
}

// Numeric entities and the named ones that can hide a scheme's letters; the
// browser knows the blanks as "&Tab;" and "&NewLine;", so case is ignored.
QString decodeEntities(const QString& text)
{
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#x[0-9a-f]+|colon|tab|newline);?"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString decoded;
    int last = 0;
    auto match = entity.globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        decoded += text.midRef(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name.compare(QLatin1String("colon"), Qt::CaseInsensitive) == 0)
            decoded += QLatin1Char(':');
        else if (name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
            decoded += QChar(name.midRef(2).toUInt(nullptr, 16));
        else if (name.startsWith(QLatin1Char('#')))
            decoded += QChar(name.midRef(1).toUInt());
        else
            decoded += QLatin1Char(' '); // tab and newline only matter as blanks
        last = m.capturedEnd();
    }
    return decoded + text.midRef(last);
}

bool isIgnoredInAddress(QChar c)
{
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Format
           || c.category() == QChar::Other_Control;
}

// Anywhere in the value, not only at its start: a refresh's content, an
// animation's value list or a style's url() carry addresses too.
bool holdsScriptAddress(const QString& value)
{
    QString compact;
    for (const QChar c : decodeEntities(value)) {
        if (!isIgnoredInAddress(c))
            compact += c;
    }
    return compact.contains(QLatin1String("javascript:"), Qt::CaseInsensitive);
}

bool isKept(const Attribute& attribute)
{
    if (attribute.name.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
        return false;
    return !(attribute.hasValue && holdsScriptAddress(attribute.value));
}

QString attributeValueText(const QString& value)
{
    QString text = value;
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

QString tagText(const Tag& tag)
{
    if (tag.closing)
        return QLatin1String("</") + tag.name + QLatin1Char('>');
    QString text = QLatin1Char('<') + tag.name;
    for (const Attribute& attribute : tag.attributes) {
        if (!isKept(attribute))
            continue;
        text += QLatin1Char(' ') + attribute.name;
        if (attribute.hasValue)
            text += QLatin1String("=\"") + attributeValueText(attribute.value) + QLatin1Char('"');
    }
    return text + (tag.selfClosing ? QLatin1String(" />") : QLatin1String(">"));
}

// Where the element's end tag starts, or the end of the text.
int findEndTag(const QString& html, int at, const QString& name)
{
    const QString endTag = QLatin1String("</") + name;
    for (;;) {
        const int found = html.indexOf(endTag, at, Qt::CaseInsensitive);
        if (found < 0)
            return html.size();
        const int afterName = found + endTag.size();
        if (afterName >= html.size() || endsName(html.at(afterName)))
            return found;
        at = afterName;
    }
}

int skipEndTag(const QString& html, int at, const QString& name)
{
    if (at >= html.size())
        return at;
    return skipPast(html, at + 2 + name.size(), QStringLiteral(">"));
}

// Comments, declarations and processing instructions are dropped whole;
// "<!-->" and "<!--->" are whole (empty) comments, as browsers read them.
int skipMarkupDeclaration(const QString& html, int at)
{
    if (html.midRef(at, 5) == QLatin1String("<!-->"))
        return at + 5;
    if (html.midRef(at, 6) == QLatin1String("<!--->"))
        return at + 6;
    if (html.midRef(at, 4) == QLatin1String("<!--"))
        return skipPast(html, at + 4, QStringLiteral("-->"));
    return skipPast(html, at + 2, QStringLiteral(">"));
}

// The start tag, the content as text (no "<" left in it, so nothing in it
// can end the element early) and the end tag.
QString rawElementText(Tag tag, const QString& content)
{
    tag.selfClosing = false;
    QString text = content;
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return tagText(tag) + text + QLatin1String("</") + tag.name + QLatin1Char('>');
}

} // namespace

QString sanitizeHtml(const QString& html)
{
    QString clean;
    clean.reserve(html.size());
    int at = 0;
    while (at < html.size()) {
        const int open = html.indexOf(QLatin1Char('<'), at);
        if (open < 0) {
            clean += html.midRef(at);
            break;
        }
        clean += html.midRef(at, open - at);
        const QChar next = open + 1 < html.size() ? html.at(open + 1) : QChar();
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            at = skipMarkupDeclaration(html, open);
            continue;
        }
        Tag tag;
        if (!readTag(html, open, &tag)) {
            clean += QLatin1String("&lt;");
            at = open + 1;
            continue;
        }
        at = tag.end;
        const Handling handling = handlingOf(tag.name);
        if (handling == Handling::Keep || (handling == Handling::Raw && tag.closing)) {
            clean += tagText(tag);
            continue;
        }
        if (tag.closing || handling == Handling::Drop)
            continue;
        if (handling == Handling::DropWithContent) {
            if (!tag.selfClosing)
                at = skipEndTag(html, findEndTag(html, at, tag.name), tag.name);
            continue;
        }
        const int end = findEndTag(html, at, tag.name);
        clean += rawElementText(tag, html.mid(at, end - at));
        at = skipEndTag(html, end, tag.name);
    }
    return clean;
}

} // namespace QT_EXT
