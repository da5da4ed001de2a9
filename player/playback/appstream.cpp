// The stream controller object: construction and teardown, reset and stop,
// the main window's retry addresses and the plain accessors.

#include "player/playback/appstream.h"

#include "player/storage/appsettings.h"
#include "player/storage/stationevents.h"

namespace {

const int kUnmuteFadeMs = 2000;
const int kConnectAttempts = 2;
const int kStopFadeMs = 1000;
const int kMp3EncoderType = 1;

} // namespace

// The objects wired here live as long as the stream, so each connection is made once and survives
// every Reset. A reused controller must not connect them again, or the slots would run twice per
// signal.
AppStream::AppStream()
    : m_live365(nullptr)
    , m_logoLoader(nullptr)
    , m_trackList(nullptr)
{
    SetFloatSamples(false);
    SetPlayFade(0);
    SetUnmuteFade(kUnmuteFadeMs);
    SetEncoderParameters(kMp3EncoderType, AppSettings::instance().GetMp3Params());
    SetConnectAttempts(kConnectAttempts);
    m_connectThread = new BASS::QtBassConnectThread(this, this);
    connect(m_connectThread, &BASS::QtBassConnectThread::signal_Finished, this, &AppStream::slot_ConnectFinished);
    // Queued explicitly, so the slot runs later from this object's event loop, whichever thread
    // emits and even when the emitter is already on the GUI thread.
    connect(this, &AppStream::signal_SaveTags, this, &AppStream::slot_SaveTags, Qt::QueuedConnection);
    connect(this, &AppStream::signal_WriteMetaBin, this, &AppStream::slot_WriteMetaBin, Qt::QueuedConnection);
    connect(&m_live365, &Live365MetaData::signal_updateMetaData, this, &AppStream::slot_updateMetaData);
    connect(&m_live365, &Live365MetaData::signal_updateStation, this, &AppStream::slot_updateStation);
    LastFMParser& parser = m_lastFM.parser();
    connect(&parser, &LastFMParser::signal_tracksReady, this, &AppStream::slot_tracksReady);
    connect(&parser, &LastFMParser::signal_Error, this, &AppStream::slot_LastFMParserError);
    connect(&parser, &LastFMParser::signal_Status, this, &AppStream::slot_LastFMStatus);
    connect(this, &AppStream::signal_LastFMConnect, this, &AppStream::slot_onLastFM, Qt::QueuedConnection);
    connect(&m_lastFMTimer, &QTimer::timeout, this, &AppStream::slot_LastFMScrobble);
    m_trackFadeTimer.setSingleShot(true);
    m_trackFadeTimer.setTimerType(Qt::PreciseTimer);
    // Passing this as the context object drops the connection with the stream, so the lambda
    // cannot run on a destroyed one.
    connect(&m_trackFadeTimer, &QTimer::timeout, this, [this] { trackFadedOut(); });
    connect(&m_imageClient, &QT_EXT::QHttpExt::sig_Finished, this, &AppStream::slot_httpWebsiteReady);
    connect(&m_pageClient, &QT_EXT::QHttp::requestFinished, this, &AppStream::slot_httpWebsiteFinished);
    m_imageClient.setBinaryMode(true);
    setClock(nullptr);
}

// An empty function selects the system's local time, so m_clock can be called without a check.
void AppStream::setClock(std::function<QDateTime()> now)
{
    m_clock = now ? std::move(now) : std::function<QDateTime()>(&QDateTime::currentDateTime);
}

// A running QThread must not be destroyed, and the worker uses this object.
// The channel goes here, so that no split calls into the parts already gone.
// A stream that goes while it records takes the station's recording mark
// with it: its stop may never be reported.
AppStream::~AppStream()
{
    waitForWorker();
    // Read before StreamFree, while the channel can still tell whether it records.
    const bool recording = IsRecording();
    StreamFree();
    if (recording)
        emit StationEvents::instance().recordingChanged(GetStationID(), false);
}

void AppStream::waitForWorker()
{
    if (!m_connectThread || !m_connectThread->isRunning())
        return;
    // The cancel request goes first; otherwise the wait, which has no time limit, could last as
    // long as the whole connect.
    abortConnect();
    m_connectThread->wait();
}

void AppStream::Reset()
{
    if (m_connectThread && m_connectThread->isRunning()) {
        abortConnect();
        // slot_ConnectFinished sees this flag, waits for the thread to end and then calls
        // resetNow. Until then isResetPending keeps the stream from being given another station.
        m_resetPending = true;
        return;
    }
    resetNow();
}

// The Last.fm test comes before the engine's reset, which empties the station.
void AppStream::resetNow()
{
    m_resetPending = false;
    // Cleared before clearPlayState, which would otherwise raise the cancel flags although no
    // connect is running any more.
    m_lastFMTrackConnect = false;
    const bool lastFM = isLastFMStation();
    Stream::Reset();
    m_pageClient.abort();
    m_imageClient.abortAll();
    m_websiteRequests.clear();
    m_volume = -1;
    m_shownBitrate = 0;
    m_timedRecordSeconds = 0;
    m_timedRecordElapsed = 0;
    m_stallSeconds = 0;
    m_timedSplitSeconds = 0;
    m_websiteTicks = 0;
    m_stopPlayingAtTimedEnd = true;
    m_isTrack = false;
    m_websiteInfoFound = false;
    m_playlistTrack = false;
    m_playlistTrackFlag = false;
    m_background = false;
    m_equalizer.clear();
    m_coverArt = QPixmap();
    m_logoLoader.clearLogo();
    m_trackInfo.Clear();
    m_logo = QPixmap();
    m_stopAfterSong = false;
    m_urlList.clear();
    m_trackList.clear();
    // A Last.fm station keeps its address, current track, timers and boost through the reset, and
    // its client is not aborted.
    if (!lastFM) {
        m_dynamicBoost = false;
        clearPlayState();
    }
    m_websiteSong.Clear();
    // Called directly, so tag jobs left from the former station need not wait for a later tick.
    slot_SaveTags();
}

void AppStream::stopStream(bool fade)
{
    // The qualified call bypasses this class's override, so the timed length stays. Recording ends
    // before the fade-out starts.
    if (IsRecording())
        CBass::StopRecording();
    if (GetHChannel())
        Stop(fade ? kStopFadeMs : 0);
    clearPlayState();
}

void AppStream::clearPlayState()
{
    // Only a track's connect is cancelled here; an ordinary station's connect goes on.
    if (m_lastFMTrackConnect)
        abortConnect();
    m_listenUrl.clear();
    m_lastFMUrl.clear();
    m_lastFMTrack.Clear();
    m_lastFMTimer.stop();
    m_trackFadeTimer.stop();
    // Dropped together with its timer, so no next track starts after a stop.
    m_trackFadeNext = nullptr;
    m_lastFMRecordOnConnect = false;
    m_live365.stop();
    m_lastFM.abort();
}

void AppStream::clearTrackDisplay()
{
    if (m_websiteInfoFound)
        return;
    m_coverArt = QPixmap();
    m_trackInfo.Clear();
}

// ---- the main window's retry addresses --------------------------------------------

void AppStream::setUrlList(const QStringList& urls)
{
    m_urlList = urls;
}

void AppStream::resetUrlsToTry()
{
    // Works on a copy, so a later setUrlList or clearUrlList leaves the current round alone. The
    // index is not touched here.
    m_urlsToTry = m_urlList;
}

void AppStream::clearUrlsToTry()
{
    m_urlsToTry.clear();
    m_urlIndex = 0;
}

QString AppStream::nextAlternativeUrl()
{
    // With three addresses and index 0, successive calls return entries 1 and 2; the third call
    // reaches 3, sets the index back to 0 and returns an empty string. A list of one address or
    // none gives the empty string at once.
    ++m_urlIndex;
    if (m_urlIndex < quint32(m_urlsToTry.size()))
        return m_urlsToTry.at(int(m_urlIndex));
    m_urlIndex = 0;
    return QString();
}

// ---- plain accessors ----------------------------------------------------------------

void AppStream::storeVolume()
{
    m_volume = GetGlobalStreamVolume();
}
