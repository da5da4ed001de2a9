// What the list of open streams asks of the window.

#include "player/mainwindow/saffrel.h"

#include "player/panes/treestations.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewrapper.h"
#include "player/playback/appstream.h"

#include <algorithm>

bool Saffrel::isOpenStream(const QObject* stream) const
{
    if (!stream)
        return false;
    QList<AppStream*> open;
    m_streamManager.activeStreams(open, true);
    return std::any_of(open.cbegin(), open.cend(),
                       [stream](const AppStream* candidate) { return candidate == stream; });
}

// The favourites list is the Favorites wrapper's once that pane is built;
// until then there is no menu to open.
void Saffrel::showFavoriteStationMenu(const QString& stationId, const QPoint& globalPosition)
{
    const Preset::PresetPtr preset = favoritePreset(stationId);
    if (preset)
        showStationButtonMenu(preset.data(), globalPosition);
}

void Saffrel::showStationButtonMenu(Preset* preset, const QPoint& globalPosition)
{
    const TreeWrapper* favorites = tabsFrame ? tabsFrame->wrapper(TreeTabsFrame::FavoritesPane) : nullptr;
    TreeStations* list = favorites ? favorites->tree() : nullptr;
    if (preset && list)
        list->stationMenu(preset, globalPosition);
}
