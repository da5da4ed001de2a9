/*
 * Reads JSON text into nested QVariants and writes such values back as compact JSON, with the
 * string escaping for scripts and HTML entities beside it. JsonReader is a recursive descent
 * parser: parseValue peeks at the next token and calls the method for it, and containers call
 * parseValue again for their members. These methods share one index and one ok flag, and once the
 * flag is cleared each level returns without reading on. The writers recurse in the same way
 * through writeJson and append to one output string.
 */
#include "qtextlib/json.h"

#include "qtextlib/stringhelpers.h"

#include <QStringRef>

namespace QT_EXT {

namespace {

// None stands for the end of the text as well as for a character that starts no token.
enum class Token { None, ObjectOpen, ObjectClose, ArrayOpen, ArrayClose, Colon, Comma, String, Number, True, False, Null };

// One pass over the text. Every step returns as soon as a construct fails,
// with ok cleared and the failure value of that construct.
class JsonReader
{
public:
    explicit JsonReader(const QString& text)
        : m_text(text)
        , m_data(text.constData())
        , m_size(text.size())
    {
    }

    QVariant parseValue();
    bool ok() const { return m_ok; }

private:
    QVariant fail(QVariant value = QVariant())
    {
        m_ok = false;
        return value;
    }
    void skipWhitespace();
    Token nextToken();
    Token peekToken();
    bool literalAt(QLatin1String word) const;
    template <typename Container, typename ReadMember>
    QVariant parseContainer(Token close, ReadMember readMember);
    QVariant parseObject();
    QVariant parseArray();
    QVariant parseString();
    QVariant parseNumber();
    bool enter();

    // A reference, not a copy: the text has to outlive the reader, and m_data points into it.
    const QString& m_text;
    const QChar* m_data;
    int m_size;
    int m_index = 0;
    int m_depth = 0;
    bool m_ok = true;
};

void JsonReader::skipWhitespace()
{
    while (m_index < m_size) {
        const ushort c = m_data[m_index].unicode();
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return;
        ++m_index;
    }
}

bool JsonReader::literalAt(QLatin1String word) const
{
    // The length is tested first, because a QStringRef must not reach past the end of the text.
    return m_size - m_index >= word.size() && QStringRef(&m_text, m_index, word.size()) == word;
}

// Literals are recognised by their letters alone: "trueish" reads as true.
Token JsonReader::nextToken()
{
    skipWhitespace();
    if (m_index >= m_size)
        return Token::None;
    const ushort c = m_data[m_index].unicode();
    ++m_index;
    switch (c) {
    case '"': return Token::String;
    case ',': return Token::Comma;
    case ':': return Token::Colon;
    case '[': return Token::ArrayOpen;
    case ']': return Token::ArrayClose;
    case '{': return Token::ObjectOpen;
    case '}': return Token::ObjectClose;
    default: break;
    }
    if (c == '-' || (c >= '0' && c <= '9'))
        return Token::Number;
    // Steps back so that words are compared from their first letter; an unknown character is
    // thereby left unread.
    --m_index;
    for (auto [word, token] : {std::pair{QLatin1String("true"), Token::True}, std::pair{QLatin1String("false"), Token::False},
                               std::pair{QLatin1String("null"), Token::Null}}) {
        if (literalAt(word)) {
            m_index += word.size();
            return token;
        }
    }
    return Token::None;
}

Token JsonReader::peekToken()
{
    const int index = m_index;
    const Token token = nextToken();
    m_index = index;
    return token;
}

QVariant JsonReader::parseValue()
{
    // Peeking leaves the index in front of the token, since parseString, parseNumber and the
    // containers consume its first character themselves.
    switch (peekToken()) {
    case Token::String: return parseString();
    case Token::Number: return parseNumber();
    case Token::ObjectOpen: return parseObject();
    case Token::ArrayOpen: return parseArray();
    case Token::True: nextToken(); return true;
    case Token::False: nextToken(); return false;
    case Token::Null: nextToken(); return QVariant();
    default: return fail();
    }
}

bool JsonReader::enter()
{
    // Bounds the recursion, so that deeply nested text fails instead of exhausting the stack.
    // parseContainer counts down again only at a proper close, which suffices because a failure
    // ends the whole parse.
    if (++m_depth <= kJsonMaxDepth)
        return true;
    m_ok = false;
    return false;
}

// Commas between members are optional and extra ones are skipped. Any
// failure inside yields the empty container.
template <typename Container, typename ReadMember>
QVariant JsonReader::parseContainer(Token close, ReadMember readMember)
{
    nextToken();
    if (!enter())
        return Container();
    Container container;
    // Example: "[1,,2 3]" gives the three members 1, 2 and 3, each as a string.
    for (;;) {
        const Token token = peekToken();
        if (token == Token::None)
            return fail(Container());
        if (token == Token::Comma) {
            nextToken();
            continue;
        }
        if (token == close) {
            nextToken();
            --m_depth;
            return container;
        }
        // readMember has to clear m_ok itself before it returns false, as nothing here does it.
        if (!readMember(container))
            return Container();
    }
}

// A repeated key keeps its last value.
QVariant JsonReader::parseObject()
{
    return parseContainer<QVariantMap>(Token::ObjectClose, [this](QVariantMap& map) {
        const QString key = parseString().toString();
        if (!m_ok)
            return false;
        if (nextToken() != Token::Colon) {
            m_ok = false;
            return false;
        }
        QVariant value = parseValue();
        if (m_ok)
            map.insert(key, value);
        return m_ok;
    });
}

QVariant JsonReader::parseArray()
{
    return parseContainer<QVariantList>(Token::ArrayClose, [this](QVariantList& list) {
        // A failed value is appended too, but parseContainer then discards the whole list.
        list.append(parseValue());
        return m_ok;
    });
}

// The first character is taken as the opening quote without looking at it.
// Unknown escapes are dropped with their backslash; a \u escape gives one
// UTF-16 unit, so a surrogate pair written as two escapes joins up.
QVariant JsonReader::parseString()
{
    skipWhitespace();
    if (m_index >= m_size)
        return fail();
    ++m_index;
    QString result;
    for (;;) {
        // Copies whole stretches between escapes: a\nb gives the run "a", then the line feed, then
        // the run "b" up to the closing quote.
        const int runStart = m_index;
        while (m_index < m_size && m_data[m_index] != QLatin1Char('"') && m_data[m_index] != QLatin1Char('\\'))
            ++m_index;
        result.append(m_data + runStart, m_index - runStart);
        if (m_index >= m_size)
            return fail();
        if (m_data[m_index++] == QLatin1Char('"'))
            return result;
        if (m_index >= m_size)
            return fail();
        const ushort escape = m_data[m_index++].unicode();
        switch (escape) {
        case '"':
        case '\\':
        case '/': result.append(QChar(escape)); break;
        case 'b': result.append(QChar(0x08)); break;
        case 'f': result.append(QChar(0x0C)); break;
        case 'n': result.append(QChar(0x0A)); break;
        case 'r': result.append(QChar(0x0D)); break;
        case 't': result.append(QChar(0x09)); break;
        case 'u':
            // Needs four characters left; 00e9 becomes the unit 0xE9.
            if (m_size - m_index < 4)
                return fail();
            result.append(QChar(QStringRef(&m_text, m_index, 4).toInt(nullptr, 16)));
            m_index += 4;
            break;
        default: break;
        }
    }
}

// The longest run of number characters, kept as written and not validated.
QVariant JsonReader::parseNumber()
{
    static const QString numberChars = QStringLiteral("0123456789+-.eE");
    skipWhitespace();
    const int start = m_index;
    while (m_index < m_size && numberChars.contains(m_data[m_index]))
        ++m_index;
    // A string, not a number: 12 comes back as the text "12", and serializeJson would write it in
    // quotes.
    return QString(m_data + start, m_index - start);
}

// Declared ahead, because writeMap calls it and it calls writeMap.
void writeJson(const QVariant& value, QString& out);

void writeString(const QString& text, QString& out)
{
    out += QLatin1Char('"');
    out += escapeJsonString(text);
    out += QLatin1Char('"');
}

template <typename Map>
void writeMap(const Map& map, QString& out)
{
    out += QLatin1Char('{');
    // A QVariantMap comes out sorted by key, a QVariantHash in no fixed order.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        writeString(it.key(), out);
        out += QLatin1Char(':');
        writeJson(it.value(), out);
        out += QLatin1Char(',');
    }
    // Removes the comma after the last member; without the test an empty map would lose its
    // opening brace.
    if (!map.isEmpty())
        out.chop(1);
    out += QLatin1Char('}');
}

// The item writer is passed in, since a QStringList holds plain strings and a QVariantList holds
// variants.
template <typename List, typename WriteItem>
void writeList(const List& list, QString& out, WriteItem writeItem)
{
    out += QLatin1Char('[');
    for (const auto& item : list) {
        writeItem(item, out);
        out += QLatin1Char(',');
    }
    if (!list.isEmpty())
        out.chop(1);
    out += QLatin1Char(']');
}

// Keys and the strings of a string list are escaped like every other
// string, so a key holding a double quote still gives valid JSON.
void writeJson(const QVariant& value, QString& out)
{
    // Covers the invalid QVariant that parseValue returns for null, so a null survives reading and
    // writing.
    if (value.isNull()) {
        out += QLatin1String("null");
        return;
    }
    switch (value.userType()) {
    case QMetaType::QString: writeString(value.toString(), out); break;
    case QMetaType::Bool: out += value.toBool() ? QLatin1String("true") : QLatin1String("false"); break;
    case QMetaType::Int: out += QString::number(value.toInt()); break;
    // Six significant digits: 1234567.0 is written as 1.23457e+06.
    case QMetaType::Double: out += QString::number(value.toDouble(), 'g', 6); break;
    case QMetaType::QVariantMap: writeMap(value.toMap(), out); break;
    case QMetaType::QVariantHash: writeMap(value.toHash(), out); break;
    case QMetaType::QStringList: writeList(value.toStringList(), out, writeString); break;
    case QMetaType::QVariantList: writeList(value.toList(), out, writeJson); break;
    default: break;
    }
}

} // namespace

QVariant parseJson(const QString& text)
{
    bool ok = true;
    // Drops the flag, so a failed parse can look like a null or an empty container.
    return parseJsonOk(text, ok);
}

QVariant parseJsonOk(const QString& text, bool& ok)
{
    ok = true;
    // A null string counts as no value and leaves ok true, while an empty string that is not null
    // reaches the reader and fails.
    if (text.isNull())
        return QVariant();
    JsonReader reader(text);
    // Reads one value and stops there; what follows it in the text is not examined.
    QVariant value = reader.parseValue();
    ok = reader.ok();
    return value;
}

QString serializeJson(const QVariant& value)
{
    QString out;
    writeJson(value, out);
    return out;
}

// Each escape is six characters with upper-case hex digits. One pass gives
// the same text as replacing the backslash first and the rest after it.
QString escapeJsonString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\u005C"); break;
        // JSON does not need this one, but scriptStringLiteral puts the result between
        // apostrophes.
        case '\'': out += QLatin1String("\\u0027"); break;
        case '"': out += QLatin1String("\\u0022"); break;
        case 0x08: out += QLatin1String("\\u0008"); break;
        case 0x0C: out += QLatin1String("\\u000C"); break;
        case 0x0A: out += QLatin1String("\\u000A"); break;
        case 0x0D: out += QLatin1String("\\u000D"); break;
        case 0x09: out += QLatin1String("\\u0009"); break;
        default: out += c; break;
        }
    }
    return out;
}

QString scriptStringLiteral(const QString& text)
{
    return QLatin1Char('\'')
           + escapeJsonString(text)
                 .replace(QChar(0x2028), QLatin1String("\\u2028"))
                 .replace(QChar(0x2029), QLatin1String("\\u2029"))
           + QLatin1Char('\'');
}

// "&amp;" comes second: "&amp;lt;" becomes "<", "&amp;#39;" stays "&#39;".
void unescapeHtmlEntities(QString& text)
{
    replaceInOrder(text, {{QLatin1String("&#39;"), QLatin1String("'")},
                          {QLatin1String("&amp;"), QLatin1String("&")},
                          {QLatin1String("&quot;"), QLatin1String("\"")},
                          {QLatin1String("&lt;"), QLatin1String("<")},
                          {QLatin1String("&gt;"), QLatin1String(">")},
                          {QLatin1String("&apos;"), QLatin1String("'")}});
}

} // namespace QT_EXT
