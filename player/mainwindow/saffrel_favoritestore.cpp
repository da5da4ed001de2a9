// Adding stations to and removing them from the favourites database, the
// window's Add to Favorites command, and the labels of the quick preset
// slots.

#include "player/mainwindow/saffrel.h"

#include "player/mainwindow/windowconstants.h"
#include "player/panes/treebasestations.h"
#include "player/playback/appstream.h"
#include "player/services/httplogo.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/logcategories.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/messageboxes.h"

#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

namespace {

// Keeps the favourites database, the in-memory favourites, the tray menu and the online list in
// step when a station is added or removed. Adding goes through storeFavorite for directory
// stations; one the database refuses is held in m_unsavedFavorites and still shown as a favourite.
// Each later storeFavorite call first tries to save those again. After the storing,
// slot_favoriteAdded or slot_favoriteRemoved updates the favourites in memory, then tells the
// listeners and adjusts the menu. The online list is told of directory stations only.
const int kUnsavedFavoriteMessageMs = 15000;

// Decides whether the online list is told about a station: it needs an id and must not come from a
// special source.
bool isDirectoryStation(const Preset& preset)
{
    return !preset.stationId().isEmpty() && !preset.isSpecialSource();
}

// The question is shown as rich text, so the name is escaped; a name holding an ampersand or angle
// brackets appears as written.
QString favoriteQuestion(const QString& question, const Preset& preset)
{
    return question + QStringLiteral(" <b>") + preset.stationName().toHtmlEscaped() + QStringLiteral("</b>");
}

} // namespace

// A station kept as not saved counts as stored: it is a favourite already.
bool Saffrel::setFavorite(Preset* preset, bool add)
{
    // The id is made sure of first, because the database look-up and the map of unsaved stations
    // both go by it.
    preset->ensureStationId();
    StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
    const QString id = preset->stationId();
    if (add && (favorites.containsStation(id) || isUnsavedFavorite(id))) {
        QT_EXT::showInformation(preset->stationName() + QLatin1Char(' ') + tr("currently exists in your favorites"));
        return false;
    }
    bool done = false;
    if (add) {
        done = storeFavorite(preset, 0);
    } else {
        // A station that was only waiting to be saved has no database record to remove, so taking
        // it out of the map counts as success too.
        const bool wasUnsaved = m_unsavedFavorites.remove(id) > 0;
        done = favorites.removeStation(preset) || wasUnsaved;
    }
    // The flag and the result can differ: when the database refuses an added station, done is
    // false but the station is in the unsaved map, so it is marked as a favourite while the method
    // returns false.
    preset->setFavorite(add && (done || isUnsavedFavorite(id)));
    // Only a station already in the cache is updated; a favourite is not put there for the first
    // time.
    if (PresetCache::find(id))
        PresetCache::addOrUpdate(preset);
    return done;
}

// Stations the database refused before go first: the first change after
// the database takes writes again saves them all.
bool Saffrel::storeFavorite(Preset* preset, int mode)
{
    saveUnsavedFavorites();
    StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
    if (favorites.saveStation(preset, mode))
        return true;
    // The map keeps its own copy, so the caller's preset may go away. A second refusal of the same
    // station replaces the entry instead of adding another.
    m_unsavedFavorites.insert(preset->stationId(), *preset);
    const QString text = tr("%1 is listed in your favorites but could not be saved").arg(preset->stationName())
        + QStringLiteral(": ") + favorites.errorText();
    qCWarning(lcWindow).noquote() << text;
    showStatusMessage(text, kUnsavedFavoriteMessageMs);
    return false;
}

// The online list hears of a directory station once it is stored here.
void Saffrel::saveUnsavedFavorites()
{
    StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
    while (!m_unsavedFavorites.isEmpty()) {
        // Works on a copy, since the entry is removed below while its data is still needed.
        Preset preset = m_unsavedFavorites.first();
        // The first refusal ends the run and leaves that station and the rest waiting. With three
        // waiting and the second refused, one is saved and two stay.
        if (!favorites.saveStation(&preset, WindowConstants::kSaveWithUpdate))
            return;
        // The entry goes before the menu text and the lists are refreshed, so that
        // isUnsavedFavorite already answers false for them.
        m_unsavedFavorites.remove(preset.stationId());
        if (isDirectoryStation(preset))
            m_radioApi.addFavorite(preset.stationId());
        showFavoriteSaved(preset);
        // The lists' rows lose their "not saved" mark.
        emit StationEvents::instance().favoriteChanged(preset.stationId(), true);
    }
}

bool Saffrel::isUnsavedFavorite(const QString& stationId) const
{
    return m_unsavedFavorites.contains(stationId);
}

QString Saffrel::favoriteMenuText(const Preset& preset) const
{
    // The name is shortened before shownName gets it, so whatever that adds is not cut off.
    return shownName(shortMenuText(preset.stationName()), preset.stationId());
}

void Saffrel::showFavoriteSaved(const Preset& preset)
{
    // value() gives null for a letter without a menu and, unlike the index operator, does not
    // create an entry for it.
    QMenu* letterMenu = m_favoriteLetterMenus.value(menuLetter(preset.stationName()));
    if (!letterMenu)
        return;
    const QList<QAction*> actions = letterMenu->actions();
    for (QAction* action : actions) {
        if (action->data().toString() == preset.stationId())
            action->setText(favoriteMenuText(preset));
    }
}

QString Saffrel::shortMenuText(const QString& text)
{
    return text.left(WindowConstants::kMenuTextLength);
}

void Saffrel::emptyPresetLabel(QString& text, int index)
{
    // The index counts from 0: 0 gives the letter A and 2 gives C.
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

void Saffrel::slot_removeFromFavs()
{
    AppStream* current = currentStream();
    if (!current)
        return;
    // The favourites' own record is preferred; without one, a temporary preset is built from the
    // playing station.
    if (const Preset::PresetPtr favorite = favoritePreset(current->GetStationID())) {
        removeFromFavorites(favorite.data());
        return;
    }
    Preset station;
    station.fromStation(current->GetStationConst());
    removeFromFavorites(&station);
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
    // A current stream without a channel is not playing, so the command goes to the row selected
    // in the station list instead.
    if (ask && current && !current->GetHChannel()) {
        slot_addFavorite();
        return;
    }
    if (current) {
        if (const Preset::PresetPtr cached = PresetCache::find(current->GetStationID())) {
            addToFavorites(cached.data(), false);
            return;
        }
    }
    // A copy is handed over because addToFavorites writes the favourite flag into its argument;
    // m_currentPreset stays as it is. This is also the way taken when there is no current stream.
    Preset copy = m_currentPreset;
    addToFavorites(&copy, true);
}

void Saffrel::offerAsFavorite(const Preset& preset)
{
    // The test comes first, so nobody is asked about a station that is a favourite already.
    if (isFavorite(preset.stationId()) ||
        QT_EXT::askYesNo(tr("Would you like to add the station to your favorites as well?"), nullptr, this) !=
            QMessageBox::Yes)
        return;
    Preset copy(preset);
    addToFavorites(&copy, false);
}

void Saffrel::slot_addFavorite()
{
    if (TreeBaseStations* list = currentStationList())
        list->toggleCurrentFavorite(true);
}

// The online list follows a directory station; its answer does not undo
// the local change.
bool Saffrel::addToFavorites(Preset* preset, bool ask)
{
    if (!preset || preset->isEmpty(true))
        return false;
    if (ask && QT_EXT::askYesNoCancel(favoriteQuestion(tr("Add to your favorites?"), *preset), nullptr, this) !=
                   QMessageBox::Yes)
        return false;
    bool stored = false;
    if (isDirectoryStation(*preset)) {
        stored = storeFavorite(preset, WindowConstants::kSaveWithUpdate);
        // A refused station is not announced online yet; saveUnsavedFavorites does that once it is
        // saved.
        if (stored)
            m_radioApi.addFavorite(preset->stationId());
    } else {
        stored = addFavorite(preset);
    }
    // A refused station that is held as unsaved goes on as a favourite: it enters the lists and
    // the menu, yet the method returns false because nothing was stored.
    if (!stored && !isUnsavedFavorite(preset->stationId()))
        return false;
    preset->setFavorite(true);
    slot_favoriteAdded(*preset);
    return stored;
}

bool Saffrel::removeFromFavorites(Preset* preset)
{
    if (!preset || preset->isEmpty(true))
        return false;
    if (QT_EXT::askYesNoCancel(favoriteQuestion(tr("Remove from your favorites?"), *preset), nullptr, this) !=
        QMessageBox::Yes)
        return false;
    // The record may be the favourites' own, gone with its entry.
    const Preset station = *preset;
    // The two kinds differ on failure: a directory station goes on to leave the lists whatever the
    // database answers, while for any other a failed removal stops here and changes no list.
    if (isDirectoryStation(station)) {
        m_radioApi.removeFavorite(station.stationId());
        m_unsavedFavorites.remove(station.stationId());
        StationFavoritesDatabase::instance().removeStation(preset);
    } else if (!removeFavorite(preset)) {
        return false;
    }
    preset->setFavorite(false);
    slot_favoriteRemoved(station);
    return true;
}

void Saffrel::slot_favoriteAdded(Preset preset)
{
    favoriteStations().addStation(preset);
    // The station is looked up after it was added, so the menu entry is made from the favourites'
    // own record. The signal follows, when the favourites in memory already hold the station.
    if (const Preset::PresetPtr added = favoriteStations().findStation(preset.stationId()))
        addFavoriteToMenu(added.data());
    emit StationEvents::instance().favoriteChanged(preset.stationId(), true);
    updateFavoriteActions();
    requestFavoriteLogo(preset);
}

void Saffrel::followListFavorite(Preset preset, bool added)
{
    preset.ensureStationId();
    StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
    // Read before anything changes: a station already stored is not saved a second time, and one
    // not stored needs no removal from the database.
    const bool stored = favorites.containsStation(preset.stationId());
    preset.setFavorite(added);
    if (!added) {
        m_unsavedFavorites.remove(preset.stationId());
        if (stored)
            favorites.removeStation(&preset);
        slot_favoriteRemoved(preset);
        return;
    }
    // Refused by the database, it is listed as not saved.
    if (!stored)
        storeFavorite(&preset, WindowConstants::kSaveWithUpdate);
    slot_favoriteAdded(preset);
}

// The store goes first: what follows the change reads it.
void Saffrel::slot_favoriteRemoved(Preset preset)
{
    favoriteStations().removeStation(preset);
    emit StationEvents::instance().favoriteChanged(preset.stationId(), false);
    updateFavoriteActions();
    removeFavoriteFromMenu(&preset);
}

// A Last.fm station has no logo of its own to fetch.
void Saffrel::requestFavoriteLogo(const Preset& preset)
{
    if (!httpLogo || preset.stationName().contains(QLatin1String("lastfm"), Qt::CaseInsensitive))
        return;
    // The station's own logo address wins, and one made from the id is the fallback. Nothing is
    // fetched when both are missing or the logo file is already on disk.
    QString url = preset.logoUrl();
    if (url.isEmpty() && !preset.stationId().isEmpty())
        url = AppSettings::stationLogoUrl(preset.stationId());
    if (url.isEmpty() || QFileInfo::exists(AppSettings::instance().localLogoPath(url)))
        return;
    httpLogo->getUrlLogo(0, url);
}

// While the menu waits for its first build, the build takes the station.
void Saffrel::addFavoriteToMenu(const Preset* preset)
{
    // The default action marks a menu that is not built yet; slot_treeFavsRemoveAll sets the mark
    // again.
    if (!trayFavoritesMenu || trayFavoritesMenu->defaultAction())
        return;
    const QChar letter = menuLetter(preset->stationName());
    // This is a reference into the map: a new letter starts as null, and the assignment below
    // stores its menu in the map as well.
    QMenu*& letterMenu = m_favoriteLetterMenus[letter];
    if (!letterMenu)
        letterMenu = trayFavoritesMenu->addMenu(QString(letter));
    addFavoriteAction(letterMenu, preset);
}

void Saffrel::removeFavoriteFromMenu(const Preset* preset)
{
    // The letter comes from the name, so the preset must carry the name its entry was added under,
    // or the entry is not found.
    QMenu* letterMenu = m_favoriteLetterMenus.value(menuLetter(preset->stationName()));
    if (!letterMenu)
        return;
    // The list is a copy, so actions can be removed from the menu while going through it.
    const QList<QAction*> actions = letterMenu->actions();
    for (QAction* action : actions) {
        if (action->data().toString() == preset->stationId()) {
            letterMenu->removeAction(action);
            delete action;
        }
    }
}

void Saffrel::slot_treeFavsRemoveAll()
{
    if (!trayFavoritesMenu)
        return;
    trayFavoritesMenu->clear();
    // Clearing a menu does not delete its submenus, so the letter menus are deleted here. The map
    // is emptied next, or it would keep pointers to deleted menus.
    qDeleteAll(m_favoriteLetterMenus);
    m_favoriteLetterMenus.clear();
    trayFavoritesMenu->addAction(trayEmptyAction);
    // Puts the menu back into its unbuilt state, in which addFavoriteToMenu leaves it alone.
    trayFavoritesMenu->setDefaultAction(trayEmptyAction);
}
