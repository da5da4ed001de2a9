// The directory client's online favourites: the requests that put a station
// on the signed-in user's list at the service or take it off.
#include "player/services/brontalradioapi.h"

#include "qtextlib/stringhelpers.h"

// Nothing can be asked without a station or a user id.
QString BrontalRadioAPI::favoriteChangeUrl(const QString& action, const QString& stationId) const
{
    const QString userId = getUser().userId;
    if (stationId.isEmpty() || userId.isEmpty())
        return QString();
    return directoryUrl() + QStringLiteral("&action=%1&station_id=%2&user_id=%3")
                                .arg(action, QT_EXT::percentEncode(stationId), QT_EXT::percentEncode(userId));
}

QString BrontalRadioAPI::addFavoriteUrl(const QString& stationId)
{
    return favoriteChangeUrl(QStringLiteral("add_favorite"), stationId);
}

QString BrontalRadioAPI::removeFavoriteUrl(const QString& stationId)
{
    return favoriteChangeUrl(QStringLiteral("remove_favorite"), stationId);
}

int BrontalRadioAPI::addFavoriteOnline(const QString&)
{
    return 1;
}

int BrontalRadioAPI::removeFavoriteOnline(const QString&)
{
    return 1;
}
