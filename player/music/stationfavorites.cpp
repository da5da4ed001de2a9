/*
 * Marks the names of unsaved favourites; without a window a name comes back unchanged.
 */
#include "player/music/stationfavorites.h"

#include <QCoreApplication>

QString StationFavorites::shownName(const QString& name, const QString& stationId)
{
    const StationFavorites* window = instance();
    if (!window || !window->isUnsavedFavorite(stationId))
        return name;
    // Both texts go in at once, so a "%2" inside the name stays text.
    return QStringLiteral("%1 (%2)").arg(name, QCoreApplication::translate("StationFavorites", "not saved"));
}
