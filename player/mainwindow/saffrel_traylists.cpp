// The tray's station lists: the recently played stations by day and the
// favourites by initial letter, filled when first shown.

#include "player/mainwindow/saffrel.h"

#include "player/services/busycursor.h"
#include "player/storage/favoritestations.h"
#include "player/storage/recentstationlist.h"
#include "qtextlib/messageboxes.h"

#include <QAction>
#include <QDate>
#include <QMenu>

namespace {

bool isLetterFiller(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char(' ');
}

} // namespace

// The upper-case letter a station is filed under, skipping leading fillers: "- *rock" goes under
// R. A name made only of fillers uses its last character, so "**-" goes under "-", and an empty
// name gives a null QChar.
QChar Saffrel::menuLetter(const QString& text)
{
    if (text.isEmpty())
        return QChar();
    for (const QChar c : text) {
        if (!isLetterFiller(c))
            return c.toUpper();
    }
    return text.at(text.size() - 1);
}

// Filled once a run, with the first history that is not empty; a day
// without stations stays disabled.
void Saffrel::slot_recentAboutToShow()
{
    if (!trayRecentMenu || m_recentMenuBuilt)
        return;
    BusyCursor wait;
    RecentStationList& recent = recentStations();
    // The history is loaded only if nobody has filled the list yet.
    if (recent.presetMap().isEmpty())
        recent.load(true);
    const Presets::PresetMap map = recent.presetMap();
    // Leaves before m_recentMenuBuilt is set, so the next opening tries again and the "Empty"
    // entries stay until then.
    if (map.isEmpty())
        return;
    for (QMenu* day : qAsConst(trayDayMenus))
        day->clear();
    // The lower-case key sorts the stations by name regardless of case and merges equal names:
    // "Jazz FM" and "JAZZ FM" share one entry, and the later one in the map wins.
    QMap<QString, Preset::PresetPtr> byName;
    for (const Preset::PresetPtr& preset : map)
        byName.insert(preset->stationName().toLower(), preset);
    const QDate today = QDate::currentDate();
    for (const Preset::PresetPtr& preset : qAsConst(byName)) {
        // Whole days from the last play to today serve as the menu index: played on the 3rd and
        // opened on the 5th gives 2, "2 days ago". A date in the future gives a negative number
        // and is left out.
        const int day = int(preset->lastPlayed().date().daysTo(today));
        if (day >= 0 && day < trayDayMenus.size())
            addRecentStationAction(trayDayMenus.at(day), preset);
    }
    for (QMenu* day : qAsConst(trayDayMenus))
        day->setEnabled(!day->isEmpty());
    m_recentMenuBuilt = true;
}

QAction* Saffrel::addRecentStationAction(QMenu* menu, const Preset::PresetPtr& preset)
{
    QAction* action = menu->addAction(shortMenuText(preset->stationName()));
    setPresetActionIcon(action, *preset);
    // The id, not the preset, is kept, so slot_recentStationMenu looks the station up afresh.
    action->setData(preset->stationId());
    return action;
}

// The entry's station is played only while the recent list still holds it.
void Saffrel::slot_recentStationMenu(QAction* action)
{
    const QVariant stationId = action ? action->data() : QVariant();
    // Stops the "Empty" placeholder, whose data is an invalid QVariant.
    if (stationId.type() != QVariant::String)
        return;
    if (const Preset::PresetPtr preset = recentStations().find(stationId.toString()))
        connectStation(*preset);
}

// The "Empty" default entry marks the menu for rebuilding.
void Saffrel::slot_favsAboutToShow()
{
    if (!trayFavoritesMenu || !trayFavoritesMenu->defaultAction())
        return;
    const Presets::PresetMap& favorites = favoriteStations().stations();
    // The placeholder and the default entry stay, so a later opening tries again.
    if (favorites.isEmpty())
        return;
    BusyCursor wait;
    trayFavoritesMenu->clear();
    // Clearing the parent menu does not delete submenus, so the old letter menus are deleted here
    // before the map forgets them.
    qDeleteAll(m_favoriteLetterMenus);
    m_favoriteLetterMenus.clear();
    for (const Preset::PresetPtr& preset : favorites) {
        const QChar letter = menuLetter(preset->stationName());
        // A reference into the map: a letter seen for the first time yields null, and the menu
        // created below is stored by the assignment itself.
        QMenu*& letterMenu = m_favoriteLetterMenus[letter];
        if (!letterMenu)
            letterMenu = new QMenu(QString(letter), trayFavoritesMenu);
        addFavoriteAction(letterMenu, preset.data());
    }
    for (QMenu* letterMenu : qAsConst(m_favoriteLetterMenus))
        trayFavoritesMenu->addMenu(letterMenu);
    setMenuMnemonics(trayFavoritesMenu->actions());
    // With no default entry, later openings return at once and keep the menu as built.
    trayFavoritesMenu->setDefaultAction(nullptr);
}

QAction* Saffrel::addFavoriteAction(QMenu* menu, const Preset* preset)
{
    QAction* action = menu->addAction(favoriteMenuText(*preset));
    setPresetActionIcon(action, *preset);
    action->setData(preset->stationId());
    return action;
}

void Saffrel::slot_Favorite(QAction* action)
{
    // Looked up at the click, so a station that has left the favourites since the menu was built
    // ends in the message below.
    const Preset::PresetPtr preset = favoriteStations().findStation(action ? action->data().toString() : QString());
    if (!preset) {
        QT_EXT::showInformation(tr("Nothing found"));
        return;
    }
    connectStation(*preset);
}
