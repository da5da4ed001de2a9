#pragma once

#include <QLatin1String>
#include <QString>

#include <initializer_list>
#include <utility>

namespace QT_EXT {

// Appends "/" unless the path already ends with one; an empty path becomes "/".
void addTrailingSlash(QString& path);
// Turns a text into a file name: drops line breaks, tabs, "@" and ",", and
// replaces the characters a file name may not hold by "-". A name made only
// of dots or blanks passes unchanged: code that builds paths guards that.
void makeValidFileName(QString& name);
// As makeValidFileName, but keeps ":", the double quote, "/" and "\".
void makeValidPath(QString& path);
// "<br>" and "</br>" become line breaks, then every tag is removed.
void stripHtmlTags(QString& text);
// The text without C0 control characters (U+0000 to U+001F) but the tab:
// names and titles from outside carry no bells, escapes or line breaks.
QString withoutControlCharacters(const QString& text);
// The longest start of the text whose UTF-8 form has at most maxBytes
// bytes, never cutting a character (nor a surrogate pair) in two.
QString leftUtf8(const QString& text, int maxBytes);
QString percentDecode(const QString& text);
QString percentEncode(const QString& text);
QString escapeSqlQuotes(const QString& text);
QString withPeriod(const QString& text);
QString withEllipsis(const QString& text);
// A tool tip takes a text that looks like markup as markup (pictures and
// all): such a text is escaped, so that it shows as it came.
QString plainToolTip(const QString& text);
// Splits "artist - title" at its first " - ": a hyphen inside a name
// ("Jay-Z") stays in it, and later separators ("Live - 1999") stay in the
// title. Nothing is trimmed. False, both left as they were, when the text
// holds no separator.
bool splitArtistTitle(const QString& text, QString& artist, QString& title);
// The same, both parts trimmed.
bool splitArtistTitleTrimmed(const QString& text, QString& artist, QString& title);

// Applies each replacement to the whole text, one after the other, so that
// the order decides what later replacements see.
using Replacement = std::pair<QLatin1String, QLatin1String>;
void replaceInOrder(QString& text, std::initializer_list<Replacement> replacements);

} // namespace QT_EXT
