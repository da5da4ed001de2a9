// Station edits from the main window: the properties editor, the refresh
// from the directory, favourites and play counts. A station lives in several
// copies at once (cache, favourites, their database, the preset lists); the
// operations here keep them in step.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/addstationdlg.h"
#include "player/mainwindow/windowconstants.h"
#include "player/panes/stationproperties.h"
#include "player/panes/treefavoritesframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/ftplogin.h"
#include "player/storage/presetcache.h"
#include "player/storage/presets.h"
#include "player/storage/presetstream.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationfavoritesdatabase.h"

#include <QDialog>
#include <QUrl>

namespace {

bool hasFtpAccount()
{
    // GetFtpLogin fills the local login in place, so an account counts as present once any fill
    // leaves it non-empty.
    FtpLogin login;
    AppSettings::instance().GetFtpLogin(login);
    return !login.isEmpty();
}

// The list's entries of the station take its data, and a list that held
// it is saved. Quick presets are kept by position, not by station.
void updatePresetInList(Presets& list, const Preset& preset)
{
    // The loop runs on after a match, so a station stored at several positions is updated at each
    // of them; the list is then saved once, and not at all when it holds no such station.
    bool held = false;
    for (const Preset::PresetPtr& stored : qAsConst(list.presetMap())) {
        if (!stored || stored->stationId() != preset.stationId())
            continue;
        // The assignment below also brings in the incoming preset's index. An entry at position 3
        // that takes a preset with index 0 must stay at 3, so its own index is put back
        // afterwards.
        const int position = stored->index();
        *stored = preset;
        stored->setIndex(position);
        held = true;
    }
    if (held)
        list.save();
}

// A TuneIn address stands for the stream the channel really opened.
void takeTuneInStream(AppStream* stream, Preset& preset)
{
    // An empty host has to be ruled out first, because contains() finds an empty string in every
    // address. An opened address of 10 characters or fewer is ignored, and so is one equal to the
    // preset's current address.
    const QString host = QUrl(AppSettings::instance().tuneInSiteUrl()).host();
    const QString opened = stream->GetURL();
    if (host.isEmpty() || !preset.currentUrl().contains(host, Qt::CaseInsensitive) || opened.size() <= 10
        || opened == preset.currentUrl())
        return;
    PresetStream replacement;
    replacement.setUrl(opened);
    replacement.setStreamTypeCode(stream->GetStreamType());
    replacement.setBitrateValue(stream->GetBitrate());
    // The old stream goes before the replacement is added, so the preset does not keep both
    // addresses.
    if (const Preset::StreamPtr current = preset.currentStream())
        preset.removeStream(current->streamId());
    preset.addStreamCopy(replacement, true);
}

} // namespace

FavoriteStations& Saffrel::favoriteStations2()
{
    return favoriteStations();
}

// Looks the id up in the favourites store and does not consult a preset's own favourite flag.
bool Saffrel::isFavoriteStation(const QString& stationId) const
{
    return !favoriteStations().findStation(stationId).isNull();
}

bool Saffrel::addFavorite(Preset* preset)
{
    return setFavorite(preset, true);
}

bool Saffrel::removeFavorite(Preset* preset)
{
    return setFavorite(preset, false);
}

// The Favorites pane follows once it exists.
void Saffrel::updateStation(Preset* preset, bool refreshAll)
{
    // A null preset copies nothing. With refreshAll, one stationChanged with an empty id replaces
    // the two signals for the single station, so a caller that has changed many stations can
    // finish with updateStation(nullptr, true).
    if (preset)
        copyStationEverywhere(*preset);
    StationEvents& events = StationEvents::instance();
    if (refreshAll) {
        emit events.stationChanged(QString());
    } else if (preset) {
        emit events.stationChanged(preset->stationId());
        emit events.streamsChanged(*preset);
    }
}

// Writes into the shared cached and favourite objects, so whoever holds those pointers sees the
// new data. The cache is updated for any station it holds; the favourite record and its database
// row only when the preset carries the favourite flag.
void Saffrel::copyStationEverywhere(Preset& preset)
{
    if (const Preset::PresetPtr cached = PresetCache::find(preset.stationId()))
        *cached = preset;
    if (!preset.isFavorite())
        return;
    if (const Preset::PresetPtr favorite = favoritePreset(preset.stationId()))
        *favorite = preset;
    StationFavoritesDatabase::instance().saveStation(&preset, WindowConstants::kSaveWithUpdate);
}

bool Saffrel::updateFavorite(Preset* preset, bool interactive)
{
    if (!preset)
        return false;
    // The directory fills a local copy, so a failed refresh leaves the stored records as they
    // were. For a favourite the copy starts from the favourite's record rather than the caller's
    // preset.
    Preset copy = *preset;
    if (preset->isFavorite())
        if (const Preset::PresetPtr favorite = favoritePreset(preset->stationId()))
            copy = *favorite;
    if (m_radioApi.updatePresetFromDirectory(&copy, interactive) != BrontalRadioAPI::Updated)
        return false;
    updateStation(&copy, false);
    return true;
}

void Saffrel::showStationProperties(Preset* preset, bool viewOnly)
{
    // Needs both a stored FTP login and the Ctrl key; otherwise the ordinary properties dialog
    // opens. A null preset means a new station on either path.
    if (hasFtpAccount() && isControlHeld()) {
        // The online editor changes nothing online but for the directory's
        // maintainers.
        if (preset)
            showNotAvailable();
        openAddStationDialog(preset);
        return;
    }
    // The favourite's record overwrites the caller's preset before the dialog opens, and
    // cancelling does not undo that.
    if (!viewOnly && preset && preset->isFavorite())
        if (const Preset::PresetPtr favorite = favoritePreset(preset->stationId()))
            *preset = *favorite;
    StationProperties dialog(this, viewOnly);
    connect(&dialog, &StationProperties::signal_GetCurrentStream, this, &Saffrel::slot_GetCurrentStream);
    if (preset)
        dialog.setPreset(preset);
    const int oldVolume = preset ? preset->volume() : 0;
    // A view-only dialog changes nothing, even when it is closed with OK.
    if (dialog.exec() != QDialog::Accepted || viewOnly)
        return;
    if (preset)
        applyStationProperties(preset, dialog.preset(), oldVolume);
    else
        addNewStation(dialog.preset());
}

void Saffrel::openAddStationDialog(const Preset* preset)
{
    // The dialog is built once and reused. Its signals are connected only here, since connecting
    // on every opening would make one click run the slots several times.
    if (!m_addStationDlg) {
        m_addStationDlg = new AddStationDlg(this);
        connect(m_addStationDlg, &AddStationDlg::signal_TestStreamURL, this, &Saffrel::slot_TestStreamURL);
        // The slot fills the Preset it receives by reference, so it must have run before the emit
        // returns.
        connect(m_addStationDlg, &AddStationDlg::signal_GetCurrent, this, &Saffrel::slot_GetCurrentStream,
            Qt::DirectConnection);
        connect(m_addStationDlg, &AddStationDlg::signal_Accepted, this, &Saffrel::slot_AddStationDlg_Accepted);
    }
    if (preset)
        m_addStationDlg->setStation(preset, false);
    else
        m_addStationDlg->newStation();
    m_addStationDlg->show();
    m_addStationDlg->raise();
}

void Saffrel::slot_TestStreamURL(const QString& url)
{
    connectStreamUrl(url, nullptr);
}

void Saffrel::applyStationProperties(Preset* preset, const Preset& result, int oldVolume)
{
    // The new volume reaches the player only if the edited station is the current one. Going from
    // 40 to 55 on another station is just stored.
    if (result.volume() != oldVolume && isCurrentStation(preset->stationId()))
        setVolumeChanged(result.volume(), true);
    Preset edited = result;
    // Compared before updateStation, which may write the new folder into the very object preset
    // points to and so hide the change.
    const bool folderChanged = edited.folder() != preset->folder();
    updateStation(&edited, false);
    // Reaches the favourite's record even when the edited copy lacks the favourite flag, a case
    // copyStationEverywhere skips.
    if (const Preset::PresetPtr favorite = favoritePreset(edited.stationId()))
        *favorite = edited;
    *preset = edited;
    if (!folderChanged)
        return;
    // A changed folder concerns the views as a whole, so this second call sends the empty id.
    updateStation(preset, true);
    PresetCache::addFolder(preset->folder());
    if (TreeFavoritesFrame* pane = favoritesFrame())
        pane->refreshFolderMenus();
}

// Taken by value because the id, date and favourite flag are filled in here. The id comes first,
// as stations are looked up by it, and slot_favoriteAdded runs only if addFavorite succeeds.
void Saffrel::addNewStation(Preset station)
{
    station.ensureStationId();
    station.setDateAdded(QDateTime::currentDateTime());
    station.setFavorite(true);
    if (addFavorite(&station))
        slot_favoriteAdded(station);
}

void Saffrel::resetPlayCount(Preset* preset)
{
    if (!preset)
        return;
    if (const Preset::PresetPtr cached = PresetCache::find(preset->stationId()))
        cached->setPlayCount(0);
    StationFavoritesDatabase::instance().updatePlayCount(preset->stationId(), preset->playCount());
    emit StationEvents::instance().playCountChanged(preset->stationId());
}

// Passes on the current stream alone and keeps the entry's other data, unlike updatePresetInList.
// The list is saved only if it has the entry and the preset has a current stream.
void Saffrel::updatePresetStream(Presets& list, Preset* preset)
{
    if (!preset)
        return;
    const Preset::PresetPtr entry = list.findPreset(*preset);
    const Preset::StreamPtr stream = preset->currentStream();
    if (!entry || !stream)
        return;
    entry->updateStream(*stream, true);
    list.save();
}

// Leaves lastPlayed untouched when there is no usable recent entry, so the caller's initial value
// serves as the default.
void Saffrel::recentLastPlayed(const QString& stationId, QDateTime& lastPlayed) const
{
    const Preset::PresetPtr recent = recentStations().find(stationId);
    if (recent && !recent->isEmpty(true))
        lastPlayed = recent->lastPlayed();
}

void Saffrel::slot_GetCurrentStream(Preset& preset)
{
    AppStream* stream = currentStream();
    if (!stream)
        return;
    // The station's data is the base; the stream headers then override the genre and name where
    // they have something to offer. A server name containing "://" is an address, so the station's
    // name stays.
    preset.fromStation(stream->GetStation());
    const QString genre = stream->GetStreamHeaderInfo().GetGenre();
    if (!genre.isEmpty())
        preset.setGenre(genre);
    const QString serverName = stream->GetStreamHeaderInfo().GetName();
    if (!serverName.isEmpty() && !serverName.contains(QStringLiteral("://")))
        preset.setStationName(serverName);
    // Runs after fromStation because it tests and replaces the preset's current stream.
    takeTuneInStream(stream, preset);
    const QPixmap logo = lblLogo->pixmap(Qt::ReturnByValue);
    if (!logo.isNull())
        preset.setLogo(logo);
    if (!stream->GetSongCopy().IsEmpty())
        preset.setCurrentMetadata(true);
}

// Every list that holds the station saves its new streams, and every
// station view shows them.
void Saffrel::slot_streamUpdated(const Preset* preset)
{
    if (!preset)
        return;
    updatePresetInList(presets(), *preset);
    updatePresetInList(toolbarPresets(), *preset);
    updatePresetInList(recentStations(), *preset);
    // Membership in the favourites store decides here, not the preset's flag. The preset is const,
    // so a local copy goes to saveStation.
    if (favoriteStations().findStation(preset->stationId())) {
        favoriteStations().updateStation(*preset);
        Preset row(*preset);
        StationFavoritesDatabase::instance().saveStation(&row, WindowConstants::kSaveWithUpdate);
    }
    // Sent last, when the lists and the database already hold the new streams, and also when no
    // list had the station.
    emit StationEvents::instance().streamsChanged(*preset);
}
