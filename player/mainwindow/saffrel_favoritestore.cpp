// Adding stations to and removing them from the favourites database, the
// window's Add to Favorites command, and the labels of the quick preset
// slots.

#include "player/mainwindow/saffrel.h"

#include "player/playback/appstream.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/messageboxes.h"

#include <QMenu>
#include <QMessageBox>

namespace {

const int kMenuTextLength = 50;
// Insert or update, the play count kept.
const int kSaveWithUpdate = 1;

} // namespace

bool Saffrel::setFavorite(Preset* preset, bool add)
{
    preset->ensureStationId();
    StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
    if (add && favorites.containsStation(preset->stationId())) {
        QT_EXT::showInformation(preset->stationName() + QLatin1Char(' ') + tr("currently exists in your favorites"));
        return false;
    }
    const bool done = add ? favorites.saveStation(preset, 0) : favorites.removeStation(preset);
    preset->setFavorite(add && done);
    if (PresetCache::find(preset->stationId()))
        PresetCache::addOrUpdate(preset);
    return done;
}

void Saffrel::shortenMenuText(QString& text, int index)
{
    Q_UNUSED(index)
    text.truncate(kMenuTextLength);
}

void Saffrel::emptyPresetLabel(QString& text, int index)
{
    text = QStringLiteral("%1 %2").arg(QChar('A' + index), tr("Preset"));
}

void Saffrel::connectFavoriteActions()
{
    connect(actionAdd_Favorite, &QAction::triggered, this, &Saffrel::slot_addToFavs);
}

void Saffrel::slot_addToFavs()
{
    addCurrentToFavorites(true);
}

// A station of the directory cache is added as the directory knows it,
// without a question; any other as the window knows the current station.
void Saffrel::addCurrentToFavorites(bool ask)
{
    AppStream* current = currentStream();
    if (current && (current->hasTrackList() || current->isTrack())) {
        QT_EXT::showInformation(tr("This station cannot be added to your favorites"), nullptr, this);
        return;
    }
    // The selected station of a list is toggled instead once the lists exist.
    if (ask && current && !current->GetHChannel())
        return;
    if (current) {
        if (const Preset::PresetPtr cached = PresetCache::find(current->GetStationID())) {
            addToFavorites(cached.data(), false);
            return;
        }
    }
    Preset copy = m_currentPreset;
    addToFavorites(&copy, true);
}

bool Saffrel::addToFavorites(Preset* preset, bool ask)
{
    if (!preset || preset->isEmpty(true))
        return false;
    const QString question =
        tr("Add to your favorites?") + QStringLiteral(" <b>") + preset->stationName() + QStringLiteral("</b>");
    if (ask && QT_EXT::askYesNoCancel(question, nullptr, this) != QMessageBox::Yes)
        return false;
    const bool directoryStation = !preset->stationId().isEmpty() && !preset->isSpecialSource();
    const bool stored = directoryStation ? StationFavoritesDatabase::instance().saveStation(preset, kSaveWithUpdate)
                                         : addFavorite(preset);
    if (!stored)
        return false;
    preset->setFavorite(true);
    favoriteAdded(*preset);
    return true;
}

// The tray's Favorites menu, once built, gets the station's entry.
void Saffrel::favoriteAdded(const Preset& preset)
{
    favoriteStations().addStation(preset);
    const Preset::PresetPtr added = favoriteStations().findStation(preset.stationId());
    if (added && trayFavoritesMenu && !trayFavoritesMenu->defaultAction()) {
        const QChar letter = menuLetter(added->stationName());
        QMenu*& letterMenu = m_favoriteLetterMenus[letter];
        if (!letterMenu)
            letterMenu = trayFavoritesMenu->addMenu(QString(letter));
        addFavoriteAction(letterMenu, added.data());
    }
    updateFavoriteActions();
}
