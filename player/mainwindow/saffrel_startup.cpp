// The deferred start-up: what needs the running event loop, one second
// after the window was built, whether it is shown or not; and the global
// hot keys it registers.

#include "player/mainwindow/saffrel.h"

#include "platform/win/processmemory.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/hotkey.h"
#include "qtextlib/messageboxes.h"

#include <QAction>
#include <QCoreApplication>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>

namespace {

const int kScheduleIntervalMs = 10000;
const int kBookmarksMessageMs = 5000;
const int kStartCleanUpDelayMs = 5000;
const int kStartMemoryReleaseDelayMs = 1000;
// How long a start notice stays before the next one replaces it.
const int kStartNoticeMs = 8000;
const int kMenuHotkeyId = 106;
const int kStreamHotkeyId = 101;
const QPoint kCentralOrigin(0, 56);

// One after the other: the status line is too narrow for two.
void showInTurn(QStatusBar* bar, QStringList notices)
{
    if (notices.isEmpty())
        return;
    const QString notice = notices.takeFirst();
    bar->showMessage(notice, notices.isEmpty() ? 0 : kStartNoticeMs);
    if (!notices.isEmpty())
        QTimer::singleShot(kStartNoticeMs, bar, [bar, notices] { showInTurn(bar, notices); });
}

} // namespace

// Once per run: a dialog of the start-up runs the event loop, where the
// scheduled call could otherwise start it a second time. Without an account
// the rest waits for the directory's answer, not the event loop.
void Saffrel::slot_selectFavs()
{
    if (m_startupRan)
        return;
    m_startupRan = true;
    notifyOtherCopy(1);
    {
        QScopedValueRollback<bool> busy(m_busy, true);
        prepareStartUp();
    }
    if (AppSettings::instance().isSignedIn())
        finishStartUp();
    else
        askDirectoryForAccount();
}

// During the second before the start-up, so that the favourites list shows
// at its end. Without an account, or before its file is copied (which may
// fail with a box), the start-up reads them, its messages with it.
void Saffrel::readFavoritesAhead()
{
    if (!m_startupRan && StationFavoritesDatabase::hasAccountFile())
        favoriteStations().loadOnWorker(this);
}

void Saffrel::prepareStartUp()
{
    slot_orientationChanged(Qt::Horizontal);
    createPanes();
    applyAppFont(appFont());
    createPaneViewEntries();
}

void Saffrel::finishStartUp()
{
    {
        QScopedValueRollback<bool> busy(m_busy, true);
        startUp();
    }
    // Not while busy: the layout would skip its work.
    slot_resize();
    // What the start-up freed, the favourites' read above all, the allocator
    // would keep for the whole run; given back once the last of it is done.
    QTimer::singleShot(kStartMemoryReleaseDelayMs, this,
                       [] { QThreadPool::globalInstance()->start(&Win::releaseFreedMemory); });
}

// Everything that needs the account settled.
void Saffrel::startUp()
{
    AppSettings& settings = AppSettings::instance();
    statusLink();
    settings.SetHelpShown(true);
    if (isOnlineBackupDue()) {
        backupSettingsOnline(false);
        settings.SetRefreshDate();
    }
    focusCurrentPane();
    showStatusMessage(tr("Loading") + QStringLiteral("..."), 0);
    recentStations().load(true);
    // Read during the second before, unless that read is not in yet.
    if (!favoriteStations().takeWorkerLoad(this))
        favoriteStations().load();
    refreshFavoritesPane(false);
    fillMostPopularPresets();
    m_centralRect.moveTopLeft(kCentralOrigin);
    checkCentralOrigin();
    showPane(TreeTabsFrame::FavoritesPane, false);
    if (!m_languageError.isEmpty())
        QT_EXT::showError(m_languageError);
    if (settings.GetAutoCheckNewVersion())
        checkNewVersion(false);
    registerHotkeys();
    resumeTagJobs();
    loadSongBookmarks();
    updateRecordButtonTexts(currentStream());
    m_radioApi.getExcludeList(false);
    updatePlayButtonTexts();
    initAudio();
    // After the audio start: a connect before it would find no output.
    startLastPlayedStation();
    startScheduleTimer();
    setVolumeChanged(settings.GetVolume(), true);
    if (settings.isCleanUpDue())
        QTimer::singleShot(kStartCleanUpDelayMs, this, &Saffrel::slot_cleanUpOldRecordings);
    // Last, so that the volume's message does not hide the offline notice.
    showStatusText();
    showStartNotices();
}

// Said once a run; the last stays in the status line until something
// replaces it.
void Saffrel::showStartNotices()
{
    QStringList notices {offlineNotice(), soundDeviceNotice()};
    notices.removeAll(QString());
    showInTurn(statusBar, notices);
}

// An address or a file of the command line plays in its place.
void Saffrel::startLastPlayedStation()
{
    if (!m_playItem.isEmpty()) {
        playDroppedItem(m_playItem);
        return;
    }
    const bool asked = QCoreApplication::arguments().value(1).toLower() == QLatin1String("/play");
    if (!asked && !AppSettings::instance().GetStartLastPlayedStation())
        return;
    if (const Preset::PresetPtr last = lastPlayedPreset()) {
        ConnectOptions options;
        options.byUser = false;
        connectStation(*last, options);
    }
}

void Saffrel::createPanes()
{
    tabsFrame->openPanes();
    connect(tabsFrame, &TreeTabsFrame::signal_selectionChanged, this, &Saffrel::slot_treeTabsFrameSelectionChanged,
            Qt::UniqueConnection);
}

void Saffrel::createPaneViewEntries()
{
    QList<QAction*> actions;
    tabsFrame->tabActions(actions);
    menu_View->addSeparator();
    menu_View->addActions(actions);
    setMenuMnemonics(actions);
    connect(menu_View, &QMenu::triggered, this, &Saffrel::slot_menuView);
}

void Saffrel::slot_menuView(QAction* action)
{
    if (tabsFrame->isTabAction(action) && !action->data().isNull())
        tabsFrame->setCurrentIndex(action->data().toInt() - 1);
}

void Saffrel::focusCurrentPane()
{
    QWidget* pane = tabsFrame->currentPane();
    (pane ? pane : static_cast<QWidget*>(this))->setFocus();
}

void Saffrel::loadSongBookmarks()
{
    showStatusMessage(tr("Loading bookmarks") + QStringLiteral("..."), kBookmarksMessageMs);
    readBookmarks(false);
}

void Saffrel::startScheduleTimer()
{
    if (!m_scheduleTimer) {
        m_scheduleTimer = new QTimer(this);
        connect(m_scheduleTimer, &QTimer::timeout, this, &Saffrel::slot_scheduleTimerUpdate);
    }
    m_scheduleTimer->start(kScheduleIntervalMs);
}

void Saffrel::slot_scheduleTimerUpdate()
{
    scheduleList().checkDue();
    countCleanUpTick();
}

void Saffrel::checkNewVersion(bool showResult)
{
    m_httpVersion.check(showResult);
}

void Saffrel::applyAppFont(const QFont& font)
{
    if (tabsFrame) {
        QList<QWidget*> panes;
        tabsFrame->allPanes(panes);
        for (QWidget* pane : qAsConst(panes))
            pane->setFont(font);
        tabsFrame->setFont(font);
    }
    emit StationEvents::instance().listFontChanged(font);
    const QList<QToolBar*> toolBars = findChildren<QToolBar*>();
    for (QToolBar* toolBar : toolBars)
        toolBar->setFont(font);
    const QList<QAction*> menus = menuBar->actions();
    for (QAction* action : menus) {
        if (action->menu())
            action->menu()->setFont(font);
    }
    menuBar->setFont(font);
}

void Saffrel::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyAppFont(font());
    else if (event->type() == QEvent::WindowTitleChange)
        m_nativeWindow.setTitle(windowTitle());
}

// A combination the system refuses (another program holds it) is left out.
void Saffrel::registerHotkey(const QString& text, int id)
{
    QT_EXT::Hotkey hotkey;
    hotkey.fromString(text);
    if (hotkey.isEmpty())
        return;
    hotkey.setId(id);
    if (hotkey.registerHotkey(this))
        m_hotkeyIds.append(id);
}

void Saffrel::registerHotkeys()
{
    unregisterHotkeys();
    const AppSettings& settings = AppSettings::instance();
    registerHotkey(settings.GetMenuHotkey(), kMenuHotkeyId);
    registerHotkey(settings.GetStreamHotkey(), kStreamHotkeyId);
}

void Saffrel::unregisterHotkeys()
{
    QT_EXT::Hotkey hotkey;
    for (int id : qAsConst(m_hotkeyIds)) {
        hotkey.setId(id);
        hotkey.unregisterHotkey(this);
    }
    m_hotkeyIds.clear();
}
