// What the list of open streams asks of the window.

#include "player/mainwindow/saffrel.h"

#include "player/panes/treestations.h"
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

// The favourites pane holds its list once it is built; until then there is
// no menu to open.
void Saffrel::showFavoriteStationMenu(const QString& stationId, const QPoint& globalPosition)
{
    const Preset::PresetPtr preset = favoritePreset(stationId);
    QWidget* pane = favoritesPane();
    auto* list = pane ? pane->findChild<TreeStations*>() : nullptr;
    if (preset && list)
        list->stationMenu(preset.data(), globalPosition);
}
