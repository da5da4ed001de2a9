/*
 * Fills a video's fields from the JSON text that describes it.
 */
#include "videoplayer/videoentry.h"

#include "qtextlib/json.h"

namespace {

const QString kId = QStringLiteral("id");
const QString kUrl = QStringLiteral("url");
const QString kTitle = QStringLiteral("title");
const QString kThumbnail = QStringLiteral("thumbnail");
const QString kDuration = QStringLiteral("duration");

} // namespace

void VideoEntry::fromJson(const QString& text)
{
    // Text that yields no object gives an empty map, so every field ends up empty rather than
    // keeping its former value.
    const QVariantMap fields = QT_EXT::parseJson(text).toMap();
    id = fields.value(kId).toString();
    url = fields.value(kUrl).toString();
    title = fields.value(kTitle).toString();
    thumbnail = fields.value(kThumbnail).toString();
    // A JSON number is converted too: 215 becomes "215".
    duration = fields.value(kDuration).toString();
}
