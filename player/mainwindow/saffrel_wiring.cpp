// The one place where the window is put together: the connections of its
// members and form, the form's menus finished, the option check marks, and
// the deferred start-up scheduled.

#include "player/mainwindow/saffrel.h"

#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"

#include <QMenuBar>
#include <QTimer>

namespace {

// The deferred start-up runs this long after the event loop is reached.
const int kStartupDelayMs = 1000;

// Form actions whose option is read from the settings at start-up.
struct OptionAction
{
    // A pointer to a member of the form and not to an action, so the table needs no window when it
    // is built; the action is looked up in the window that applies it.
    QAction* Ui_SaffrelClass::*action;
    // Only const getters that return bool fit here.
    bool (AppSettings::*setting)() const;
};

} // namespace

// Meant to run once per window: a second call would double the connections, and each slot would
// then run twice for one signal. The order of the steps matters, because some calls create actions
// that later ones connect, mark or rename. A new step belongs below the call that makes what it
// uses, and a new menu entry that needs a mnemonic or an ending belongs above finishMenuTexts().
void Saffrel::initMainWindow()
{
    connect(statusBar, &AppStatusBar::signal_statusLabelChanged, this, &Saffrel::slot_statusLabelChanged);
    connect(&m_cleanupRecordings, &CleanupRecordings::signal_finished, this, &Saffrel::slot_cleanupRecsFinished);
    connect(displayTimer, &QTimer::timeout, this, &Saffrel::slot_displayTimerUpdate);
    finishFormActions();
    removeFormEntries();
    createGroupByMenus();
    menuConfigure->addSeparator();
    // Has to exist before connectWindowCommands() connects it to slot_Folders(). The "..." is
    // added here because finishMenuTexts() does not list this action.
    foldersAction = menuConfigure->addAction(QStringLiteral("%1...").arg(tr("Folders")));
    createFileAndHelpEntries();
    connectExitActions();
    connectAccountActions();
    connectSettingsAndHelpActions();
    connectSettingsStore();
    createVolumeEntries();
    connectVolumeControls();
    connectSleepTimer();
    connectTrackNavigation();
    connectPlayControls();
    createScrobbleEntry();
    createViewOptionEntries();
    // Inserted in front of Exit and not appended, so that Exit stays below the line.
    menuFile->insertSeparator(actionExit);
    createSoundEntries();
    // setChecked() emits toggled() but not triggered(), so setting the marks does not run slots
    // such as slot_groupStationsByStreamType(), which would flip the setting and show its restart
    // message.
    checkOptionActions();
    createNowPlayingActions();
    connectBookmarkActions();
    connectNowPlayingCommands();
    createRecordingMenus();
    connectRecordingActions();
    connectRecordingToolActions();
    connectWindowCommands();
    connectFavoriteActions();
    connectPanelLabels();
    connectTrayOptions();
    createPresetEntries();
    applyMiniToolbarSetting();
    AppSettings& settings = AppSettings::instance();
    settings.GetSearchHistory(m_searchHistory);
    // A copy of the setting, which does not follow a later change by itself.
    stationVolumeEnabled = settings.GetStationVolume();
    // Below the calls that create entries, since an action still null here is passed over and gets
    // no "...".
    finishMenuTexts();
    updateAccountActions();
    m_keyboardShortcuts.createActions();
    // Actions added to the window itself can answer their shortcuts without being in a menu. The
    // list is taken as it stands, so createActions() has to come first.
    addActions(m_keyboardShortcuts.actions());
    connect(&m_keyboardShortcuts, &KeyboardShortcuts::signal_shortcut, this, &Saffrel::runShortcutAction);
    connect(&m_countryLookup, &BASS::PublicIpLookup::sig_finished, this, &Saffrel::slot_countryLookedUp);
    createEqualizerMenu();
    updateEqualizerState();
    connectViewActions();
    // Ahead of the start-up, in the idle turns before it.
    QTimer::singleShot(0, tabsFrame, &TreeTabsFrame::preparePanes);
    // A zero timer fires only when the event loop runs, so the read begins after this method has
    // returned. With the window as receiver, the call is dropped if the window goes first.
    QTimer::singleShot(0, this, &Saffrel::readFavoritesAhead);
    m_startupTimer = new QTimer(this);
    m_startupTimer->setSingleShot(true);
    // A coarse timer may fire 5 % early, and the start-up waits a whole second.
    m_startupTimer->setTimerType(Qt::PreciseTimer);
    connect(m_startupTimer, &QTimer::timeout, this, &Saffrel::slot_selectFavs);
    // The time counts from this call. If the event loop is reached only after 1200 ms, the 1000 ms
    // are already over and slot_selectFavs() runs as soon as the loop handles timers.
    m_startupTimer->start(kStartupDelayMs);
}

// Texts, tips, icons and shortcuts that differ from the form.
void Saffrel::finishFormActions()
{
    actionOpenDataFolder->setText(tr("Open data folder"));
    actionPlay_random_station->setStatusTip(tr("Play a random station"));
    actionPlay_random_station->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/Cube.ico")));
    actionLive365_VIP_member->setEnabled(false);
    actionSearch->setText(tr("URL or search"));
    actionSearch->setStatusTip(tr("Play a station URL or search for stations"));
    actionSearch->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    // Becomes "Import..." in finishMenuTexts(); Export opens a submenu and is left out of that
    // list.
    actionImport_favorites->setText(tr("Import"));
    actionExport_favorites->setText(tr("Export"));
    // QAction::setMenu() does not take ownership, so the window as parent is what deletes this
    // menu.
    auto* exportMenu = new QMenu(this);
    exportFavoritesAction = exportMenu->addAction(tr("Favorites"));
    exportTrackHistoryAction = exportMenu->addAction(tr("Track history"));
    actionExport_favorites->setMenu(exportMenu);
    actionOnline_Help->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/Help.png")));
    actionStop_All->setToolTip(tr("Stop all stations (Press control key to stop all other stations)"));
    action_RegionsGenres->setText(tr("Search Results"));
    // A tool tip that was set explicitly no longer follows the text, so a later setText() has to
    // be matched by a new tip.
    action_RegionsGenres->setToolTip(action_RegionsGenres->text());
    actionClear_cache->setStatusTip(tr("Clear any cached data"));
}

// The actions stay alive: only their menu entries go.
void Saffrel::removeFormEntries()
{
    menuFile->removeAction(actionReset_data_folder);
    menuFile->removeAction(actionChangeDataFolder);
    menuFile->removeAction(action_Refresh);
    // Still in use without its entry: checkOptionActions() makes it checkable and sets its mark.
    menuRecordings->removeAction(actionSave_lyrics_as_text_file);
    for (QAction* action : {actionSend_To_Live_Messenger, actionLive_Messenger_string, action_Colors,
                            actionConfigure_Spectrumbars})
        menuConfigure->removeAction(action);
    for (QAction* action : {actionLyrics, actionShow_mini_toolbar_in_station_list, actionStretch_cover_art})
        menu_View->removeAction(action);
}

// Every option action shows its setting's value, the default while unset.
void Saffrel::checkOptionActions()
{
    // The rows hold no pointer into a window, so one static table is enough. An option with a bool
    // getter needs just a row here, provided its action is checkable through the form or the loop
    // below.
    static const OptionAction options[] = {
        {&Ui_SaffrelClass::actionStart_last_played_station, &AppSettings::GetStartLastPlayedStation},
        {&Ui_SaffrelClass::actionSave_lyrics_as_text_file, &AppSettings::GetSaveLyricsTextFile},
        {&Ui_SaffrelClass::actionScroll_track_bar, &AppSettings::GetScrollTrackInfo},
        {&Ui_SaffrelClass::actionStations_Grouped_by_Stream_Type, &AppSettings::GetGroupByStreamType},
        {&Ui_SaffrelClass::actionSave_History, &AppSettings::GetSaveHistory},
        {&Ui_SaffrelClass::actionShow_Country_Flag, &AppSettings::GetShowCountryFlag},
        {&Ui_SaffrelClass::actionSend_To_Live_Messenger, &AppSettings::GetSendToLiveMessenger},
        {&Ui_SaffrelClass::actionShow_New_Track_Message, &AppSettings::GetShowNewTrackMessage},
        {&Ui_SaffrelClass::actionStretch_cover_art, &AppSettings::GetScaleCoverArt},
        {&Ui_SaffrelClass::actionSort_quick_preset_menu, &AppSettings::GetSortQuickPresetMenu},
        {&Ui_SaffrelClass::actionAdd_dynamic_boost_to_Live_fm_stations, &AppSettings::GetAddDynamicBoostLastFM},
        {&Ui_SaffrelClass::actionAutomatically_check_for_new_version, &AppSettings::GetAutoCheckNewVersion},
        {&Ui_SaffrelClass::actionSplit_recordings, &AppSettings::GetSplitRecordings},
        {&Ui_SaffrelClass::actionMini_player_always_on_top, &AppSettings::GetMiniStayOnTop},
        {&Ui_SaffrelClass::action_Update_artist_info_when_track_changes,
         &AppSettings::GetUpdateArtistInfoTrackChanges},
        {&Ui_SaffrelClass::actionShow_browser_only_stations, &AppSettings::GetShowBrowserOnlyStations},
        {&Ui_SaffrelClass::actionShow_station_logos_in_search_results, &AppSettings::GetShowStationLogos},
    };
    const AppSettings& settings = AppSettings::instance();
    // Has to come before the marks are set, as an action that is not checkable shows none. The
    // mini toolbar action is not in the table; applyMiniToolbarSetting() sets its mark later.
    for (QAction* action : {actionStart_last_played_station, actionSave_lyrics_as_text_file, actionScroll_track_bar,
                            actionShow_mini_toolbar_in_station_list})
        action->setCheckable(true);
    // For the first row this amounts to
    // actionStart_last_played_station->setChecked(settings.GetStartLastPlayedStation()).
    for (const OptionAction& option : options)
        (this->*option.action)->setChecked((settings.*option.setting)());
    // Kept out of the table because the setting is a number: 1 sets the mark, any other value
    // clears it.
    actionShow_new_track_message_horizontally->setChecked(settings.GetPopupInfoOrientation() == 1);
    actionBookmark_Song->setEnabled(false);
    actionAdd_Favorite->setText(tr("Add to Favorites"));
    actionAdd_Favorite->setEnabled(false);
    actionChange_your_password->setStatusTip(tr("Change your password"));
}

// Mnemonics first, so that the "..." endings never take one.
void Saffrel::finishMenuTexts()
{
    setMenuMnemonics(menuBar->actions());
    // Built anew on each call, unlike the option table, because it holds this window's action
    // pointers with the values they have now.
    const QList<QAction*> ellipsisActions = {
        actionConnect_Log,        actionBackup,
        actionRestore,            actionChangeAppFont,
        actionLive_Messenger_string, actionConfigure_Spectrumbars,
        actionConfigure_Toolbars, action_Colors,
        action_Change_recording_folder, action_Open_recording_folder,
        actionAbout,              editToolbarStationsAction,
        action_Edit_Presets,      addNewStation_Action,
        actionEditSchedules,      actionSettings,
        actionSuggest_new_station, actionReport_a_problem,
        actionImport_favorites,   actionChangeDataFolder,
        actionSearch,             sleepTimerAction,
        actionConvert_file,       actionClean_up,
        actionScheduleRecording,
    };
    // The ending is appended without a look at the text, so a second run would turn "Import..."
    // into "Import......". A text set after this loop has to bring its own ending.
    for (QAction* action : ellipsisActions) {
        if (action)
            action->setText(action->text() + QStringLiteral("..."));
    }
}

// The user counts as signed in only when both the id and the name are stored; an id with an empty
// name still disables signing out. The settings are read at the call, so a change of account shows
// only after another call.
void Saffrel::updateAccountActions()
{
    const AppSettings& settings = AppSettings::instance();
    if (settings.accountUserId().isEmpty() || settings.accountUserName().isEmpty()) {
        actionSign_out->setEnabled(false);
        actionChange_your_password->setEnabled(false);
    } else {
        actionSign_out->setEnabled(true);
    }
}

// The station lists that take the setting come with their panes.
void Saffrel::applyMiniToolbarSetting()
{
    // Relies on checkOptionActions() having made the action checkable, which is why
    // initMainWindow() calls that first.
    actionShow_mini_toolbar_in_station_list->setChecked(AppSettings::instance().GetShowMiniToolbarStationList());
}
