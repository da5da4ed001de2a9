// The window's small commands around stations and panes: station list
// downloads with their time limit, the exclude list fetched again from the
// directory, a station added by hand, the grouping option, the logo asked
// for again and the mini player's orientation.

#include "player/mainwindow/saffrel.h"

#include "bassqt/bassqt.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/minipanel.h"
#include "player/panes/treebasestations.h"
#include "player/playback/appstream.h"
#include "player/services/httplogo.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"

#include <QTimer>

void Saffrel::connectWindowCommands()
{
    connectPaneSignals();
    connectImportExportActions();
    connect(foldersAction, &QAction::triggered, this, &Saffrel::slot_Folders);
    connect(actionSuggest_new_station, &QAction::triggered, this, &Saffrel::slot_suggestNewStation);
    connect(addNewStation_Action, &QAction::triggered, this, &Saffrel::slot_addNewStation);
    connect(actionStations_Grouped_by_Stream_Type, &QAction::triggered, this,
            &Saffrel::slot_groupStationsByStreamType);
    connect(lblLogo, &LabelClick::signal_mouseButtonControlLeft, this, &Saffrel::slot_mouseButtonControlLeft);
    connect(&m_radioApi, &BASS::BaseRadioAPI::signal_customFound, this, &Saffrel::slot_CustomFound);
}

void Saffrel::slot_downloadStarted(int id, TreeBaseStations*)
{
    if (id != BrontalRadioAPI::LocalRequestId)
        showCancelButton(true);
}

void Saffrel::slot_downloadFinished(int id, TreeBaseStations*)
{
    if (id != BrontalRadioAPI::LocalRequestId)
        showCancelButton(false);
}

// A download answered without the network (the directory's local answer)
// never shows Cancel; one that hangs is given up after its time limit.
void Saffrel::slot_downloadStarted(int id, QWidget*)
{
    if (id == BrontalRadioAPI::LocalRequestId)
        return;
    m_pendingDownloads.append(id);
    showCancelButton(true);
    QTimer::singleShot(kDownloadCancelMs, this, &Saffrel::slot_cancelDownload);
}

void Saffrel::slot_downloadFinished(int id, QWidget*)
{
    if (id == BrontalRadioAPI::LocalRequestId)
        return;
    m_pendingDownloads.removeAll(id);
    showCancelButton(false);
}

// The job ends on its client's request end, whatever its outcome.
void Saffrel::slot_refreshFromServer()
{
    if (m_refreshJobs.contains(kFavoritesRefresh) || m_refreshJobs.contains(kExcludeListRefresh)) {
        QT_EXT::messageInformation(tr("Refresh is currently in progress"), &m_emptyText);
        return;
    }
    showBusy(true);
    auto* job = new BrontalRadioAPI(this);
    connect(job, &BASS::BaseRadioAPI::signal_customFound, this, &Saffrel::slot_CustomFound);
    addRefreshJob(kExcludeListRefresh, job);
    job->getExcludeList(true);
}

void Saffrel::slot_CustomFound(int kind, const QObject* object)
{
    if (kind != BrontalRadioAPI::ExcludeList)
        return;
    if (const auto* rule = dynamic_cast<const BASS::BassQt::MetaDataListItem*>(object))
        BASS::BassQt::AddMetaDataListItem(rule);
}

void Saffrel::slot_addNewStation()
{
    showStationProperties(nullptr, false);
}

void Saffrel::slot_groupStationsByStreamType()
{
    AppSettings& settings = AppSettings::instance();
    settings.ToggleGroupByStreamType();
    actionStations_Grouped_by_Stream_Type->setChecked(settings.GetGroupByStreamType());
    QT_EXT::messageInformation(tr("A restart is required for this option"), &m_emptyText);
}

void Saffrel::slot_mouseButtonControlLeft(QWidget* label, const QPoint&)
{
    AppStream* current = currentStream();
    if (label != lblLogo || !current)
        return;
    lblLogo->clearLogo();
    current->httpLogo()->getLogo(current, current->GetStationID(), current->GetStation().GetLogo());
}

void Saffrel::toggleMiniPanelOrientation()
{
    AppSettings& settings = AppSettings::instance();
    if (m_miniPanel) {
        settings.saveWindowGeometry(m_miniPanel);
        delete m_miniPanel;
        m_miniPanel = nullptr;
    }
    const int orientation = settings.GetMiniPanelOrientation();
    if (orientation == 1 || orientation == 2)
        settings.SetMiniPanelOrientation(3 - orientation);
    slot_miniPanel();
}
