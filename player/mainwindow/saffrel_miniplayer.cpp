// The mini player: made on first use, shown in place of the main window and
// kept in step with the current stream.

#include "player/mainwindow/saffrel.h"

#include "bassqt/basscpp.h"
#include "player/dialogs/minipanel.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPixmap>

// Creation and connection belong together: connecting on every call would give each signal a
// second receiver, and one click would then act twice.
void Saffrel::slot_miniPanel()
{
    if (!m_miniPanel) {
        m_miniPanel = new MiniPanel(AppSettings::instance().GetMiniPanelOrientation());
        connectMiniPanel();
    }
    showMiniPanel();
}

// Routes the mini player's signals to the window's own commands, so both share one implementation.
// The connections end with the mini player object, so a newly made one needs this call again.
void Saffrel::connectMiniPanel()
{
    connect(m_miniPanel, &MiniPanel::signal_volumeChanged, this, [this](int volume) { setVolumeChanged(volume, true); });
    connect(m_miniPanel, &MiniPanel::signal_volumeMute, this, &Saffrel::slot_volumeMute);
    connect(m_miniPanel, &MiniPanel::signal_activeStationsMenu, this, &Saffrel::showActiveStationsMenu);
    connect(m_miniPanel, &MiniPanel::signal_restoreWindow, this, &Saffrel::restoreWindow);
    connect(m_miniPanel, &MiniPanel::signal_Stop, this, &Saffrel::slot_miniPanelStop);
    connect(m_miniPanel, &MiniPanel::signal_Record, this, &Saffrel::slot_miniPanelRecord);
    connect(m_miniPanel, &MiniPanel::signal_minimized, this, &Saffrel::slot_miniPanelMinimized);
    connect(m_miniPanel, &MiniPanel::signal_Forward, this, &Saffrel::slot_Forward);
    connect(m_miniPanel, &MiniPanel::signal_prevStream, this, &Saffrel::selectPrevStream);
    connect(m_miniPanel, &MiniPanel::signal_nextStream, this, &Saffrel::selectNextStream);
    connect(m_miniPanel, &MiniPanel::signal_bookmarkTrack, this, &Saffrel::slot_miniPanelBookmarkTrack);
    // The lambdas read m_miniPanel when the signal arrives, not when they are connected, so the
    // menu opens for the mini player that exists then.
    connect(m_miniPanel, &MiniPanel::signal_stationMenu, this,
            [this](const QPoint& position) { showStationMenu(m_miniPanel, position, false); });
    connect(m_miniPanel, &MiniPanel::signal_nowPlayingMenu, this,
            [this](const QPoint& position) { showNowPlayingMenu(m_miniPanel, position); });
    connect(m_miniPanel, &MiniPanel::signal_infoPanelMenu, this, &Saffrel::execInfoPanelMenu);
    // These have to stay direct connections: a drag or drop event is valid only while it is being
    // delivered, so a queued call would receive a dangling pointer.
    connect(m_miniPanel, &MiniPanel::signal_dragEnter, this, [this](QDragEnterEvent* event) { dragEnterEvent(event); });
    connect(m_miniPanel, &MiniPanel::signal_drop, this, [this](QDropEvent* event) { dropEvent(event); });
    // Queued: the switch deletes the mini player whose button was clicked.
    connect(m_miniPanel, &MiniPanel::signal_Orientation, this, &Saffrel::toggleMiniPanelOrientation,
            Qt::QueuedConnection);
}

void Saffrel::slot_miniPanelBookmarkTrack()
{
    // The mark appears only if bookmarkCurrentTrack reports success.
    if (bookmarkCurrentTrack() && m_miniPanel)
        m_miniPanel->setTrackBookmarked();
}

void Saffrel::slot_miniPanelMinimized()
{
    hideToTrayLater();
}

// Only sets a flag and wakes the timer; the hiding itself happens in hideToTrayIfAsked. The result
// says whether hiding was scheduled, not that anything is hidden yet; on false the flag is left as
// it was.
bool Saffrel::hideToTrayLater()
{
    if (!canHideToTray(false))
        return false;
    m_hideToTray = true;
    wakeDisplayTimer();
    return true;
}

void Saffrel::hideToTrayIfAsked()
{
    if (!m_hideToTray)
        return;
    // Cleared before hiding, so one request hides the windows once and a later restore is not
    // undone by the next call.
    m_hideToTray = false;
    if (m_miniPanel)
        m_miniPanel->hide();
    hide();
}

void Saffrel::activateMiniPanelIfAsked()
{
    if (!m_activateMiniPanel)
        return;
    // Cleared even when the mini player is gone, so an old request cannot activate one that is
    // made later.
    m_activateMiniPanel = false;
    if (!m_miniPanel)
        return;
    m_miniPanel->setFocus();
    m_miniPanel->activateWindow();
}

void Saffrel::slot_miniPanelStop()
{
    // What the mini player shows decides, not the stream: a button that shows stopped starts
    // playing. While it shows playing, a click stops the current stream, and with Control held it
    // goes through stopStreams instead.
    if (!m_miniPanel || !m_miniPanel->isPlaying())
        startPlaying(true);
    else if (isControlHeld())
        stopStreams(true, true);
    else
        stopCurrent(true);
}

// The mini player records split per song, whatever the setting says.
void Saffrel::slot_miniPanelRecord()
{
    // The button takes the returned state, so it does not show a recording that failed to start.
    const bool recording = startStreamRecording(nullptr, true, true, nullptr);
    if (m_miniPanel)
        m_miniPanel->setRecording(recording);
}

void Saffrel::showMiniPanel()
{
    if (!m_miniPanel)
        return;
    m_miniPanel->show();
    m_miniPanel->setSpectrumSettings(AppSettings::instance().GetSpectrumSettingsMP());
    m_miniPanel->activateWindow();
    // A window just shown may not take the focus yet: the next tick again.
    m_activateMiniPanel = true;
    wakeDisplayTimer();
    m_miniPanel->setVolume(BASS::CBass::GetGlobalStreamVolume(), BASS::CBass::GetMuteState());
    // The mini player stands in for the window, with or without a tray.
    toggleWindowShown();
    AppStream* current = currentStream();
    updateNowPlaying(current);
    // Titled also while nothing plays.
    updateMiniPanelTitle(current);
    m_miniMode = true;
    updateActiveStationsLabel(false);
    // While a stream is connecting or downloading, the texts are copied from the window's labels,
    // so the mini player shows the same progress; in any other state showTrackInfo supplies them.
    // Without a channel neither is done.
    if (current && current->GetHChannel()) {
        const int status = current->GetStatus();
        if (status == AppStream::STATUS_CONNECTING || status == AppStream::STATUS_DOWNLOADING) {
            m_miniPanel->setInfoText(lblInfo->text());
            m_miniPanel->setStatusText(lblTrack->text());
        } else {
            showTrackInfo(current);
        }
    }
    showMiniPanelPicture(current);
}

// Starts from the station logo and prefers the cover art if the stream has one and takes no
// information from a web site. It uses m_miniPanel unchecked, so callers must test it first, as
// both callers here do.
void Saffrel::showMiniPanelPicture(AppStream* current)
{
    QPixmap picture = lblLogo->pixmap(Qt::ReturnByValue);
    if (current && !current->coverArtPixmap().isNull() && !current->hasWebsiteInfo())
        picture = current->coverArtPixmap();
    // Without a picture the label keeps what it shows.
    m_miniPanel->setLogo(picture);
    // The link is chosen apart from the picture: the cover art label's address wins whenever it is
    // set, otherwise the logo's is used.
    const QString coverLink = lblCoverArt->url();
    m_miniPanel->setLogoControlClickUrl(coverLink.isEmpty() ? lblLogo->url() : coverLink);
}

// The mini player follows the window's cover-art look-up.
void Saffrel::showMiniPanelLoading(AppStream* current)
{
    if (!m_miniPanel)
        return;
    // While the look-up runs only the loading state is shown; the picture comes with a later call,
    // once the look-up is over.
    if (isCoverArtBusy())
        m_miniPanel->showLoading();
    else
        showMiniPanelPicture(current);
}

// Safe to call without a mini player, since each helper tests for it. Without a stream nothing is
// updated, which is why showMiniPanel sets the title itself.
void Saffrel::updateNowPlaying(AppStream* stream)
{
    if (!stream)
        return;
    if (m_miniPanel)
        m_miniPanel->setSpectrumSettings(AppSettings::instance().GetSpectrumSettingsMP());
    updateMiniPanelTitle(stream);
    updateMiniPanelRecording(stream);
    updateMiniPanelPlaying(stream);
    if (m_miniPanel)
        updateFavoriteActions(stream);
}

// The stream is not compared with currentStream(), so the caller decides whose state the button
// shows.
void Saffrel::updateMiniPanelPlaying(AppStream* stream)
{
    if (m_miniPanel)
        m_miniPanel->setPlaying(isStreamPlaying(stream));
}

void Saffrel::updateMiniPanelRecording(AppStream* stream)
{
    if (m_miniPanel)
        m_miniPanel->setRecording(isStreamRecording(stream));
}

void Saffrel::updateMiniPanelTitle(AppStream*)
{
    if (!m_miniPanel)
        return;
    // Works on a copy of the window title and marks the application's name in it: with the name
    // "App", "Song - App" becomes "Song - App (Mini)". A title without the name stays unchanged.
    const QString title = AppSettings::appTitle();
    m_miniPanel->setWindowTitle(
        QString(windowTitle()).replace(title, title + QStringLiteral(" (Mini)"), Qt::CaseSensitive));
}

// Without a notification area the window would be out of reach: it stays.
void Saffrel::slot_minimizeToTray()
{
    // The tray is required only for hiding; a window that is already hidden passes this test, so
    // it can still be brought back when there is no tray.
    if (isVisible() && (!m_trayIcon || !QSystemTrayIcon::isSystemTrayAvailable())) {
        reportNoTray();
        return;
    }
    if (m_trayIcon)
        m_trayIcon->show();
    toggleWindowShown();
}

void Saffrel::toggleWindowShown()
{
    if (isVisible())
        hide();
    else
        restoreWindow();
}

void Saffrel::slot_updateTaskBarWinButtons()
{
    updateTaskBarButtonStates();
}
