// A stream that starts playing: what the window takes from it, the station
// history, local files and the hand-over of an address to a stream.

#include "player/mainwindow/saffrel.h"

#include "bassqt/lastfm.h"
#include "bassqt/song.h"
#include "bassqt/station.h"
#include "player/dialogs/logolabel.h"
#include "player/music/cmediatags.h"
#include "player/playback/appstream.h"
#include "player/services/httplogo.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/logcategories.h"
#include "player/storage/presetcache.h"
#include "player/storage/presetstream.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationevents.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/workerresult.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScopedValueRollback>

namespace {

// Hands addresses and local files to a stream and, once it plays, fills the window from it.
// Playlists are read first and come back as a list for startConnectUrlList(); a single address
// goes to startConnectUrl(), and both leave the connecting to the stream's worker thread. When a
// stream starts, streamStarted() sets volume, logo, flag, website and controls, stores the
// station's record and adds a newly connected station to the history. Beyond the play button it
// serves only the current stream, whose station object the helpers both read and complete, so
// their order matters.
const int kMaxBitrate = 1023;

} // namespace

void Saffrel::streamStarted(AppStream* stream, bool justConnected)
{
    updatePlayButton(stream);
    if (stream != currentStream()) {
        qCDebug(lcWindow) << "Returning from streamStarted";
        return;
    }
    qCDebug(lcWindow) << "streamStarted";
    updateFavoriteActions(stream);
    // A stream already playing is made audible at once; a fresh connect waits until near the end
    // of the method, after its volume has been set.
    if (!justConnected)
        stream->MuteChannel(false, 0);
    AppSettings& settings = AppSettings::instance();
    if (settings.GetStationVolume()) {
        int volume = stream->volume();
        // A track or track list takes the playlist volume even if it is a local file, as this is
        // checked first.
        if (stream->hasTrackList() || stream->isTrack() || stream->isPlaylistTrack())
            volume = settings.GetPlaylistVolume();
        else if (stream->IsLocalFile())
            volume = settings.GetLocalFileVolume();
        if (volume > 0)
            setVolumeChanged(volume, true);
    }
    lblCoverArt->clearLogo();
    lblLogo->clearLogo();
    sldVolume->show();
    btVolumeMute->show();
    showTrackInfo(stream);
    showLyricsInWindow(stream);
    BASS::Station& station = stream->GetStation();
    const int bitrate = stream->IsLocalFile() ? stream->GetFileBitrate() : stream->GetBitrate();
    // A reading outside 1 to 1023 leaves the station's known bitrate alone: 128 is taken over, 0
    // or 1411 is not.
    if (bitrate >= 1 && bitrate <= kMaxBitrate)
        station.EditStream().SetBitrate(bitrate);
    pendingRecordingOnStart(stream);
    showStationLogo(stream);
    showStationFlag(stream);
    nameStationAsAnnounced(stream);
    station.EditStream().SetBitrateText(stream->GetBitrateText());
    station.EditStream().SetType(stream->GetStreamType());
    // The record may be built from the station, so the name, bitrate text and type are put in
    // before.
    storeStationRecord(stream);
    if (!m_streamManager.connectingStream())
        showBusy(false);
    btForward->setVisible(stream->isPlaylistTrack() || stream->isLastFMStation());
    updateTrayRecordAction(stream);
    if (justConnected) {
        queueDelayedCommand(1);
        // storeVolume() is skipped while muted, so silence is not kept as the station's volume.
        if (!BASS::CBass::IsMuted())
            stream->storeVolume();
        updateActiveStationsLabel(true);
    } else if (stream->IsStalled()) {
        setStreamState(stream, AppStream::STATUS_BUFFERING, true);
    }
    // A station without an ID gets one made from its address, in time for the favourite check and
    // the history, which look it up by ID.
    if (!stream->IsLocalFile() && station.IsStationIDEmpty()) {
        station.SetStationID(makeStationId(station.GetURL()));
        station.SetExternal(true);
    }
    setFavoriteActionsState(isFavorite(station.GetStationID()));
    showStationWebsite(stream);
    if (justConnected && !stream->IsLocalFile() && !stream->isLastFMStation()) {
        addLogEntry(stream, tr("Playing started"));
        addToStationHistory(stream);
    }
    if (justConnected)
        stream->MuteChannel(false, -1);
    // Overrides the favourite state set above, since a single track or a track list is not offered
    // as a favourite.
    if (stream->hasTrackList() || stream->isTrack())
        setFavoriteActionsState(false);
    setStreamState(stream, AppStream::STATUS_PLAYING, justConnected);
    updateRecordControls(stream);
    showTrayStarted(stream);
    showCoverArt(stream);
    btRecord->show();
}

// A station played from an address has the address for a name until its
// stream announces one; the recording folder, the history and the new-track
// pop-up then show that name.
void Saffrel::nameStationAsAnnounced(AppStream* stream)
{
    BASS::Station& station = stream->GetStation();
    const QString name = station.GetName();
    // A name containing "://" counts as an address and gives way; another name stays, whatever the
    // stream announces.
    if (!name.isEmpty() && !name.contains(QLatin1String("://")))
        return;
    const QString announced = stream->GetStreamName();
    if (!announced.isEmpty())
        station.SetName(announced);
}

void Saffrel::showStationLogo(AppStream* stream)
{
    QPixmap logo;
    // Tracks are tested first, so a Last.fm station with a track list gets the track picture and
    // no link to the user's page.
    if (stream->hasTrackList() || stream->isTrack()) {
        logo.load(QStringLiteral(":/Saffrel/Resources/mp3_stream.png"));
    } else if (stream->isLastFMStation()) {
        logo.load(QStringLiteral(":/Saffrel/Resources/lastfm_logo.jpg"));
        stream->GetStation().SetWebsite(lastFMUserPage());
    } else if (stream->isShoutcastStation()) {
        logo.load(QStringLiteral(":/Saffrel/Resources/shoutcast.gif"));
    } else if (stream->IsLocalFile()) {
        loadStreamTypePicture(stream, logo);
    } else {
        logo = stationLogo(stream);
    }
    // Null also while a logo is still being downloaded. The stream's earlier logo stands in, or
    // else the general picture, until slot_logoFound() brings the new one.
    if (logo.isNull())
        logo = stream->logoPixmap();
    if (logo.isNull())
        logo.load(QStringLiteral(":/Saffrel/Resources/RadioStation.png"));
    if (!logo.isNull()) {
        stream->setLogoPixmap(logo);
        lblLogo->setPixmap(logo);
    }
}

QString Saffrel::lastFMUserPage()
{
    QString userName;
    QString password;
    AppSettings::instance().GetLastFMLogin(userName, password);
    const QString site = BASS::LastFM::siteUrl();
    return userName.isEmpty() ? site : site + QStringLiteral("/user/") + QT_EXT::percentEncode(userName);
}

// Null while the logo is being downloaded: it is shown when it arrives.
QPixmap Saffrel::stationLogo(AppStream* stream)
{
    if (stream->GetStationID().isEmpty())
        return QPixmap(QStringLiteral(":/Saffrel/Resources/RadioStation.png"));
    HttpLogo* loader = stream->httpLogo();
    // getLogo() is called only when no logo is held. If it returns false there is nothing to wait
    // for, so whatever the loader has is returned.
    if (loader->hasLogo() || !loader->getLogo(stream, stream->GetStation().GetStationID(), stream->GetStation().GetLogo()))
        return loader->logo();
    return QPixmap();
}

void Saffrel::showStationWebsite(AppStream* stream)
{
    QString website = stream->GetStation().GetWebsite();
    if (website.isEmpty()) {
        if (const Preset::PresetPtr favorite = favoritePreset(stream->GetStationID()))
            website = favorite->website();
    }
    if (website.isEmpty())
        website = stream->GetStreamHeaderInfo().GetUrl();
    // Set even when all three sources are empty, so the link of the previous station does not
    // stay.
    lblLogo->setUrl(website);
    lblLogo->setToolTip(website);
}

Preset Saffrel::stationRecordOf(AppStream* stream)
{
    // A cached record wins and is copied; otherwise one is built, with the announced name in place
    // of the station's.
    if (const Preset::PresetPtr cached = PresetCache::find(stream->GetStationID()))
        return *cached;
    Preset record;
    record.fromStation(stream->GetStation());
    const QString announced = stream->GetStreamName();
    if (!announced.isEmpty())
        record.setStationName(announced);
    return record;
}

void Saffrel::storeStationRecord(AppStream* stream)
{
    m_currentPreset = stationRecordOf(stream);
    AppSettings::instance().SetLastPlayedStation(m_currentPreset.stationId());
}

void Saffrel::addToStationHistory(AppStream* stream)
{
    if (stream->GetStationName(0).isEmpty() || stream->hasTrackList() || stream->isTrack())
        return;
    const QString id = stream->GetStationID();
    const bool known = recentStations().find(id) != nullptr;
    Preset::PresetPtr record = PresetCache::find(id);
    // A record is made just for a station that is neither in the recent list nor cached.
    if (!known && !record) {
        record.reset(new Preset);
        record->fromStation(stream->GetStation());
        record->ensureStationId();
    }
    if (!record)
        return;
    record->setConnectionState(stream->GetStatus());
    record->touchLastPlayed();
    // One time stamp for both, so the station sent with stationPlayed() agrees with the stored
    // record.
    stream->GetStation().SetLastPlayed(record->lastPlayed());
    emit StationEvents::instance().stationPlayed(stream->GetStation());
    recentStations().add(*record);
    m_playedStationWriter.write(*record);
    if (PresetCache::find(id)) {
        record->incrementPlayCount();
        emit StationEvents::instance().playCountChanged(id);
    }
    updateRecentPane(true);
}

bool Saffrel::playRecordingFile(const QString& path)
{
    return playFile(path, QFileInfo(path).fileName());
}

bool Saffrel::playFile(const QString& path, const QString& title)
{
    AppStream* current = currentStream();
    if (current && !AppSettings::instance().GetMultipleStreams())
        stopStation(current, false, true);
    if (AppStream* playing = m_streamManager.findFileStream()) {
        // A file already playing is stopped even where several streams are allowed. m_busy keeps
        // that stop from moving the window on to another open stream.
        QScopedValueRollback<bool> busy(m_busy, true);
        stopStation(playing, false, true);
    }
    m_currentTrackEntry.reset();
    if (!m_streamManager.connectingStream())
        openStreamForUrl(QDir::toNativeSeparators(path));
    AppStream* stream = m_streamManager.connectingStream();
    if (!stream)
        return false;
    stream->GetStation().SetName(title);
    if (!stream->ConnectFile(path, 0, true))
        return false;
    if (stream->GetHChannel()) {
        showFileLength(stream);
        readFileTagsLater(stream, path);
    }
    return true;
}

// A tag with a large picture takes a while to read and decode; the file
// plays meanwhile. The stream may have moved on to another address by the
// time the tags are there.
void Saffrel::readFileTagsLater(AppStream* stream, const QString& path)
{
    const QString url = stream->GetURL();
    QT_EXT::runOnWorker<BASS::Song>(
        stream,
        [path] {
            // The worker has its own copy of the path and builds its own Song, touching neither
            // stream nor window.
            BASS::Song song;
            song.SetFile(path);
            CMediaTags::readFileTags(song, true);
            return song;
        },
        [this, stream, url](const BASS::Song& song) {
            if (stream->GetHChannel() && stream->GetURL() == url)
                showFileTags(stream, song);
        });
}

void Saffrel::showFileTags(AppStream* stream, const BASS::Song& song)
{
    if (const QSharedPointer<QImage> picture = song.GetPicture()) {
        // The picture travels as a QImage, which a worker thread may handle, and becomes a QPixmap
        // only here, since Qt ties pixmaps to the GUI thread.
        stream->setCoverArtPixmap(QPixmap::fromImage(*picture));
        showCoverArt(stream);
    } else {
        stream->setSongAndNotify(song);
    }
    if (song.IsEmpty())
        return;
    stream->SetSong(song);
    showTrackInfo(stream);
}

void Saffrel::showFileLength(AppStream* stream)
{
    m_fileDuration = stream->GetFileLengthSeconds();
    // The slider counts in seconds: a file of 245 seconds gives the range 0 to 245.
    fileSlider->setRange(0, m_fileDuration);
    showFileSlider(true);
}

bool Saffrel::downloadPlaylistUrl(AppStream* stream, const QString& url)
{
    // False tells the caller that the address is no playlist and has not been dealt with; true
    // means it was taken over, even if a playlist file then yields no address.
    if (!BASS::BassQt::IsPlaylistURL(url))
        return false;
    if (QFileInfo(url).isFile()) {
        connectPlaylistFile(stream, url);
        return true;
    }
    setStreamState(stream, AppStream::STATUS_DOWNLOADING, true);
    stream->DownloadPlaylistFile(url);
    return true;
}

void Saffrel::startConnectUrl(AppStream* stream, const QString& url)
{
    if (url.isEmpty()) {
        QScopedValueRollback<bool> busy(m_busy, true);
        showBusy(false);
        return;
    }
    stream->SetURL(url);
    // Addresses left from an earlier playlist must go before the worker starts, or it could try
    // them instead.
    stream->ClearPlaylistURLs();
    stream->startWorkerThread();
}

void Saffrel::startConnectUrlList(AppStream* stream, const QStringList& urls)
{
    if (urls.isEmpty()) {
        QScopedValueRollback<bool> busy(m_busy, true);
        showBusy(false);
        return;
    }
    stream->GetPlaylistURLs() = urls;
    stream->setTryUrlsReversed(stream->GetStation().GetLastURLFlag());
    stream->startWorkerThread();
}

Preset::PresetPtr Saffrel::favoritePreset(const QString& stationId) const
{
    // A station without an ID is never a favourite; the answer is null, which callers have to test
    // for.
    if (stationId.isEmpty())
        return Preset::PresetPtr();
    return favoriteStations().findStation(stationId);
}

bool Saffrel::isFavorite(const QString& stationId) const
{
    return favoritePreset(stationId) != nullptr;
}
