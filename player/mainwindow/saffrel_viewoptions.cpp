// The option entries of the View and Configure menus that change how the
// window looks or what it shows: on/off options, themes, the application
// font, the colours, and a few small window slots of the same family.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/aboutdlg.h"
#include "player/dialogs/colorbars.h"
#include "player/dialogs/labelclick.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/minipanel.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/playback/peakmeter.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationlistcolors.h"
#include "qtextlib/messageboxes.h"

#include <QFontDialog>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

bool isModifierHeld(Qt::KeyboardModifier modifier)
{
    return QGuiApplication::keyboardModifiers().testFlag(modifier);
}

} // namespace

// To be run once for a window. A second run would double the connections, and one click would then
// flip a toggled option twice, leaving it as it was.
void Saffrel::connectViewActions()
{
    connect(actionSave_History, &QAction::triggered, this, &Saffrel::slot_toggleSaveHistory);
    connect(actionShow_Country_Flag, &QAction::triggered, this, &Saffrel::slot_toggleShowCountryFlag);
    connect(actionMini_player_always_on_top, &QAction::triggered, this, &Saffrel::slot_alwaysOnTop);
    connect(actionShow_mini_toolbar_in_station_list, &QAction::triggered, this,
            &Saffrel::slot_showMiniToolbarInStationList);
    connect(favoritesPanelAction, &QAction::triggered, this, &Saffrel::slot_showFavoritesStationPanel);
    connect(menu_View, &QMenu::aboutToShow, this, &Saffrel::slot_menuViewAboutToShow);
    connect(themesMenu, &QMenu::triggered, this, &Saffrel::slot_Themes);
    connect(actionChangeAppFont, &QAction::triggered, this, &Saffrel::slot_changeAppFont);
    connect(action_Colors, &QAction::triggered, this, &Saffrel::slot_Colors);
    connect(actionAbout, &QAction::triggered, this, &Saffrel::slot_About);
    connect(actionLibrary, &QAction::triggered, this, &Saffrel::slot_Library);
    connect(action_Refresh, &QAction::triggered, this, &Saffrel::slot_Refresh);
    connect(actionFavorites, &QAction::triggered, this, &Saffrel::slot_showFavorites);
    connect(action_RegionsGenres, &QAction::triggered, this, &Saffrel::slot_showQuickSearch);
    connect(actionAutomatically_check_for_new_version, &QAction::triggered, this,
            &Saffrel::slot_autoCheckNewVersion);
    connect(actionCheck_for_new_version, &QAction::triggered, this, &Saffrel::slot_CheckNewVersion);
    connect(&m_httpVersion, &HttpVersion::signal_NewVersion, this, &Saffrel::slot_newVersion);
    createLanguageMenu();
}

void Saffrel::slot_toggleSaveHistory()
{
    AppSettings& settings = AppSettings::instance();
    // A checkable action has already changed its mark when triggered arrives, so a refusal has to
    // take the mark away again.
    if (!settings.isSignedIn()) {
        QT_EXT::showInformation(tr("You must be signed in to use this option"));
        actionSave_History->setChecked(false);
        return;
    }
    // The mark shows the state the settings return, so the two agree even if they differed before
    // the click.
    actionSave_History->setChecked(settings.ToggleSaveHistory());
}

void Saffrel::slot_toggleShowCountryFlag()
{
    const bool show = AppSettings::instance().ToggleShowCountryFlag();
    actionShow_Country_Flag->setChecked(show);
    showCountryFlag(show);
}

// The mini player stores the option itself when it is there.
void Saffrel::slot_alwaysOnTop()
{
    AppSettings& settings = AppSettings::instance();
    // Without a panel there is no window to change, and the setting alone is flipped.
    if (!m_miniPanel) {
        settings.ToggleMiniStayOnTop();
        return;
    }
    // The panel gets the opposite of the stored value: a stored true asks for false. Toggling the
    // setting here as well would flip back what the panel stores.
    m_miniPanel->setStayOnTop(!settings.GetMiniStayOnTop());
}

void Saffrel::slot_showMiniToolbarInStationList()
{
    AppSettings::instance().ToggleShowMiniToolbarStationList();
    applyMiniToolbarSetting();
}

// The favourites pane, which shows the panel, is not built yet.
void Saffrel::slot_showFavoritesStationPanel()
{
    const bool show = AppSettings::instance().ToggleShowFavoritesStationPanel();
    favoritesPanelAction->setChecked(show);
    if (TreeFavoritesFrame* pane = favoritesFrame())
        pane->showStationPanel(show);
}

void Saffrel::slot_showFavoritesCoverFlow()
{
    AppSettings::instance().ToggleShowFavoritesCoverFlow();
}

// Only the mini player's own window: the main window stays where it is.
void Saffrel::slot_showMiniPanel()
{
    if (m_miniPanel)
        m_miniPanel->show();
}

void Saffrel::slot_menuViewAboutToShow()
{
    m_viewMenuOpened = true;
}

// The theme takes effect in the next run.
void Saffrel::slot_Themes(QAction* action)
{
    // The theme number travels in the action's data, which also finds the entry to mark. An action
    // without a number counts as theme 0.
    const int theme = action->data().toInt();
    AppSettings::instance().SetStyleTheme(theme);
    checkActionByData(themesMenu, theme);
    askRestart(false, false);
}

void Saffrel::slot_changeAppFont()
{
    // Ctrl turns the command into a reset. The reset is only stored and waits for a restart,
    // whereas a font chosen below is applied at once.
    if (isModifierHeld(Qt::ControlModifier)) {
        if (QT_EXT::askYesNo(tr("Do you wish to reset the application font?")) != QMessageBox::Yes)
            return;
        AppSettings::instance().resetAppFont();
        askRestart(false, false);
        return;
    }
    bool accepted = false;
    // A cancelled dialog returns the font it started with, so the flag must decide; otherwise a
    // cancel would store the present font as if it had been chosen.
    const QFont font = QFontDialog::getFont(&accepted, appFont(), this);
    if (!accepted)
        return;
    AppSettings::instance().SetAppFont(font);
    // appFont() gives a reference, and this assignment changes the shared font itself. The next
    // font dialog starts from it.
    appFont() = font;
    setFont(font);
    applyAppFont(font);
}

void Saffrel::slot_Colors()
{
    ColorBars dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The colours are read from the dialog after it closes, so it has to live until this call
    // returns.
    storeAndApplyColors(dialog);
}

// The track bar's colours are used from the next start.
void Saffrel::storeAndApplyColors(ColorBars& dialog)
{
    AppSettings& settings = AppSettings::instance();
    // One variable serves groups 1, 2 and 7 in turn, so its contents count only inside the branch
    // whose getColors call succeeded. A group that returns false keeps its stored colours.
    ColorInfo colors;
    if (dialog.getColors(1, colors))
        settings.SetTrackBarColors(colors);
    if (dialog.getColors(2, colors)) {
        settings.SetDashboardColors(colors);
        applyInfoPanelStyles(colors);
    }
    StationListColors lists;
    // The four list groups are taken together or not at all. If group 5 fails, for example, groups
    // 3 and 4 have been read but are not stored, and no signal goes out, so the lists don't get a
    // mixture of old and new colours.
    if (dialog.getColors(3, lists.list) && dialog.getColors(4, lists.alternate) && dialog.getColors(5, lists.header)
        && dialog.getColors(6, lists.names)) {
        settings.SetStationListColors(lists.list);
        settings.SetStationListAltColors(lists.alternate);
        settings.SetStationListHeaderColors(lists.header);
        settings.SetStationListNameColors(lists.names);
        // Sent once, after all four are stored, so a receiver that reads the settings finds the
        // same colours as in the signal.
        emit StationEvents::instance().listColorsChanged(lists);
    }
    if (dialog.getColors(7, colors)) {
        settings.SetPeakColors(colors);
        for (PeakMeter* meter : {lblSpectrum1, lblSpectrum2})
            meter->setColors(colors.background, colors.foreground, colors.third);
    }
}

// Ctrl and Shift are test aids for the time-out and end-of-stream paths.
void Saffrel::slot_About()
{
    // Tested before Shift, so with both keys held the time-out path runs.
    if (isModifierHeld(Qt::ControlModifier)) {
        QList<AppStream*> playing;
        m_streamManager.activeStreams(playing, false);
        AppStream* current = currentStream();
        // A station in the background is preferred. With the current station A and another station
        // B playing, B times out; with A alone, A does. Without a current stream and with fewer
        // than two playing, nothing happens.
        AppStream* timedOut = current;
        if (playing.size() >= 2) {
            for (AppStream* stream : qAsConst(playing)) {
                if (stream != current) {
                    timedOut = stream;
                    break;
                }
            }
        }
        if (timedOut)
            slot_stream_TimedOut(timedOut);
        return;
    }
    if (isModifierHeld(Qt::ShiftModifier)) {
        // Passes the end message to the slot directly, as if the current stream had finished,
        // without touching its channel first.
        if (AppStream* current = currentStream())
            slot_bassEvent(current, BASS::WM_BASS_FINISHED, 0);
        return;
    }
    AboutDlg dialog(this);
    dialog.exec();
}

void Saffrel::slot_helpDlgFinished(int) {}

void Saffrel::slot_workingDlgCanceled()
{
    // Comes before the checks so that the busy display ends on every path, also when no stream is
    // connecting any more.
    showBusy(false);
    AppStream* stream = m_streamManager.connectingStream();
    if (!stream)
        return;
    // The stream is marked stopped whether or not it has a channel; only the clean-up further down
    // depends on that.
    setStreamState(stream, AppStream::STATUS_STOPPED, true);
    // A stream with a channel was already past its connection.
    if (stream->GetHChannel() != 0)
        return;
    // Only for a stream that has no channel yet. The button and the label are brought up to date
    // after the attempt has been dropped.
    abortConnecting();
    updatePlayButton(currentStream());
    updateActiveStationsLabel(true);
}

void Saffrel::slot_showFavorites()
{
    showPane(TreeTabsFrame::FavoritesPane, false);
}

void Saffrel::slot_showQuickSearch()
{
    showPane(TreeTabsFrame::SearchPane, false);
}

void Saffrel::slot_nowPlaying()
{
    showPane(TreeTabsFrame::CurrentlyPlayingPane, false);
}

void Saffrel::slot_Refresh()
{
    // The window may have no tabs frame at this point; there is then nothing to refresh.
    if (!tabsFrame)
        return;
    tabsFrame->refresh();
    // The bookmark tables are read again, as an import needs.
    if (tabsFrame->currentPaneType() == TreeTabsFrame::BookmarksPane)
        loadPane(TreeTabsFrame::BookmarksPane, true);
}

void Saffrel::refreshCurrentPane()
{
    slot_Refresh();
}

void Saffrel::slot_Library() {}

void Saffrel::slot_win7ToolBar()
{
    AppSettings::instance().ToggleCreateWin7ToolBar();
}

// The search pane, which holds the box, is not built yet.
void Saffrel::slot_showSearchBox()
{
    AppSettings::instance().ToggleShowSearchBox();
}

void Saffrel::slot_showCoverArt()
{
    lblCoverArt->setVisible(AppSettings::instance().ToggleShowCoverArt());
}

void Saffrel::slot_statusTips()
{
    // The new state is used for the panes at once, while the message at the end still asks for a
    // restart.
    const bool tips = AppSettings::instance().ToggleTreeStatusTips();
    QList<QWidget*> panes;
    tabsFrame->allPanes(panes);
    for (QWidget* pane : qAsConst(panes)) {
        // The panes are picked by the start of their object name, not by their class. A pane whose
        // object name is changed would silently keep its old mouse tracking.
        if (pane->objectName().startsWith(QLatin1String("TreeBaseStations")))
            pane->setMouseTracking(tips);
    }
    QT_EXT::showInformation(tr("A restart is required for this option"));
}

void Saffrel::applySpectrumBarsVisibility()
{
    // The flag has to be set before followLevels, which starts the level timer only when it is on.
    // For switching off no stop is needed here: slot_quickTimerUpdate sees the cleared flag at its
    // next tick and stops the timer itself.
    m_showSpectrumBars = AppSettings::instance().GetShowSpectrumBars();
    lblSpectrum1->setVisible(m_showSpectrumBars);
    lblSpectrum2->setVisible(m_showSpectrumBars);
    followLevels();
}

void Saffrel::applyMiniSpectrumBarsVisibility()
{
    // Stored before the check for the panel, because slot_quickTimerUpdate reads the flag on later
    // ticks, when a mini player may have been made.
    m_showSpectrumBarsMP = AppSettings::instance().GetShowSpectrumBarsMP();
    if (!m_miniPanel)
        return;
    if (m_showSpectrumBarsMP)
        m_miniPanel->showSpectrum();
    else
        m_miniPanel->hideSpectrum();
}
