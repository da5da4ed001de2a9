// The help, the report-a-problem mail, the connection log, the spectrum
// and messenger settings, the cache and scheduled-start commands, and the
// small queue of commands run a little after a station started.

#include "player/mainwindow/saffrel.h"

#include "platform/win/userunits.h"
#include "player/dialogs/helpdlg.h"
#include "player/dialogs/livemessenger.h"
#include "player/dialogs/minipanel.h"
#include "player/playback/appstream.h"
#include "player/playback/connectlogdlg.h"
#include "player/playback/spectrumbars.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"

#include <QDir>
#include <QTimer>
#include <QUrl>

namespace {

// The stream has settled by then, so its web site is asked only once.
const int kDelayedCommandMs = 2000;
const int kFetchWebsiteCommand = 1;

} // namespace

void Saffrel::connectSettingsAndHelpActions()
{
    connect(actionSettings, &QAction::triggered, this, &Saffrel::slot_showSettingsPanel);
    connect(actionOpenDataFolder, &QAction::triggered, this, &Saffrel::slot_openDataFolder);
    connect(actionChangeDataFolder, &QAction::triggered, this, &Saffrel::slot_changeDataFolder);
    connect(actionReset_data_folder, &QAction::triggered, this, &Saffrel::slot_resetDataFolder);
    connect(action_Backup_settings_file, &QAction::triggered, this, &Saffrel::slot_backupSettingsFile);
    connect(action_Restore_settings_file, &QAction::triggered, this, &Saffrel::slot_restoreSettingsFile);
    connect(actionOnline_Help, &QAction::triggered, this, &Saffrel::slot_onlineHelp);
    connect(actionLocal_Help, &QAction::triggered, this, &Saffrel::slot_localHelp);
    connect(actionReport_a_problem, &QAction::triggered, this, &Saffrel::slot_addComment);
    connect(actionConnect_Log, &QAction::triggered, this, &Saffrel::slot_ConnectLog);
    connect(actionConfigure_Spectrumbars, &QAction::triggered, this, &Saffrel::slot_setSpectrumBars);
    connect(actionLive_Messenger_string, &QAction::triggered, this, &Saffrel::slot_configureLiveMessengerString);
    connect(action_Clear_local_cache, &QAction::triggered, this, &Saffrel::slot_clearLocalCache);
    connect(actionClear_cache, &QAction::triggered, this, &Saffrel::slot_clearCache);
    connect(actionTask_Scheduler, &QAction::triggered, this, &Saffrel::slot_taskScheduler);
}

// A missing manual is reported by the program that is asked to open it.
void Saffrel::showHelp(bool local)
{
    if (local) {
        QT_EXT::openLocalFile(AppSettings::instance().manualFilePath());
        return;
    }
    if (!m_helpDlg) {
        // Without a parent, so it can stay open beside the window; it goes
        // with the window all the same.
        m_helpDlg = new HelpDlg(nullptr, QString());
        HelpDlg* dialog = m_helpDlg;
        connect(this, &QObject::destroyed, dialog, [dialog] { delete dialog; });
    }
    m_helpDlg->show();
    m_helpDlg->raise();
}

void Saffrel::slot_onlineHelp()
{
    showHelp(false);
}

void Saffrel::slot_localHelp()
{
    showHelp(true);
}

// The subject is encoded: the country comes from a look-up and may hold
// "&" or "#", which would end the subject early.
void Saffrel::slot_addComment()
{
    const QString subject = QString::fromLatin1(QUrl::toPercentEncoding(appTitleWithCountry()));
    QT_EXT::openUrl(QStringLiteral("mailto:") + AppSettings::instance().supportMailAddress()
                    + QStringLiteral("?subject=") + subject);
}

void Saffrel::slot_ConnectLog()
{
    ConnectLogDlg dialog(this);
    dialog.setLogLines(m_connectionLog);
    dialog.exec();
}

void Saffrel::slot_setSpectrumBars()
{
    SpectrumBars dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    SpectrumSettings mainWindow;
    SpectrumSettings miniPlayer;
    dialog.mainWindowSettings(mainWindow);
    dialog.miniPlayerSettings(miniPlayer);
    AppSettings& settings = AppSettings::instance();
    settings.SetSpectrumSettings(mainWindow);
    settings.SetSpectrumSettingsMP(miniPlayer);
    frameInfo->setSpectrumSettings(mainWindow, false);
    if (m_miniPanel)
        m_miniPanel->setSpectrumSettings(miniPlayer);
}

// A text with "{" is the messenger's own format; any other text is the
// program's now-playing text, published at once while the stream plays.
void Saffrel::slot_configureLiveMessengerString()
{
    AppSettings& settings = AppSettings::instance();
    LiveMessenger dialog(this);
    dialog.setString(settings.GetLiveMessengerString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.string();
    settings.SetLiveMessengerString(text);
    AppStream* stream = currentStream();
    if (!stream)
        return;
    if (text.contains(QLatin1Char('{')))
        stream->SetMessengerFormat(text);
    else
        stream->SetMessengerTemplate(text);
}

void Saffrel::slot_clearLocalCache()
{
    clearLocalCache(true);
}

void Saffrel::slot_clearCache()
{
    clearLocalCache(true);
}

// Scheduled starts are user timer units: their folder is what the user
// looks at. It exists only once a start was scheduled, so it is made here.
void Saffrel::slot_taskScheduler()
{
    const QString folder = Win::userUnitFolder();
    if (Win::makeUserUnitFolder() && QT_EXT::openLocalFile(folder))
        return;
    QT_EXT::showError(tr("The folder of the scheduled starts could not be opened:") + QLatin1Char('\n') +
                          QDir::toNativeSeparators(folder),
                      nullptr, this);
}

void Saffrel::queueDelayedCommand(int code)
{
    m_delayedCommands.append(code);
    QTimer::singleShot(kDelayedCommandMs, this, &Saffrel::slot_processDelayedCommand);
}

void Saffrel::slot_processDelayedCommand()
{
    if (m_delayedCommands.isEmpty())
        return;
    const int code = m_delayedCommands.takeFirst();
    AppStream* stream = currentStream();
    if (code == kFetchWebsiteCommand && stream)
        stream->downloadWebsite();
}
