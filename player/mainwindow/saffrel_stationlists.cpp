// The station-list panes: finding them and playing their rows.

#include "player/mainwindow/saffrel.h"

#include "player/panes/treebasestations.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetcache.h"
#include "player/storage/treestationitem.h"
#include "qtextlib/messageboxes.h"

// Only the lists the host set up are station lists.
TreeBaseStations* Saffrel::stationListOf(QWidget* pane) const
{
    return tabsFrame ? qobject_cast<TreeBaseStations*>(tabsFrame->findStationList(pane)) : nullptr;
}

TreeBaseStations* Saffrel::currentStationList() const
{
    // tabsFrame is checked here as well because it is used before stationListOf can make its own
    // check.
    return tabsFrame ? stationListOf(tabsFrame->currentPane()) : nullptr;
}

TreeBaseStations* Saffrel::stationListByType(int paneType) const
{
    return tabsFrame ? stationListOf(tabsFrame->paneByType(paneType)) : nullptr;
}

// Gives one pair for each list that has a row for the station. Records without a tree item are
// left out, so callers may use treeItem() unchecked.
QList<QPair<TreeBaseStations*, TreeStationItem*>> Saffrel::stationRowsOf(const QString& stationId) const
{
    QList<QPair<TreeBaseStations*, TreeStationItem*>> rows;
    const QList<TreeBase*> lists = stationListPanes();
    for (TreeBase* pane : lists) {
        auto* list = qobject_cast<TreeBaseStations*>(pane);
        TreeStationItem* record = list ? list->stationItemById(stationId) : nullptr;
        if (record && record->treeItem())
            rows.append({list, record});
    }
    return rows;
}

void Saffrel::connectStationList(TreeBase* pane)
{
    // Every pane gets the report connections; the favourite signals exist only on station lists.
    // Call this once per pane, as a second call would double the connections.
    connectStationListReports(pane);
    auto* list = qobject_cast<TreeBaseStations*>(pane);
    if (!list)
        return;
    // The captured list pointer cannot outlive its pane: Qt drops the connection when the sender
    // is destroyed.
    connect(list, &TreeBaseStations::signal_favoriteAdded, this,
            [this, list](TreeStationItem* record) { followListFavorite(list->presetOf(record), true); });
    connect(list, &TreeBaseStations::signal_favoriteRemoved, this,
            [this, list](TreeStationItem* record) { followListFavorite(list->presetOf(record), false); });
}

// Activating the station that plays stops it unless several streams may
// play at once.
void Saffrel::playStationItem(QTreeWidgetItem* row)
{
    if (!row) {
        showStatusMessage(tr("You must select a station first"), 5000);
        return;
    }
    const TreeBaseStations* list = currentStationList();
    const TreeStationItem* record = list ? list->stationItem(row) : nullptr;
    if (!record)
        return;
    QString url = record->url();
    if (url.isEmpty())
        url = record->listenUrl();
    if (url.isEmpty()) {
        showStatusMessage(tr("No valid URL found"), 5000);
        return;
    }
    AppStream* current = currentStream();
    // Worked out before anything is stopped, while the current stream can still be asked. An empty
    // id never matches, otherwise two stations without ids would pass for the same one.
    const bool sameStation = current && !current->GetStation().IsStationIDEmpty() &&
                             current->GetStation().GetStationID() == record->stationId();
    if (!AppSettings::instance().GetMultipleStreams())
        stopCurrentForNewStream();
    // With multiple streams off, the station has just been stopped and stays so; with them on, it
    // plays on and no second copy opens.
    if (sameStation)
        return;
    openStreamForUrl(url);
    AppStream* stream = m_streamManager.connectingStream();
    if (!stream)
        return;
    // The stream takes the row's station data before connecting starts.
    stream->setFromStationItem(*record);
    lblLogo->setUrl(record->website());
    connectStreamUrl(url, nullptr);
}

void Saffrel::addToolbarStationById(const QString& stationId)
{
    // The button is made from the cached preset, so an id the cache lacks ends in a message.
    const Preset::PresetPtr station = PresetCache::find(stationId);
    if (!station) {
        QT_EXT::showInformation(tr("Station not found"));
        return;
    }
    addStationToToolBar(mainToolBar, station.data(), true);
}
