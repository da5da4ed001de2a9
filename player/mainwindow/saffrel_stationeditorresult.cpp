// The station editor's result in the window: an accepted edit reaches the
// directory cache, the favourites database and the station views.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/addstationdlg.h"
#include "player/mainwindow/windowconstants.h"
#include "player/panes/treebasestations.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationfavoritesdatabase.h"

#include <QFile>

void Saffrel::slot_AddStationDlg_Accepted()
{
    AddStationDlg* editor = m_addStationDlg;
    if (!editor || !editor->isModified())
        return;
    const Preset& edited = *editor->preset();
    if (editor->isAddedLocally()) {
        auto* ownStations =
            tabsFrame ? qobject_cast<TreeBaseStations*>(tabsFrame->paneByType(TreeTabsFrame::OwnStationsPane))
                      : nullptr;
        if (ownStations && ownStations->isListLoaded())
            ownStations->reload();
        return;
    }
    const Preset::PresetPtr cached = PresetCache::find(edited.stationId());
    if (!cached)
        return;
    if (editor->isDeletedOnline()) {
        slot_favoriteRemoved(*cached);
    } else {
        *cached = edited;
        if (cached->isFavorite())
            StationFavoritesDatabase::instance().saveStation(cached.data(), WindowConstants::kSaveWithUpdate);
    }
    // The directory serves the uploaded logo now: the cached copy goes so
    // that the next showing fetches it.
    if (editor->isLogoUploaded() && cached->isExternal()) {
        const QString logoUrl = AppSettings::stationLogoUrl(cached->stationId());
        StationFavoritesDatabase::instance().updateLogo(cached->stationId(), logoUrl);
        QFile::remove(AppSettings::instance().localLogoPath(logoUrl));
        cached->setLogoUrl(logoUrl);
    }
    emit StationEvents::instance().streamsChanged(*cached);
}
