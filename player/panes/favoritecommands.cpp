/*
 * Both signals of a station list end in the one application window, which is looked up anew at
 * each emission, so a command sent while no window exists is dropped.
 */
#include "player/panes/favoritecommands.h"

#include "player/music/appwindow.h"
#include "player/panes/treestations.h"

void connectFavoriteCommands(TreeStations* list, QObject* context)
{
    QObject::connect(list, &TreeStations::signal_addFavorite, context, [](Preset* preset) {
        if (AppWindow* window = AppWindow::instance())
            window->addToFavorites(preset, false);
    });
    QObject::connect(list, &TreeStations::signal_removeFavorite, context, [](Preset* preset) {
        if (AppWindow* window = AppWindow::instance())
            window->removeFromFavorites(preset);
    });
}
