// The menu entries and actions the window makes in code at start-up, beside
// those of the form.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/appaction.h"
#include "player/mainwindow/windowconstants.h"
#include "player/panes/treequicksearchframe.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/widgethelpers.h"

#include <QSlider>
#include <QWidgetAction>

namespace {

const QString kVolumeIcon = QStringLiteral("speaker_medium_16.png");

// Pairs a menu text with the column number its action carries. The text stays untranslated here
// because these tables are filled during static initialisation, before a translator can be
// installed; addGroupEntries runs it through tr() when the menu is built.
struct GroupEntry
{
    const char* text;
    int column;
};
// The numbers are column numbers, not menu positions: Country (2) stands before Genre (1). The
// table order is the order in the menu, so entries can be moved freely as long as each text keeps
// its number.
const GroupEntry kSearchGroups[] = {{"Name", 0}, {"Country", 2}, {"Genre", 1}, {"Bitrate", 5}};
const GroupEntry kFavoritesGroups[] = {{"Name", 0}, {"Country", 2}, {"Genre", 1},
                                       {"Bitrate", 5}, {"Played", 8}, {"Folder", 9}};
// Stored in the settings like a column when "None" is chosen, so it must stay different from every
// column number in the tables; 0 is already taken by Name.
const int kNoGrouping = -1;

// Prefix and name are joined without a separator, so the prefix has to end with its own.
QIcon resourceIcon(const QString& name)
{
    return QIcon(WindowConstants::kResources + name);
}

QAction* separatorAction(QObject* parent)
{
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    return separator;
}

// The column travels in the action's data, where checkActionByData and the two group slots read it
// back. The actions are in no QActionGroup, so Qt does not untick the others when one is chosen.
QAction* addGroupEntry(QMenu* menu, const QString& text, int column)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setData(column);
    return action;
}

// Each menu has its own "None": an action shared by both would be
// triggered in both menus and ungroup both panes.
template <size_t N>
void addGroupEntries(QMenu* menu, const GroupEntry (&entries)[N])
{
    for (const GroupEntry& entry : entries)
        addGroupEntry(menu, Saffrel::tr(entry.text), entry.column);
    menu->addSeparator();
    addGroupEntry(menu, Saffrel::tr("None"), kNoGrouping);
}

} // namespace

void setMenuMnemonics(const QList<QAction*>& actions)
{
    QT_EXT::setMenuAccelerators(actions, false);
}

// Makes the entry carrying the value the one that is ticked, by clearing all ticks first and then
// setting the match. With 2 in the Search menu, Country ends up ticked; a value that no entry
// carries leaves the menu without a tick.
void Saffrel::checkActionByData(QMenu* menu, int value)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        action->setChecked(false);
    for (QAction* action : actions) {
        // A separator has no data, and an empty QVariant converts to 0, the number of the Name
        // column: without the separator test it would count as a match for 0.
        if (!action->isSeparator() && action->data().toInt() == value)
            action->setChecked(true);
    }
}

// Builds both submenus from their tables and ticks the stored choice. The entries must be added
// before checkActionByData runs, since it can only tick what is already in the menu.
void Saffrel::createGroupByMenus()
{
    menu_View->addSeparator();
    QMenu* groupBy = menu_View->addMenu(tr("Group by"));
    favoritesGroupMenu = groupBy->addMenu(QStringLiteral("Favorites"));
    searchGroupMenu = groupBy->addMenu(QStringLiteral("Search"));
    addGroupEntries(searchGroupMenu, kSearchGroups);
    addGroupEntries(favoritesGroupMenu, kFavoritesGroups);
    const AppSettings& settings = AppSettings::instance();
    checkActionByData(searchGroupMenu, settings.GetGroupColumnSearch());
    checkActionByData(favoritesGroupMenu, settings.GetGroupColumn());
    // One connection per submenu serves all its entries: QMenu passes on the triggered action, and
    // the slot takes the column from its data. Connecting at the common parent menu would mix the
    // choices of both panes.
    connect(searchGroupMenu, &QMenu::triggered, this, &Saffrel::slot_groupBySearch);
    connect(favoritesGroupMenu, &QMenu::triggered, this, &Saffrel::slot_groupByFavs);
}

// Every result list regroups, not only the shown one: the others would
// keep the old grouping until their next search.
void Saffrel::slot_groupBySearch(QAction* action)
{
    // Qt has already flipped the tick of the clicked entry, so choosing the ticked one again would
    // leave it unticked; checkActionByData puts that right. The setting is stored before the lists
    // reload, so that a reload that reads it finds the new column.
    const int column = action->data().toInt();
    AppSettings::instance().SetGroupColumnSearch(column);
    checkActionByData(searchGroupMenu, column);
    TreeQuickSearchFrame* pane = searchPane();
    // The pane is tested in the loop condition: without a search pane no list is reloaded, but the
    // setting and the tick have still changed.
    for (int kind = 0; pane && kind < TreeQuickSearchFrame::kSearchKinds; ++kind) {
        if (TreeStations* list = pane->resultList(kind))
            list->reloadSource();
    }
}

// Follows the same order as the search slot, setting, tick, then refresh, but for the single
// Favorites pane.
void Saffrel::slot_groupByFavs(QAction* action)
{
    const int column = action->data().toInt();
    AppSettings::instance().SetGroupColumn(column);
    checkActionByData(favoritesGroupMenu, column);
    refreshFavoritesPane(true);
}

// One separator object serves both menus: the Help menu keeps it.
void Saffrel::createFileAndHelpEntries()
{
    sleepTimerAction = new QAction(tr("Sleep timer"), menuFile);
    menuFile->insertAction(actionExit, sleepTimerAction);
    QAction* separator = separatorAction(this);
    placeMinimizeEntry(separator);
    restartAction = new QAction(tr("Restart"), menuHelp);
    restartAction->setStatusTip(tr("Restart application"));
    // Both insertions go directly before About, so the order of the calls is the order in the
    // menu: Restart, separator, About.
    menuHelp->insertAction(actionAbout, restartAction);
    menuHelp->insertAction(actionAbout, separator);
}

void Saffrel::createVolumeEntries()
{
    const AppSettings& settings = AppSettings::instance();
    appVolumeSlider = new QSlider(Qt::Horizontal, this);
    appVolumeSlider->setObjectName(QStringLiteral("sldVolume"));
    appVolumeSlider->setStyleSheet(settings.styleSheet(StyleSheetSlider));
    // The range has to be set before the value: a new slider ends at 99, so a stored volume of 100
    // set first would be cut to 99.
    appVolumeSlider->setRange(0, 100);
    appVolumeSlider->setSingleStep(1);
    appVolumeSlider->setPageStep(2);
    appVolumeSlider->setTracking(true);
    appVolumeSlider->setValue(settings.GetVolume());
    // A stored volume of 40 gives "Set application volume (40%)": the last percent sign has no
    // digit after it, so arg() leaves it as text.
    appVolumeSlider->setToolTip(QStringLiteral("%1 (%2%)").arg(tr("Set application volume")).arg(settings.GetVolume()));
    auto* volumeAction = new QWidgetAction(this);
    // The action takes ownership of the slider here, so the slider is deleted with the action and
    // must not be deleted elsewhere.
    volumeAction->setDefaultWidget(appVolumeSlider);
    volumeAction->setText(tr("Volume"));
    volumeAction->setIcon(resourceIcon(kVolumeIcon));
    menuConfigure->addSeparator();
    volumeMuteAction = new AppAction(tr("Toggle volume mute"), this);
    volumeMuteAction->setIcon(resourceIcon(kVolumeIcon));
    menuConfigure->addAction(volumeMuteAction);
    menuConfigure->addAction(volumeAction);
}

// Scrobbling is never shown as on without a Last.fm session: the setting
// is put right before the indicators show it.
void Saffrel::createScrobbleEntry()
{
    AppSettings& settings = AppSettings::instance();
    if (settings.GetLastFMSessionKey().isEmpty())
        settings.SetScrobbleLastFM(false);
    // Only made here; connectNowPlayingCommands connects its click, so this has to run before
    // that, or the connection there would have no sender.
    scrobbleAction = new QAction(resourceIcon(QStringLiteral("lastfm.png")), tr("Scrobble to LastFM"), this);
    scrobbleAction->setCheckable(true);
    updateScrobbleIndicator();
    menuConfigure->addSeparator();
    menuConfigure->addAction(scrobbleAction);
    menuConfigure->addSeparator();
}

// Adds the panel switch and the theme choice with their stored states. Nothing is connected here,
// so a click does only what is connected to these actions elsewhere.
void Saffrel::createViewOptionEntries()
{
    const AppSettings& settings = AppSettings::instance();
    favoritesPanelAction = new QAction(tr("Show favorites station panel"), this);
    favoritesPanelAction->setStatusTip(tr("Show or hide the favorites station information panel"));
    favoritesPanelAction->setCheckable(true);
    favoritesPanelAction->setChecked(settings.GetShowFavoritesStationPanel());
    menu_View->addSeparator();
    menu_View->addAction(favoritesPanelAction);

    themesMenu = new QMenu(tr("Themes"), this);
    // The theme number is both the action's data and the value compared with the setting: 1 is
    // Light, 2 is Dark. Any other stored number leaves both entries unticked.
    for (const int theme : {1, 2}) {
        QAction* action = themesMenu->addAction(theme == 1 ? tr("Light") : tr("Dark"));
        action->setCheckable(true);
        action->setData(theme);
        action->setChecked(settings.GetStyleTheme() == theme);
    }
    menu_View->addSeparator();
    menu_View->addMenu(themesMenu);
}

// The slots hang on triggered, which a user's click emits but setChecked does not. Setting the
// ticks from code, here or in a slot, therefore cannot start another toggle.
void Saffrel::createSoundEntries()
{
    const AppSettings& settings = AppSettings::instance();
    normalizeVolumeAction = new QAction(tr("Normalize volume"), this);
    normalizeVolumeAction->setStatusTip(tr("Dynamically adjust the sound for each station"));
    normalizeVolumeAction->setCheckable(true);
    normalizeVolumeAction->setChecked(settings.GetAutoVolume());
    connect(normalizeVolumeAction, &QAction::triggered, this, &Saffrel::slot_normalizeVolume);
    multipleStreamsAction = new QAction(tr("Multiple streams"), this);
    connect(multipleStreamsAction, &QAction::triggered, this, &Saffrel::slot_MultipleStreams);
    multipleStreamsAction->setStatusTip(
        QStringLiteral("%1 %2").arg(tr("Allow or disallow"), tr("the listening of multiple stations")));
    multipleStreamsAction->setCheckable(true);
    multipleStreamsAction->setChecked(settings.GetMultipleStreams());
    menuConfigure->addAction(normalizeVolumeAction);
    menuConfigure->addAction(separatorAction(this));
    menuConfigure->addAction(multipleStreamsAction);
    menuConfigure->addSeparator();
}

// Made here, shown by the information panel's menus.
void Saffrel::createNowPlayingActions()
{
    // A fixed pool of five entries with a placeholder text: whoever shows one has to set its text
    // first, or the menu reads "Dummy".
    for (int i = 0; i < 5; ++i)
        recentTrackActions.append(new QAction(resourceIcon(QStringLiteral("song.png")), QStringLiteral("Dummy"), this));
    // The window is the parent of each action, so they outlive the menus that show them for a
    // moment. The status tip is empty unless one is passed.
    const auto make = [this](const QString& icon, const QString& text, const QString& statusTip = QString()) {
        auto* action = new QAction(resourceIcon(icon), text, this);
        action->setStatusTip(statusTip);
        return action;
    };
    artistInfoAction = make(QStringLiteral("lastfm.png"), tr("Artist Information"));
    lyricsAction = make(QStringLiteral("Lyrics_Active.ico"), tr("Lyrics"));
    playlistVideoAction = make(QStringLiteral("Video.ico"), tr("Add to playlist as video"));
    artistTracksAction = make(QStringLiteral("Track.png"), tr("Artist tracks"));
    albumsAction = make(QStringLiteral("Track.png"), tr("Albums"));
    googleAction = make(QStringLiteral("google.ico"), tr("Google"));
    youTubeAction = make(QStringLiteral("youtube.jpg"), tr("YouTube"));
    lastFMTrackAction = make(QStringLiteral("lastfm.png"), tr("Last.fm track"), tr("LastFM track information"));
    addToPlaylistAction =
        make(QStringLiteral("lastfm.png"), tr("Add to playlist"), tr("Add to your default last.fm playlist"));
    // Made without a text, so it needs one before it is shown, or the menu has a blank entry.
    artistStationAction = make(QStringLiteral("lastfm.png"), QString(), tr("LastFM artist station"));
    copyTrackAction = make(QStringLiteral("copy.ico"), tr("Copy track name"));
    copyLastTrackAction = make(QStringLiteral("copy.ico"), tr("Copy last track name"));
}

void Saffrel::slot_MultipleStreams()
{
    // The tick is set from the value the settings return after the switch, not from the state the
    // click gave the action, so the menu cannot drift from what is stored.
    multipleStreamsAction->setChecked(AppSettings::instance().ToggleMultipleStreams());
}
