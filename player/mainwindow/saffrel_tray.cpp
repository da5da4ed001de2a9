// The tray icon and its menu: built at start-up and again on request, the
// icon's picture and tool tip for the current stream, its activation and
// the tray options of the window.

#include "player/mainwindow/saffrel.h"

#include "bassqt/basscpp.h"
#include "player/dialogs/appaction.h"
#include "player/dialogs/traymenu.h"
#include "player/music/appicons.h"
#include "player/mainwindow/windowconstants.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "qtextlib/messageboxes.h"

#include <QAction>
#include <QMenu>
#include <QWheelEvent>

namespace {

// Day 0 to day 6, so the last menu reads "6 days ago"; stations played earlier than that get no
// entry.
const int kDayMenuCount = 7;

// The tray offers three of the four sets.
struct IconChoice
{
    const char* text;
    const char* file;
    // A set that is not offered still keeps its row, so the numbers of the others do not depend on
    // it.
    bool offered;
};
// The position is the set's number less one: "Speaker.ico" at index 1 is stored as 2. Reordering
// the rows would change what a saved choice means.
const IconChoice kIconChoices[] = {
    {"Icon1", "Application.ico", true},
    {"Icon2", "Speaker.ico", true},
    {"Icon3", "Saffrel.ico", true},
    {"Icon4", "TrayIcon1.ico", false},
};

QString dayMenuTitle(int day)
{
    if (day == 0)
        return Saffrel::tr("&Today");
    if (day == 1)
        return Saffrel::tr("&Yesterday");
    return Saffrel::tr("&%1 days ago").arg(day);
}

} // namespace

// Replaces an existing tray with a new one. The order matters: the menus take the "Empty" action
// made with the actions, and fillTrayMenu puts both actions and menus into the tray menu. What is
// added to m_trayParts on the way is what deleteTray later deletes.
void Saffrel::createTrayIcon()
{
    deleteTray();
    createTrayActions();
    createTrayMenus();
    fillTrayMenu();
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayParts.append(m_trayIcon);
    m_trayIcon->setContextMenu(m_trayMenu);
    m_trayIcon->setIcon(g_iconTray);
    m_trayIcon->setToolTip(AppSettings::appTitle());
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this, &Saffrel::slot_messageClicked);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &Saffrel::slot_iconActivated);
    // Asked only after everything is built, so the icon object exists even when it cannot be
    // shown, and slot_minimizeToSystemTray can show it later without a rebuild.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        reportNoTray();
        return;
    }
    setMenuMnemonics(m_trayMenu->actions());
    m_trayIcon->show();
}

// At start-up the window goes on without a word: many Linux desktops have
// no notification area, and a box at every start would only be in the way.
// Asked for by the user, the tray that cannot be shown is reported.
void Saffrel::reportNoTray()
{
    qCDebug(lcWindow) << "createTrayIcon no notification area";
    if (m_initialized)
        QT_EXT::showInformation(tr("Tray icon not supported on this operating system"));
}

// Brings the members back to the state before the first build, so that createTrayIcon can start
// over. On the first call the list is empty and nothing is deleted.
void Saffrel::deleteTray()
{
    // The icon first: it still points at its menu.
    for (int i = m_trayParts.size() - 1; i >= 0; --i)
        delete m_trayParts.at(i).data();
    m_trayParts.clear();
    m_trayIcon = nullptr;
    m_trayMenu = nullptr;
    // The day menus are children of trayRecentMenu and the letter menus of trayFavoritesMenu, so
    // they went with their parents in the loop; only the pointers are left to drop.
    trayDayMenus.clear();
    m_favoriteLetterMenus.clear();
    // The new recent menu holds placeholders again and has to be filled at its next opening.
    m_recentMenuBuilt = false;
}

void Saffrel::createTrayActions()
{
    // Makes an action owned by the window and registers it in m_trayParts; an action left out of
    // that list would survive a rebuild and pile up. An empty icon name means no picture.
    auto action = [this](const QString& icon, const QString& text, bool enabled) {
        auto* made = new QAction(text, this);
        if (!icon.isEmpty())
            made->setIcon(QIcon(WindowConstants::kResources + icon));
        made->setEnabled(enabled);
        m_trayParts.append(made);
        return made;
    };
    trayBookmarkAction = action(QStringLiteral("Add_Bookmark.png"), tr("Bookmark Song"), false);
    connect(trayBookmarkAction, &QAction::triggered, this, &Saffrel::slot_addNowPlayingToWishList);
    trayStopAction = action(QStringLiteral("stop_small.png"), tr("Stop playing"), false);
    trayRecordAction = action(QString(), tr("Start recording"), false);
    trayRecordAction->setIcon(g_iconRecordingMini);
    connect(trayRecordAction, &QAction::triggered, this, &Saffrel::slot_Record);
    trayNextTrackAction = action(QStringLiteral("forward.png"), tr("Next track"), false);
    connect(trayNextTrackAction, &QAction::triggered, this, &Saffrel::slot_NextTrack);
    // Built by hand because the helper makes plain QAction objects, and this entry needs the wheel
    // signals of AppAction for the volume.
    trayMuteAction = new AppAction(tr("Toggle volume mute"), this);
    m_trayParts.append(trayMuteAction);
    trayMuteAction->setIcon(m_volumeIcon);
    trayMuteAction->setEnabled(false);
    connect(trayMuteAction, &AppAction::signal_mouseWheelUp, this, &Saffrel::slot_incVolume);
    connect(trayMuteAction, &AppAction::signal_mouseWheelDown, this, &Saffrel::slot_decVolume);
    connect(trayMuteAction, &QAction::triggered, this, &Saffrel::slot_volumeMute);
    trayRestoreAction = action(QString(), tr("Restore"), true);
    connect(trayRestoreAction, &QAction::triggered, this, &Saffrel::slot_messageClicked);
    // One placeholder shared by the favourites menu and the day menus. It belongs to the window,
    // so QMenu::clear takes it out of a menu without deleting it. It carries no data, which is how
    // slot_recentStationMenu knows to ignore it.
    trayEmptyAction = action(QString(), tr("Empty"), true);
    trayAddFavoriteAction = action(QStringLiteral("Add_Favorite.png"), tr("Add to Favorites"), false);
    connect(trayAddFavoriteAction, &QAction::triggered, this, &Saffrel::slot_addToFavs);
    trayRemoveFavoriteAction = action(QStringLiteral("Remove_Favorite.png"), tr("Remove from favorites"), false);
    connect(trayRemoveFavoriteAction, &QAction::triggered, this, &Saffrel::slot_removeFromFavs);
    trayExitAction = action(QString(), tr("Exit"), true);
    connect(trayExitAction, &QAction::triggered, this, &Saffrel::slot_doExit);
}

void Saffrel::createTrayMenus()
{
    trayIconMenu = new QMenu(tr("Choose tray icon"), this);
    m_trayParts.append(trayIconMenu);
    for (int i = 0; i < int(std::size(kIconChoices)); ++i) {
        auto* choice = new QAction(QIcon(WindowConstants::kResources + QLatin1String(kIconChoices[i].file)),
                                   QLatin1String(kIconChoices[i].text), this);
        // Registered before the offered check, so a choice that never enters the menu is deleted
        // with the rest.
        m_trayParts.append(choice);
        choice->setCheckable(true);
        // The set number that slot_chooseTrayIcon reads back: "Icon1" carries 1, not 0.
        choice->setData(i + 1);
        if (kIconChoices[i].offered)
            trayIconMenu->addAction(choice);
    }
    checkActionByData(trayIconMenu, AppSettings::instance().GetTrayIconID());
    connect(trayIconMenu, &QMenu::triggered, this, &Saffrel::slot_chooseTrayIcon);

    trayFavoritesMenu = new QMenu(tr("Favorites"), this);
    m_trayParts.append(trayFavoritesMenu);
    trayFavoritesMenu->addAction(trayEmptyAction);
    trayFavoritesMenu->setDefaultAction(trayEmptyAction);
    connect(trayFavoritesMenu, &QMenu::aboutToShow, this, &Saffrel::slot_favsAboutToShow);
    // QMenu also reports entries triggered in its submenus, so this one connection serves the
    // letter menus made later.
    connect(trayFavoritesMenu, &QMenu::triggered, this, &Saffrel::slot_Favorite);

    trayRecentMenu = new QMenu(tr("Recently played"), this);
    m_trayParts.append(trayRecentMenu);
    for (int day = 0; day < kDayMenuCount; ++day) {
        // Owned by trayRecentMenu and therefore not put into m_trayParts, since its parent deletes
        // it.
        auto* dayMenu = new QMenu(dayMenuTitle(day), trayRecentMenu);
        dayMenu->addAction(trayEmptyAction);
        trayRecentMenu->addMenu(dayMenu);
        trayDayMenus.append(dayMenu);
    }
    connect(trayRecentMenu, &QMenu::aboutToShow, this, &Saffrel::slot_recentAboutToShow);
    connect(trayRecentMenu, &QMenu::triggered, this, &Saffrel::slot_recentStationMenu);
}

void Saffrel::fillTrayMenu()
{
    m_trayMenu = new TrayMenu(this);
    m_trayParts.append(m_trayMenu);
    connect(m_trayMenu, &TrayMenu::signal_mouseWheelUp, this, &Saffrel::slot_incVolume);
    connect(m_trayMenu, &TrayMenu::signal_mouseWheelDown, this, &Saffrel::slot_decVolume);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(trayRestoreAction);
    m_trayMenu->addAction(trayMuteAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addActions({trayStopAction, trayRecordAction, trayBookmarkAction, trayNextTrackAction});
    m_trayMenu->addSeparator();
    m_trayMenu->addActions({trayAddFavoriteAction, trayRemoveFavoriteAction});
    m_trayMenu->addSeparator();
    addPresetMenusToTray();
    m_trayMenu->addSeparator();
    m_trayMenu->addMenu(trayFavoritesMenu);
    m_trayMenu->addMenu(trayRecentMenu);
    m_trayMenu->addMenu(trayIconMenu);
    m_trayMenu->addSeparator();
    // This action belongs to the File menu and is not in m_trayParts: it outlives a rebuild of the
    // tray, is made once and is then added to each new tray menu.
    if (!minimizeTrayAction) {
        minimizeTrayAction = new QAction(tr("Minimize to tray"), menuFile);
        minimizeTrayAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
        connect(minimizeTrayAction, &QAction::triggered, this, &Saffrel::slot_minimizeToTray);
    }
    m_trayMenu->addAction(minimizeTrayAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(trayExitAction);
}

// The window's own presets menus; the set menu's entry waits for a stream.
// A menu's own entry is shared by every menu that holds it (the Configure
// menu's stays usable while nothing plays), so the tray shows the set
// menu's entries in a menu of its own.
void Saffrel::addPresetMenusToTray()
{
    if (QMenu* quick = quickPresetsMenu())
        m_trayMenu->addMenu(quick);
    // Cleared before the early return, so that enableTrayStreamEntries finds null rather than the
    // entry of a tray menu already deleted.
    traySetPresetAction = nullptr;
    QMenu* set = setPresetsMenu();
    if (!set)
        return;
    // A child of m_trayMenu, so it goes with that menu and needs no place in m_trayParts.
    auto* traySet = new QMenu(set->title(), m_trayMenu);
    traySet->setIcon(set->icon());
    // Refilled at each opening, so the copy follows changes in the set menu. The actions still
    // belong to their owner, and clear only takes them out of this menu.
    connect(traySet, &QMenu::aboutToShow, this, [traySet, set] {
        traySet->clear();
        traySet->addActions(set->actions());
    });
    // Connected after the refill on purpose: Qt calls the slots in the order of connection, so
    // this one finds the entries in place.
    connect(traySet, &QMenu::aboutToShow, this, &Saffrel::slot_setPresetMenuShow);
    connect(traySet, &QMenu::aboutToHide, this, &Saffrel::slot_setPresetMenuHide);
    connect(traySet, &QMenu::triggered, this, &Saffrel::slot_presetSetActionTriggered);
    traySetPresetAction = m_trayMenu->addMenu(traySet);
    traySetPresetAction->setEnabled(false);
}

// The File menu's entry sits before Exit, after its own separator.
void Saffrel::placeMinimizeEntry(QAction* separator)
{
    // fillTrayMenu creates the entry, so nothing is placed before the tray has been built once,
    // and the separator stays out too.
    if (!minimizeTrayAction)
        return;
    // Exit is the fixed point: this insert gives entry, Exit, and the next one gives separator,
    // entry, Exit.
    menuFile->insertAction(actionExit, minimizeTrayAction);
    menuFile->insertAction(minimizeTrayAction, separator);
}

void Saffrel::updateTrayIcon(AppStream* stream)
{
    if (!m_trayIcon)
        return;
    // A null stream counts as not recording and brings the normal icon back.
    m_trayIcon->setIcon(stream && stream->IsRecording() ? g_iconTrayRecording : g_iconTray);
}

void Saffrel::updateTrayToolTip(AppStream* stream)
{
    if (!m_trayIcon || !stream)
        return;
    QString text = QStringLiteral("Velmora");
    // Without a channel the tip stays at its first line; with one the station follows, and then
    // the song if it is known. A null stream has left above and keeps the old tip.
    if (stream->GetHChannel()) {
        text += QLatin1Char('\n') + stream->GetStationConst().GetName();
        const BASS::Song song = stream->GetSongCopy();
        if (!song.IsEmpty())
            text += QLatin1Char('\n') + song.GetArtistTitle();
    }
    m_trayIcon->setToolTip(text);
}

void Saffrel::enableTrayStreamEntries(bool enable)
{
    // The cast gives the list a single element type, which the loop needs because trayMuteAction
    // is an AppAction. Entries may be null: traySetPresetAction is when the window has no set
    // menu.
    for (QAction* action :
         {static_cast<QAction*>(trayMuteAction), trayStopAction, trayRecordAction, traySetPresetAction}) {
        if (action)
            action->setEnabled(enable);
    }
}

void Saffrel::enableTrayBookmarkAction(bool enable)
{
    if (trayBookmarkAction)
        trayBookmarkAction->setEnabled(enable);
}

// Only a favourite playing now can be removed: "cannot add" alone is also
// true while nothing plays or a track list plays.
void Saffrel::setTrayFavoriteActionsState(bool cannotAdd)
{
    if (trayAddFavoriteAction)
        trayAddFavoriteAction->setEnabled(!cannotAdd);
    AppStream* current = currentStream();
    // With cannotAdd true and a favourite playing, only Remove is enabled; with cannotAdd true and
    // nothing playing, neither is. With cannotAdd false, Add is enabled and Remove is not,
    // whatever plays.
    const bool favoritePlaying =
        current && current->GetHChannel() && isFavorite(current->GetStationConst().GetStationID());
    if (trayRemoveFavoriteAction)
        trayRemoveFavoriteAction->setEnabled(cannotAdd && favoritePlaying);
}

void Saffrel::updateTrayMuteIcon(const QIcon& icon)
{
    if (trayMuteAction)
        trayMuteAction->setIcon(icon);
}

// Tells whether the window may go to the tray and, if hide is set, sends it there. The icon must
// be visible, because a window hidden without one would leave the user nothing to click to bring
// it back.
bool Saffrel::canHideToTray(bool hide)
{
    if (!m_trayIcon || !m_trayIcon->isVisible() || !AppSettings::instance().GetMinimizeToTray())
        return false;
    if (hide)
        this->hide();
    return true;
}

void Saffrel::slot_iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        // The menu opens by itself through setContextMenu; this only makes it the active window.
        if (m_trayMenu)
            m_trayMenu->activateWindow();
        break;
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::Trigger:
        restoreWindow();
        raise();
        break;
    default:
        break;
    }
}

void Saffrel::slot_messageClicked()
{
    restoreWindow();
}

void Saffrel::slot_chooseTrayIcon(QAction* action)
{
    if (!m_trayIcon || !action)
        return;
    const int set = action->data().toInt();
    // Saved first, then applied, so the choice also holds for the next start.
    AppSettings::instance().SetTrayIconID(set);
    setTrayIconSet(set);
}

void Saffrel::slot_minimizeToSystemTray()
{
    // The toggle returns the new setting, and the check mark follows it rather than the other way
    // round.
    const bool on = AppSettings::instance().ToggleMinimizeToTray();
    actionMinimize_to_system_tray->setChecked(on);
    actionShow_New_Track_Message->setEnabled(on);
    if (!on) {
        // Switching off only hides the icon; its menus stay built, so switching on again can
        // simply show it.
        if (m_trayIcon)
            m_trayIcon->hide();
        return;
    }
    // Three cases: no tray yet builds one, which reports a missing notification area itself; a
    // built tray is shown; a built tray without a notification area is reported here.
    if (!m_trayIcon)
        createTrayIcon();
    else if (QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();
    else
        reportNoTray();
}

// The form's tray options; the tray's own "Minimize to tray" sits in the
// File menu.
void Saffrel::connectTrayOptions()
{
    const AppSettings& settings = AppSettings::instance();
    actionMinimize_to_system_tray->setChecked(settings.GetMinimizeToTray());
    actionShow_New_Track_Message->setEnabled(settings.GetMinimizeToTray());
    connect(actionMinimize_to_system_tray, &QAction::triggered, this, &Saffrel::slot_minimizeToSystemTray);
    connect(actionShow_New_Track_Message, &QAction::triggered, this, &Saffrel::slot_showNewTrackMessage);
    connect(actionSend_To_Live_Messenger, &QAction::triggered, this, &Saffrel::slot_sendToLiveMessenger);
    connect(actionShow_new_track_message_horizontally, &QAction::triggered, this,
            &Saffrel::slot_showNewTrackMessageHorizontally);
}

void Saffrel::slot_incVolume()
{
    // The sum is passed on as it is, with no limit applied here: at 40 the call asks for 41.
    setVolumeChanged(BASS::CBass::GetGlobalStreamVolume() + 1, true);
}

void Saffrel::slot_decVolume()
{
    setVolumeChanged(BASS::CBass::GetGlobalStreamVolume() - 1, true);
}

void Saffrel::showTrayStarted(AppStream* stream)
{
    updateTrayToolTip(stream);
    enableTrayStreamEntries(true);
    updateTrayIcon(stream);
}

void Saffrel::showTrayStopped(AppStream* stream)
{
    enableTrayStreamEntries(false);
    // Switched off directly, since setTrayFavoriteActionsState with cannotAdd false would enable
    // Add while nothing plays.
    for (QAction* action : {trayAddFavoriteAction, trayRemoveFavoriteAction}) {
        if (action)
            action->setEnabled(false);
    }
    updateTrayToolTip(stream);
}

// A balloon needs a visible icon to hang on; otherwise the text comes in a message box, so it is
// not lost. A click on the balloon ends in slot_messageClicked and restores the window.
void Saffrel::showTrayInformation(const QString& text)
{
    if (m_trayIcon && m_trayIcon->isVisible())
        m_trayIcon->showMessage(tr("Information"), text, QSystemTrayIcon::Information);
    else
        QT_EXT::showInformation(text);
}

void Saffrel::hideTrayIcon()
{
    if (m_trayIcon)
        m_trayIcon->hide();
}
