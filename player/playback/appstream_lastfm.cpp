// Now playing beyond the stream itself: Last.fm radio from sign-in to the
// next track, track lists found by the track-file search, Live365's song
// on the air and station name, and the way a song becomes the stream's
// current one.

#include "player/playback/appstream.h"

#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"

#include <QCoreApplication>

namespace {

const int kTrackTries = 2;
const int kTrackFadeMs = 1000;
const int kLive365DelayMs = 500;

QString withDots(const QString& text)
{
    return text + QStringLiteral("...");
}

} // namespace

// ---- Last.fm radio ---------------------------------------------------------------

void AppStream::slot_onLastFM()
{
    QString userName;
    QString passwordHash;
    AppSettings::instance().GetLastFMLogin(userName, passwordHash);
    m_lastFMTunePending = true;
    m_lastFM.Login(userName, passwordHash);
    if (m_lastFM.isSignedIn())
        tuneLastFMStation();
}

void AppStream::tuneLastFMStation()
{
    m_lastFM.tune(m_lastFMUrl);
}

void AppStream::slot_LastFMStatus(LastFMParser::Status status)
{
    switch (status) {
    case LastFMParser::StatusRefreshingPlaylist:
        SendStatusEvent(withDots(tr("Refreshing playlist")));
        break;
    case LastFMParser::StatusLoggingIn:
        SendStatusEvent(withDots(tr("Logging in")));
        break;
    case LastFMParser::StatusVerifying:
        SendStatusEvent(withDots(tr("Verifying")));
        break;
    case LastFMParser::StatusLoggedIn:
        if (m_lastFM.isSignedIn())
            tuneLastFMStation();
        break;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void AppStream::slot_LastFMParserError(LastFMParser::Errors error)
{
    switch (error) {
    case LastFMParser::ErrorConnectFailed:
        QT_EXT::showErrorMessage(tr("Connect Failed"));
        break;
    case LastFMParser::ErrorLoginCancelled:
        emit signal_LastFMCanceled(this);
        break;
    case LastFMParser::ErrorBadSession: {
        QString userName;
        QString passwordHash;
        AppSettings::instance().GetLastFMLogin(userName, passwordHash);
        m_lastFM.Login(userName, passwordHash);
        break;
    }
    }
}

// The flag goes before the track starts: a connect processes events, and a
// playlist asked for meanwhile must not start a second track.
void AppStream::slot_tracksReady()
{
    if (m_lastFM.loadedCount() == 0) {
        QT_EXT::showInformation(tr("No songs found in the current playlist."));
        stopStream(false);
        return;
    }
    SendStatusEvent(GetStationName(0));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!m_lastFMTunePending)
        return;
    m_lastFMTunePending = false;
    playNextLastFMTrack();
}

// A playing track fades out first; the next is asked for when it is silent.
bool AppStream::playNextLastFMTrack()
{
    if (fadeOutTrack([this] { tryNextLastFMTracks(); }))
        return true;
    return tryNextLastFMTracks();
}

bool AppStream::tryNextLastFMTracks()
{
    m_trackTriesLeft = kTrackTries;
    return connectNextLastFMTrack();
}

bool AppStream::connectNextLastFMTrack()
{
    while (m_trackTriesLeft > 0) {
        --m_trackTriesLeft;
        BASS::Song* track = m_lastFM.nextSong();
        if (!track)
            return false;
        if (connectSilentTrack(track))
            return true;
    }
    return false;
}

// A track the client no longer holds when the fade ends is not connected.
bool AppStream::connectLastFMTrack(BASS::Song* track)
{
    if (!track || track->IsEmpty())
        return false;
    m_trackTriesLeft = 0;
    const bool fading = fadeOutTrack([this, track] {
        if (m_lastFM.indexOf(track) >= 0)
            connectSilentTrack(track);
    });
    return fading || connectSilentTrack(track);
}

// The location's redirect and the connect are network waits: both run on
// the worker. The scrobble timer rests meanwhile, as the worker writes the
// track's address.
bool AppStream::connectSilentTrack(BASS::Song* track)
{
    if (m_connectThread->isRunning() || !m_lastFM.setCurrentSong(track))
        return false;
    SendStatusEvent(withDots(tr("Connecting")));
    m_lastFMTimer.stop();
    m_lastFMTrack = *track;
    if (IsRecordingFileOnly())
        GetRecord().Reset();
    m_lastFMTrackConnect = true;
    m_connectThread->SetAddress(track->GetURL());
    startWorkerThread();
    return true;
}

bool AppStream::connectTrackLocation(const QString& location, DWORD flags)
{
    const QString address = m_lastFM.openStream(location);
    if (address.isEmpty() || IsCancelRequested())
        return false;
    m_lastFMTrack.SetURL(address);
    SendStatusEvent(withDots(tr("Connecting")));
    return connectAddress(address, flags);
}

void AppStream::trackConnectFinished()
{
    m_lastFMTrackConnect = false;
    if (!GetHChannel() && !m_connectThread->IsCanceled())
        connectNextLastFMTrack();
}

// The old track is silent before the service is asked for the next. On the
// GUI thread `next` follows from a timer and the result is true; elsewhere
// the fade is waited out and the caller goes on.
bool AppStream::fadeOutTrack(std::function<void()> next)
{
    if (!GetHChannel())
        return false;
    ChannelSlideAttribute(BASS_ATTRIB_VOL, 0.0f, kTrackFadeMs);
    if (!IsOnGuiThread()) {
        Delay(kTrackFadeMs, false);
        return false;
    }
    m_trackFadeNext = std::move(next);
    m_trackFadeTimer.start(kTrackFadeMs);
    return true;
}

void AppStream::trackFadedOut()
{
    const std::function<void()> next = std::move(m_trackFadeNext);
    m_trackFadeNext = nullptr;
    if (next)
        next();
}

// Runs every 30 seconds until the track that started it is still the one
// that plays.
void AppStream::slot_LastFMScrobble()
{
    if (!GetHChannel() || !isLastFMStation() || m_lastFMTrack.IsEmpty())
        return;
    if (m_lastFMTrackUrl.isEmpty() || m_lastFMTrackUrl != m_lastFMTrack.GetURL())
        return;
    m_lastFMTimer.stop();
    m_lastFMTrack.Clear();
}

// ---- track lists -----------------------------------------------------------------

bool AppStream::connectTrackFile(LastFMTracks::Track* track)
{
    if (!track)
        return false;
    m_trackList.selectTrack(track);
    SendStatusEvent(withDots(tr("Downloading")));
    const QString text = track->artist.name + QLatin1Char(' ') + track->name;
    m_trackList.searchTrackFiles(text, false);
    if (m_trackList.trackFilesEmpty()) {
        SendStatusEvent(tr("Failed to find track!"));
        return false;
    }
    const LastFMTracks::TrackFile* file = m_trackList.findTrack(text);
    if (!file)
        return false;
    const bool connected = ConnectURL(file->url, 0);
    if (connected)
        setArtistTitle(file->artist, file->title);
    return connected;
}

LastFMTracks::Track* AppStream::playNextTrackFile()
{
    LastFMTracks::Track* track = m_trackList.nextTrack();
    connectTrackFile(track);
    return track;
}

// ---- songs and metadata ------------------------------------------------------------

void AppStream::setSongAndNotify(const BASS::Song& song)
{
    SetSong(song);
    SendBassEvent(BASS::WM_BASS_METADATA, 0);
}

void AppStream::setArtistTitle(const QString& artist, const QString& title)
{
    BASS::Song song;
    song.SetArtist(artist);
    song.SetTitle(title);
    setSongAndNotify(song);
}

void AppStream::slot_updateMetaData(BASS::CMetaData metaData)
{
    SetTitleFields(metaData);
    QTimer::singleShot(kLive365DelayMs, this, &AppStream::slot_onUpdateMetaData);
}

// The stream's own title would replace Live365's song if read again here.
void AppStream::slot_onUpdateMetaData()
{
    if (GetHChannel())
        OnPlacedMetaData();
}

void AppStream::slot_updateStation(QString name)
{
    BASS::Station& station = GetStation();
    const QString known = station.GetName();
    if (name.isEmpty() || (!known.isEmpty() && !known.contains(QLatin1String("://"))))
        return;
    station.SetName(name);
}
