/*
 * Cleans, encodes, cuts and splits texts for file names, SQL, URLs, tool tips and titles. The
 * functions share no changing state; some edit the caller's string in place, others return a new
 * one. Where several replacements run in a row, their order is part of the result.
 */
#include "qtextlib/stringhelpers.h"

#include "qtextlib/qttextparse.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace QT_EXT {

void addTrailingSlash(QString& path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
}

void makeValidFileName(QString& name)
{
    // The scanner's clean-up is the same list without its last two rows.
    QtTextParse::makeValidFileName(name);
    name.remove(QLatin1Char('@'));
    name.remove(QLatin1Char(','));
}

void makeValidPath(QString& path)
{
    for (QLatin1Char c : {QLatin1Char('\n'), QLatin1Char('\r'), QLatin1Char('\t')})
        path.remove(c);
    for (QLatin1Char c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('|'), QLatin1Char('?'),
                          QLatin1Char('*'), QLatin1Char('%')})
        path.replace(c, QLatin1Char('-'));
    path.remove(QLatin1Char('@'));
    path.remove(QLatin1Char(','));
}

void stripHtmlTags(QString& text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Line breaks must be replaced before the tag pattern removes them. Only these exact
    // lower-case forms count: "<br/>" or "<BR>" vanishes without a break. A "<" with no ">" after
    // it stays.
    text.replace(QLatin1String("<br>"), QLatin1String("\n"));
    text.replace(QLatin1String("</br>"), QLatin1String("\n"));
    text.remove(tag);
}

// Most texts hold none: they are handed back shared, not rebuilt a
// character at a time. A null text still comes back empty, not null.
QString withoutControlCharacters(const QString& text)
{
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); };
    const QChar* first = std::find_if(text.cbegin(), text.cend(), isControl);
    if (first == text.cend() && !text.isNull())
        return text;
    QString kept;
    kept.reserve(text.size());
    // Everything before the first control character is known to be clean and is copied in one go.
    kept.append(text.constData(), int(first - text.cbegin()));
    for (const QChar* c = first; c != text.cend(); ++c) {
        if (!isControl(*c))
            kept.append(*c);
    }
    return kept;
}

QString percentDecode(const QString& text)
{
    // The decoded bytes are read as UTF-8; a "+" stays a plus and does not become a blank.
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString percentEncode(const QString& text)
{
    // Encodes "/", ":" and "?" as well, so it suits one part of a URL, not a whole address.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString escapeSqlQuotes(const QString& text)
{
    // Doubles single quotes only ("it's" becomes "it''s"); the caller still puts the quotes around
    // the literal.
    QString escaped = text;
    return escaped.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString leftUtf8(const QString& text, int maxBytes)
{
    int bytes = 0;
    int end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size();
        const int length = pair ? 2 : 1;
        const int size = text.midRef(end, length).toUtf8().size();
        // Stops at the first character that does not fit, even if a later one would. With maxBytes
        // 4, "aé€" takes 1 + 2 bytes, the 3 of "€" would make 6, and "aé" is returned.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += length;
    }
    return text.left(end);
}

QString withPeriod(const QString& text)
{
    return QStringLiteral("%1.").arg(text);
}

QString withEllipsis(const QString& text)
{
    return QStringLiteral("%1...").arg(text);
}

QString plainToolTip(const QString& text)
{
    // The paragraph tags make the tool tip read the escaped text as markup, so that its entities
    // show as characters.
    return Qt::mightBeRichText(text) ? QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>") : text;
}

bool splitArtistTitle(const QString& text, QString& artist, QString& title)
{
    static const QString separator = QStringLiteral(" - ");
    const int at = text.indexOf(separator);
    if (at < 0)
        return false;
    // artist is assigned before the title is cut from text, so the two must not be the same
    // object.
    artist = text.left(at);
    title = text.mid(at + separator.size());
    return true;
}

bool splitArtistTitleTrimmed(const QString& text, QString& artist, QString& title)
{
    if (!splitArtistTitle(text, artist, title))
        return false;
    artist = artist.trimmed();
    title = title.trimmed();
    return true;
}

void replaceInOrder(QString& text, std::initializer_list<Replacement> replacements)
{
    // With a to b and then b to c, "a" ends as "c".
    for (const Replacement& r : replacements)
        text.replace(r.first, r.second);
}

} // namespace QT_EXT
