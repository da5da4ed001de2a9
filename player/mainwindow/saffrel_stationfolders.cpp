// Favourites moved into a folder or folders renamed, one of the current
// station's addresses played, and the clipboard's address played.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/foldersdlg.h"
#include "player/panes/treefavoritesframe.h"
#include "player/services/busycursor.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/messageboxes.h"

#include <QApplication>
#include <QClipboard>

void Saffrel::slot_dropFolder(const QStringList& stationIds, const QString& folder)
{
    bool changed = false;
    for (const QString& id : stationIds) {
        const Preset::PresetPtr favorite = favoritePreset(id);
        if (!favorite)
            continue;
        favorite->setFolder(folder);
        updateStation(favorite.data(), false);
        changed = true;
    }
    if (changed)
        updateStation(nullptr, true);
}

// The renames take effect at once: a restart would stop every station.
void Saffrel::slot_Folders()
{
    FoldersDlg dialog(this);
    dialog.setFolders(PresetCache::folders());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QMap<QString, QString> renamed = dialog.renamedFolders();
    {
        BusyCursor busy;
        showStatusMessage(tr("Updating") + QStringLiteral("..."), 0);
        for (auto entry = renamed.cbegin(); entry != renamed.cend(); ++entry)
            StationFavoritesDatabase::instance().renameFolder(entry.key(), entry.value());
    }
    showStatusText();
    if (!renamed.isEmpty())
        applyFolderRenames(renamed);
}

void Saffrel::applyFolderRenames(const QMap<QString, QString>& renamed)
{
    const FavoriteStations::PresetMap& favorites = favoriteStations().stations();
    for (auto entry = renamed.cbegin(); entry != renamed.cend(); ++entry) {
        for (const Preset::PresetPtr& favorite : favorites) {
            if (favorite->folder() == entry.key())
                favorite->setFolder(entry.value());
        }
        PresetCache::renameFolder(entry.key(), entry.value());
    }
    updateStation(nullptr, true);
    if (TreeFavoritesFrame* pane = favoritesFrame())
        pane->refreshFolderMenus();
}

// Without a known station the address plays by itself; the favourite's
// record would replace the chosen address, so the station goes as given.
void Saffrel::slot_actionStationURL(QAction* action)
{
    if (!action)
        return;
    const QString url = action->text();
    stopCurrent(currentStream() != nullptr);
    if (m_currentPreset.isEmpty(true)) {
        connectStreamUrl(url, nullptr);
    } else {
        m_currentPreset.setCurrentListenUrl(url);
        m_currentPreset.setCurrentUrl(url);
        ConnectOptions options;
        options.reuseOpen = false;
        options.useFavorite = false;
        connectStation(m_currentPreset, options);
    }
    if (isControlHeld())
        QApplication::clipboard()->setText(url);
}
