// The Favorites pane as the window drives it: refreshes, its keys and its
// logos; the pane follows the favourites' changes itself (StationEvents).
#include "player/mainwindow/saffrel.h"

#include "player/panes/treefavorites.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"

// Passes refreshes, keys and logo updates on to the Favorites pane. Each method goes through this
// cast, which gives null when there is no such pane, and then does nothing.
TreeFavoritesFrame* Saffrel::favoritesFrame() const
{
    return qobject_cast<TreeFavoritesFrame*>(favoritesPane());
}

bool Saffrel::isFavoritesPaneCurrent() const
{
    return favoritesFrame() && currentPaneType() == TreeTabsFrame::FavoritesPane;
}

void Saffrel::refreshFavoritesPane(bool cached)
{
    if (TreeFavoritesFrame* pane = favoritesFrame())
        pane->refresh(cached);
}

// Returns true only for a key it used, so the caller can treat the others itself. The first test
// also proves that favoritesFrame() is not null, which is why the cases below use it without
// asking again.
bool Saffrel::runFavoritesPaneKey(int key)
{
    if (!isFavoritesPaneCurrent())
        return false;
    switch (key) {
    case Qt::Key_L:
        AppSettings::instance().ToggleShowLogosFavList();
        refreshFavoritesPane(true);
        return true;
    case Qt::Key_Q:
        favoritesFrame()->switchView();
        return true;
    case Qt::Key_Backspace:
        favoritesFrame()->favoritesList()->reloadSource();
        return true;
    default:
        return false;
    }
}

void Saffrel::updateFavoriteLogoInPane(const QString& stationId)
{
    if (TreeFavoritesFrame* pane = favoritesFrame())
        pane->updateStationLogoInView(stationId, true);
}
