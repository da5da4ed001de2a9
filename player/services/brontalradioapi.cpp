#include "player/services/brontalradioapi.h"

#include "player/storage/serviceaddresses.h"

#include <QHash>

QString BrontalRadioAPI::stationLogoUrl(const QString& stationId)
{
    static QHash<QString, QString> logoUrls;
    auto known = logoUrls.constFind(stationId);
    if (known == logoUrls.constEnd()) {
        known = logoUrls.insert(stationId, QStringLiteral("http://%1/images/logos/%2.jpg").arg(kDirectoryHost, stationId));
    }
    return known.value();
}
