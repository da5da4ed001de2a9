#pragma once

#include <QString>
#include <QVariant>

// The one JSON text form of the system. The reader is lenient (optional and
// repeated commas, literals recognised by their letters, numbers kept as the
// text written) and gives maps, lists, strings and booleans; the writer is
// compact and writes only the types named in serializeJson.
namespace QT_EXT {

// Objects nested deeper than this make the reader fail instead of
// exhausting the stack.
constexpr int kJsonMaxDepth = 512;

QVariant parseJson(const QString& text);
// ok is set to true first and to false on any failure; a failed object
// yields an empty map, a failed array an empty list, anything else an
// invalid value. A null text yields an invalid value with ok true.
QVariant parseJsonOk(const QString& text, bool& ok);
// Null values give "null", types that are not written give an empty text.
QString serializeJson(const QVariant& value);
QString escapeJsonString(const QString& text);
// The text as a quoted script literal: no quote, backslash or line break in
// it can end the string or add script.
QString scriptStringLiteral(const QString& text);
void unescapeHtmlEntities(QString& text);

} // namespace QT_EXT
