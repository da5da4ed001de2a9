/*
 * Flattens a parsed JSON tree by recursion: lists and nested objects are descended into, and
 * members that convert to text are emitted with their key and original value.
 */
#include "qtextlib/jsonparser.h"

#include "qtextlib/json.h"

namespace QT_EXT {

JsonParser::JsonParser(QObject* parent)
    : QObject(parent)
{
}

void JsonParser::parse(const QVariant& value)
{
    if (value.canConvert(QVariant::List)) {
        for (const QVariant& element : value.toList())
            parse(element);
        return;
    }
    if (!value.canConvert(QVariant::Map))
        return;
    const QVariantMap object = value.toMap();
    for (auto it = object.cbegin(); it != object.cend(); ++it) {
        // Booleans convert too, so {"a":true} is reported as "true"; nested maps and lists do not.
        if (!it.value().canConvert(QVariant::String)) {
            parse(it.value());
            continue;
        }
        QString text = it.value().toString();
        unescapeHtmlEntities(text);
        text.replace(QLatin1String("\\'"), QLatin1String("'"));
        emit signal_itemFound(it.key(), text, it.value());
    }
}

} // namespace QT_EXT
