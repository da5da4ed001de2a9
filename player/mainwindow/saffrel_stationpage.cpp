// The window's side of the station page's commands.
#include "player/mainwindow/saffrel.h"

#include "player/panes/stationpanel.h"
#include "player/panes/treestations.h"
#include "player/storage/preset.h"

#include <QGuiApplication>

void Saffrel::requestOnNow(Preset* preset, StationPanel* panel)
{
    if (panel && preset)
        panel->requestOnNow(preset);
}

void Saffrel::openRadioTimeLink(const QString& url)
{
    // Holding Ctrl suppresses the companion browser, and the click then does nothing here.
    if (!QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        openInCompanionBrowser(url);
}

void Saffrel::showStationMenu(Preset* preset, QWidget* list, bool openMenu)
{
    // A widget that is not a TreeStations casts to null and the request is dropped. The row is
    // selected by station id, so the preset may be a copy.
    auto* stations = qobject_cast<TreeStations*>(list);
    if (preset && stations)
        stations->selectStation(preset->stationId(), openMenu);
}
