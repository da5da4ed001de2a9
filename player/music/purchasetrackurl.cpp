#include "player/music/purchasetrackurl.h"

#include "player/storage/appsettings.h"

#include <QUrl>

QString purchaseTrackUrl(const QString& text)
{
    const QString searched = text.trimmed();
    if (searched.isEmpty())
        return QString();
    return AppSettings::instance().musicShopSearchUrl() + QString::fromLatin1(QUrl::toPercentEncoding(searched));
}
