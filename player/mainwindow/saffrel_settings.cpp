// The settings dialog and what its changes mean for the running window,
// the data folder commands and the backup commands.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/backupdlg.h"
#include "player/dialogs/minipanel.h"
#include "player/dialogs/settingspanel.h"
#include "player/dialogs/settingsrecordingtab.h"
#include "player/playback/cleanuprecordings.h"
#include "player/playback/appstream.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "player/storage/settingsstore.h"
#include "player/storage/stationevents.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"

#include <QDir>
#include <QTimer>

namespace {

// The clean-up of old recordings waits until the dialog has gone.
const int kCleanUpDelayMs = 2000;
const int kSaveFailedMessageMs = 15000;

} // namespace

// The snapshot is a member because slot_settingsChanged() reads it while exec() is still running.
// It is filled anew at each opening, so a change made in an earlier opening does not count again.
void Saffrel::slot_showSettingsPanel()
{
    SettingsPanel panel(this);
    const AppSettings& settings = AppSettings::instance();
    m_settingsSnapshot.proxy = settings.GetProxy();
    m_settingsSnapshot.sortQuickPresets = settings.GetSortQuickPresetMenu();
    m_settingsSnapshot.presetsAsMostPopular = settings.GetQuickPresetsAsMostPopular();
    m_settingsSnapshot.favoriteLogos = settings.GetShowLogosFavList();
    m_settingsSnapshot.weather = settings.GetShowWeather();
    m_settingsSnapshot.miniOpacity = settings.GetMiniPlayerOpacity();
    m_settingsSnapshot.cleanUpDays = settings.GetCleanUpOldRecordingsDays();
    connect(&panel, &SettingsPanel::signal_settingsChanged, this, &Saffrel::slot_settingsChanged);
    // A clean-up may end while the dialog is open. The panel is local to this call, so Qt drops
    // the connection with it and a later clean-up reaches no dead tab.
    connect(&m_cleanupRecordings, &CleanupRecordings::signal_finished, panel.recordingTab(),
            &SettingsRecordingTab::slot_cleanUpFinished);
    panel.exec();
}

// Every report is compared with the values the dialog opened with.
void Saffrel::slot_settingsChanged(bool restartRequired)
{
    const AppSettings& settings = AppSettings::instance();
    if (AppStream* lastFM = m_streamManager.findLastFMStream())
        lastFM->SetMessengerNowPlaying(settings.GetSendToLiveMessenger());
    showCountryFlag(settings.GetShowCountryFlag());
    newTrackMessageOn = settings.GetShowNewTrackMessage();
    stationVolumeEnabled = settings.GetStationVolume();
    BrontalRadioAPI::applyNetworkManagerSetting();
    emit StationEvents::instance().rowsPerPageChanged(settings.GetMaxStationsPerPage());
    // Can run at each report: registerHotkeys() first gives back the combinations it holds.
    registerHotkeys();
    if (settings.GetMiniPlayerOpacity() != m_settingsSnapshot.miniOpacity) {
        // Made again with the new opacity when next shown.
        delete m_miniPanel;
        // The snapshot keeps the opening value, so a second report can enter this branch again;
        // with the null, that delete does nothing instead of freeing the panel twice.
        m_miniPanel = nullptr;
    }
    // The dialog's own flag or one of these four differences is enough. As the comparison is with
    // the opening values, a setting changed and then put back asks for nothing by itself: weather
    // off, on, then off again equals the snapshot.
    const bool restart = restartRequired || settings.GetSortQuickPresetMenu() != m_settingsSnapshot.sortQuickPresets
                         || settings.GetQuickPresetsAsMostPopular() != m_settingsSnapshot.presetsAsMostPopular
                         || settings.GetProxy() != m_settingsSnapshot.proxy
                         || settings.GetShowWeather() != m_settingsSnapshot.weather;
    // Stands before the restart branch, which returns early, so that a new number of days is acted
    // on in both cases.
    if (settings.GetCleanUpOldRecordingsDays() != m_settingsSnapshot.cleanUpDays)
        QTimer::singleShot(kCleanUpDelayMs, this, &Saffrel::slot_cleanUpOldRecordings);
    if (restart) {
        askRestart(false, true);
        return;
    }
    QT_EXT::showInformation(tr("Settings applied"));
}

void Saffrel::showCountryFlag(bool visible)
{
    lblFlag->setVisible(visible);
}

void Saffrel::setCoverArtVisible(bool visible)
{
    lblCoverArt->setVisible(visible);
}

void Saffrel::slot_openDataFolder()
{
    QT_EXT::openLocalFile(AppSettings::instance().dataFolder());
}

void Saffrel::connectSettingsStore()
{
    SettingsStore& store = AppSettings::instance().store();
    connect(&store, &SettingsStore::signal_saveFailed, this, &Saffrel::slot_settingsSaveFailed);
    // A save that failed before the connection above sent its signal unheard here, so the files
    // the store lists as failed are reported by hand. The list gives paths only, hence the empty
    // error text.
    const QStringList failed = store.failedFiles();
    for (const QString& path : failed)
        slot_settingsSaveFailed(path, QString());
}

// The store has logged it; the values stay in memory for its next save.
void Saffrel::slot_settingsSaveFailed(const QString& path, const QString& error)
{
    // On Windows, path "C:/data/a.ini" with error "disk full" reads "The settings could not be
    // saved: C:\data\a.ini (disk full)"; without an error the brackets are left out.
    QString text = tr("The settings could not be saved") + QStringLiteral(": ") + QDir::toNativeSeparators(path);
    if (!error.isEmpty())
        text += QStringLiteral(" (%1)").arg(error);
    showStatusMessage(text, kSaveFailedMessageMs);
}

// The old folder's files stay where they are: the new folder starts as
// the program makes it at the next start.
void Saffrel::slot_changeDataFolder()
{
    AppSettings& settings = AppSettings::instance();
    QString start = settings.dataFolder();
    if (start.isEmpty())
        start = QDir::currentPath();
    const QString folder = QT_EXT::getExistingDirectory(this, tr("Data Folder"), start,
                                                        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled dialog returns an empty string, which must not go on to changeDataFolder():
    // slot_resetDataFolder() passes just that to return to the default.
    if (folder.isEmpty())
        return;
    settings.changeDataFolder(folder);
    askRestart(false, true);
}

void Saffrel::slot_resetDataFolder()
{
    AppSettings::instance().changeDataFolder(QString());
    QT_EXT::showInformation(QStringLiteral("Data folder reset to default"));
    askRestart(false, true);
}

void Saffrel::slot_backupSettingsFile()
{
    // The start-up makes the same call with false when a backup is due; true marks the one asked
    // for from the window.
    backupSettingsOnline(true);
}

void Saffrel::slot_restoreSettingsFile()
{
    openRestoreDialog();
}

void Saffrel::openRestoreDialog()
{
    slot_Restore();
}

void Saffrel::slot_Backup()
{
    BackupDlg dialog(this, true, true);
    dialog.exec();
}

void Saffrel::slot_Restore()
{
    BackupDlg dialog(this, false, true);
    dialog.exec();
}
