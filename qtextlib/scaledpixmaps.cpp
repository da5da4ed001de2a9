/*
 * Scales a picture once for each size and aspect mode and answers repeated calls from
 * QPixmapCache; an entry the cache has evicted is scaled again.
 */
#include "qtextlib/scaledpixmaps.h"

#include <QPixmapCache>

namespace QT_EXT {

QPixmap cachedScaledPixmap(const QPixmap& picture, const QSize& size, Qt::AspectRatioMode mode)
{
    if (picture.isNull() || size.isEmpty())
        return QPixmap();
    // Whatever changes the result must be in the key, or two callers would share one wrong
    // picture.
    const QString key = QStringLiteral("QT_EXT-scaled-%1-%2x%3-%4")
                            .arg(picture.cacheKey())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(mode));
    QPixmap scaled;
    if (QPixmapCache::find(key, &scaled))
        return scaled;
    scaled = picture.scaled(size, mode, Qt::SmoothTransformation);
    QPixmapCache::insert(key, scaled);
    return scaled;
}

} // namespace QT_EXT
