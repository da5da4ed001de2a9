#pragma once

#include "player/mainwindow/saffrel.h"
#include "player/panes/treefavorites.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treerecentframe.h"
#include "player/panes/treestations.h"
#include "player/panes/treetabsframe.h"

#include <QStringList>

// The window's panes that list station records of their own: Favorites
// and Recently Played.
namespace StationPanesTesting {

// The list of the Favorites or the Recently Played pane.
inline TreeStations* stationsOf(const Saffrel& window, int type)
{
    QWidget* pane = window.paneOfType(type);
    if (auto* favorites = qobject_cast<TreeFavoritesFrame*>(pane))
        return favorites->favoritesList();
    auto* recent = qobject_cast<TreeRecentFrame*>(pane);
    return recent ? recent->recentList() : nullptr;
}

inline QStringList shownNames(const TreeStations* list)
{
    QList<Preset*> stations;
    list->collectStations(stations);
    QStringList names;
    for (const Preset* station : qAsConst(stations))
        names << station->stationName();
    return names;
}

} // namespace StationPanesTesting
