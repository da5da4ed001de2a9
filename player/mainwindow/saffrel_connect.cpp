// Connecting a station record or an address from the window: which stream
// takes it, what it stops first and the hand-over to the stream.

#include "player/mainwindow/saffrel.h"

#include "bassqt/song.h"
#include "bassqt/station.h"
#include "bassqt/stationstream.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>

namespace {

const int kTypeMP4 = 8;
const int kTypeWebsite = 10;

// The text after "station_id=" (else after the first "id=") up to the next
// "&"; empty when neither is there.
QString directoryStationId(const QString& url)
{
    // For "station_id=42&x=1" the key is found at 0, start becomes 11 and the "&" is at 13, so two
    // characters, "42", are taken.
    const QString key = QStringLiteral("station_id=");
    int start = url.indexOf(key, 0, Qt::CaseInsensitive);
    if (start >= 0) {
        start += key.size();
    } else {
        // This search is case-sensitive, unlike the first, and also matches the end of a longer
        // name such as "sid=".
        start = url.indexOf(QLatin1String("id="));
        if (start < 0)
            return QString();
        start += 3;
    }
    const int end = url.indexOf(QLatin1Char('&'), start);
    return url.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

AppStream* Saffrel::connectStation(const Preset& preset)
{
    return connectStation(preset, ConnectOptions());
}

// Settles which preset is used, returns an already open stream if that is allowed, and otherwise
// fills a connecting stream and passes it on through connectStreamUrl. Null means that no stream
// was connected, which includes addresses opened outside the player.
AppStream* Saffrel::connectStation(const Preset& preset, const ConnectOptions& options)
{
    if (preset.isEmpty(false)) {
        const QString text = tr("Failed to start station - ") + preset.stationName() + tr(" - station not found");
        addLogEntry(nullptr, text);
        if (!preset.hasConnectOption())
            QT_EXT::showInformation(text, nullptr, this);
        return nullptr;
    }
    // Reset here so that each later return leaves a definite answer; the return for an empty
    // preset above does not touch it.
    if (options.wasOpen)
        *options.wasOpen = false;
    Preset copy(preset);
    const Preset::PresetPtr favorite = favoritePreset(copy.stationId());
    if (options.useFavorite && favorite) {
        // The favorite replaces the caller's preset in the copy. Its stream list is rebuilt one by
        // one, and the current stream is selected by id after that, when the list has its entries
        // again.
        copy = *favorite;
        copy.clearStreams(true);
        for (const Preset::StreamPtr& stream : favorite->streams())
            copy.addStream(stream, false);
        if (const Preset::StreamPtr current = favorite->currentStream())
            copy.setCurrentStream(current->streamId());
    }
    if (options.reuseOpen) {
        // The address is tried before the station id, so another stream of the same station is
        // found too. A match without a channel does not count as open, and the connection goes on
        // below.
        AppStream* open = m_streamManager.findByUrl(copy.currentUrl());
        if (!open)
            open = m_streamManager.findByStationId(copy.stationId());
        if (open && open->GetHChannel()) {
            if (!options.background)
                setCurrentStream(open, false);
            if (options.wasOpen)
                *options.wasOpen = true;
            return open;
        }
    }
    QString url = copy.currentUrl();
    if (url.isEmpty())
        url = copy.currentListenUrl();
    const int type = copy.currentStreamTypeCode();
    // Checked before the current station is stopped, so opening a website or an MP4 address leaves
    // the playing station alone.
    if (type == kTypeWebsite || type == kTypeMP4) {
        QT_EXT::openUrl(url);
        return nullptr;
    }
    if (replacesCurrentStation(options))
        stopCurrentForNewStream();
    AppStream* stream = m_streamManager.connectingStream();
    // A connecting stream without a track list is not used as it is: openStreamForUrl runs and the
    // manager is asked again.
    if (!stream || !stream->hasTrackList()) {
        openStreamForUrl(url);
        stream = m_streamManager.connectingStream();
    }
    if (!stream) {
        addLogEntry(nullptr, QStringLiteral("Failed to create stream"));
        return nullptr;
    }
    addLogEntry(nullptr, tr("Connecting") + QStringLiteral("..."));
    addLogEntry(stream, url);
    *stream = copy;
    // These values are set after the preset was assigned to the stream, so that assignment cannot
    // replace them.
    stream->GetStation().SetConnectOption(options.scheduled);
    if (preset.scheduleParam() != 0)
        stream->SetRecordRequest(preset.scheduleParam());
    if (options.song)
        stream->setSongAndNotify(*options.song);
    stream->setBackground(options.background);
    // The current station was seen to above.
    return connectStreamUrl(url, nullptr, false);
}

// With multiple streams off the answer is always yes; with them on, it takes a user's request with
// the Control key held.
bool Saffrel::replacesCurrentStation(const ConnectOptions& options) const
{
    return !AppSettings::instance().GetMultipleStreams() || (options.byUser && isControlHeld());
}

AppStream* Saffrel::connectStationRecord(const BASS::Station* station, bool reuseOpen, BASS::Song* song,
                                         bool scheduled)
{
    if (!station)
        return nullptr;
    Preset preset;
    preset.fromStation(*station);
    ConnectOptions options;
    options.reuseOpen = reuseOpen;
    options.song = song;
    options.scheduled = scheduled;
    return connectStation(preset, options);
}

void Saffrel::connectUrl(const QString& url)
{
    connectStreamUrl(url, nullptr);
}

AppStream* Saffrel::connectStreamUrl(const QString& url, BASS::Song* song)
{
    return connectStreamUrl(url, song, replacesCurrentStation(ConnectOptions()));
}

// Takes the connecting stream that connectStation filled, or opens one for a plain address, and
// then hands the address to the playlist download, the directory request or a direct connection.
AppStream* Saffrel::connectStreamUrl(const QString& url, BASS::Song* song, bool replaceCurrent)
{
    if (url.isEmpty())
        return nullptr;
    // An existing local file is played as a recording and never reaches the connecting stream; a
    // playlist file goes on below.
    if (QFile::exists(url) && !BASS::BassQt::IsPlaylistURL(url)) {
        playRecordingFile(url);
        return currentStream();
    }
    AppStream* stream = m_streamManager.connectingStream();
    if (!stream) {
        openStreamForUrl(url);
        stream = m_streamManager.connectingStream();
    }
    if (!stream)
        return nullptr;
    AppSettings& settings = AppSettings::instance();
    // Without a login, a timed or scheduled stream gives up before the question, so no dialog
    // holds it up. Others are asked when no user name is stored, and any answer but Yes ends the
    // attempt.
    if (isLastFMUrl(url) && !settings.hasLastFMLogin()) {
        if (stream->isTimedOrScheduled())
            return nullptr;
        QString userName;
        QString password;
        settings.GetLastFMLogin(userName, password);
        if (userName.isEmpty() &&
            QT_EXT::askYesNo(tr("You need a LastFM account to start playing this station.\n\nDo you wish to continue?"),
                             nullptr, this) != QMessageBox::Yes)
            return nullptr;
    }
    // Stopping waits until the login question is settled, so a refusal leaves the current station
    // playing.
    if (replaceCurrent)
        stopCurrentForNewStream();
    BASS::Station& station = stream->GetStation();
    // A station filled from a preset is kept. For a plain address, the address serves as both
    // stream and name, which showStreamDownloading then has to show.
    if (station.IsEmpty()) {
        StationStream address;
        address.SetURL(url);
        station.AddStream(address, true);
        station.SetName(url);
    }
    showStreamDownloading(stream);
    if (song)
        stream->setSongAndNotify(*song);
    // Called before the playlist check because it also sets the station's id and logo, which are
    // wanted even if the playlist download takes over and returns.
    const bool directoryStation = setStationIdFromDirectoryUrl(stream, url);
    if (downloadPlaylistUrl(stream, url))
        return stream;
    // The directory names the station's stream address in its reply.
    if (directoryStation)
        stream->DownloadStationURL(url);
    else
        startConnectUrl(stream, url);
    return stream;
}

void Saffrel::showStreamDownloading(AppStream* stream)
{
    QString name = stream->GetStationName(0);
    if (name.isEmpty())
        name = stream->GetStation().GetURL();
    showStatusMessage(name, 0);
    lblInfo->setAlignment(Qt::AlignCenter);
    setStreamState(stream, AppStream::STATUS_DOWNLOADING, true);
    updatePlayButton(stream);
}

void Saffrel::stopCurrentForNewStream()
{
    // A current stream without a channel is left as it is.
    AppStream* current = currentStream();
    if (current && current->GetHChannel())
        stopStation(current, true, true);
}

// True needs both the directory's base address and an id in it. Otherwise the station is unchanged
// and the caller connects to the address directly, unless it is taken as a playlist.
bool Saffrel::setStationIdFromDirectoryUrl(AppStream* stream, const QString& url)
{
    if (!url.contains(AppSettings::directoryBaseUrl()))
        return false;
    const QString id = directoryStationId(url);
    if (id.isEmpty())
        return false;
    stream->GetStation().SetStationID(id);
    stream->GetStation().SetLogo(AppSettings::stationLogoUrl(id));
    return true;
}
