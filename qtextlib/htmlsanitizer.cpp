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

bool isDroppedElement(const QString& name)
{
    static const QStringList dropped = {QStringLiteral("script"), QStringLiteral("iframe"), QStringLiteral("object"),
                                        QStringLiteral("embed")};
    return dropped.contains(name.toLower());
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

// A tag at `at` ("<" followed by a letter, or "</" and a letter); false
// when the "<" opens none.
bool readTag(const QString& html, int at, Tag* tag)
{
    int next = at + 1;
    tag->closing = next < html.size() && html.at(next) == QLatin1Char('/');
    if (tag->closing)
        ++next;
    if (next >= html.size() || !html.at(next).isLetter())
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

bool isScriptAddress(const QString& value)
{
    QString compact;
    for (const QChar c : decodeEntities(value)) {
        if (c.unicode() > 0x20)
            compact += c;
    }
    return compact.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}

bool isKept(const Attribute& attribute)
{
    if (attribute.name.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
        return false;
    return !(attribute.hasValue && isScriptAddress(attribute.value));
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
            text += QLatin1String("=\"") + QString(attribute.value).replace(QLatin1Char('"'), QLatin1String("&quot;"))
                + QLatin1Char('"');
    }
    return text + (tag.selfClosing ? QLatin1String(" />") : QLatin1String(">"));
}

// Past the end tag of a dropped element, or the end of the text.
int skipElementContent(const QString& html, int at, const QString& name)
{
    const QString endTag = QLatin1String("</") + name;
    for (;;) {
        const int found = html.indexOf(endTag, at, Qt::CaseInsensitive);
        if (found < 0)
            return html.size();
        const int afterName = found + endTag.size();
        if (afterName >= html.size() || endsName(html.at(afterName)))
            return skipPast(html, afterName, QStringLiteral(">"));
        at = afterName;
    }
}

// Comments, declarations and processing instructions are dropped whole.
int skipMarkupDeclaration(const QString& html, int at)
{
    if (html.midRef(at, 4) == QLatin1String("<!--"))
        return skipPast(html, at + 4, QStringLiteral("-->"));
    return skipPast(html, at + 2, QStringLiteral(">"));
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
        if (!isDroppedElement(tag.name)) {
            clean += tagText(tag);
            continue;
        }
        const bool hasContent = !tag.closing && !tag.selfClosing && tag.name.compare(QLatin1String("embed"), Qt::CaseInsensitive) != 0;
        if (hasContent)
            at = skipElementContent(html, at, tag.name);
    }
    return clean;
}

} // namespace QT_EXT
