#pragma once

#include <QPixmap>

namespace QT_EXT {

// A picture smoothly scaled to a size, kept in the program's pixmap cache:
// list rows paint it many times a second, and a changed picture has a new
// cache key, so it is scaled anew. GUI thread only (QPixmapCache).
QPixmap cachedScaledPixmap(const QPixmap& picture, const QSize& size, Qt::AspectRatioMode mode);

} // namespace QT_EXT
