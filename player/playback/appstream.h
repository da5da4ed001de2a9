#pragma once

#include "bassqt/song.h"
#include "bassqt/stream.h"
#include "bassqt/threads.h"
#include "bassqt/trackinfo.h"
#include "player/music/cmediatags.h"
#include "player/music/lastfmapi.h"
#include "player/music/lastfmtracks.h"
#include "player/playback/recmetadatabin.h"
#include "player/playback/songlookups.h"
#include "player/services/httplogo.h"
#include "player/services/live365metadata.h"
#include "player/storage/schedule.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/qhttpext.h"

#include <QDateTime>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QQueue>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>

class Preset;
class TreeStationItem;

// The stream controller: one station (or one track played like a station)
// that plays and may record. Around the engine's stream it takes stations
// from the user's lists, connects them on the calling thread or on its
// worker thread, Last.fm radio addresses through the Last.fm client, starts
// every connect muted, reports its status to the main window as custom
// events and notices stalls and timed ends once a second. The stream
// manager creates, reuses and owns the controllers; the main window drives
// them. The class spans several files, one concern each
// (appstream_<concern>.cpp).
//
// Threads: everything runs on the GUI thread except a connect on the
// worker thread, which runs ConnectURL and the engine's connected sequence
// (Play, WaitForConnection, OnPlay, CheckBitrate) there. That thread reads
// the station, the Last.fm address and the flags the GUI thread set before
// it started, and reaches the GUI only through posted events and queued
// signals. A Reset while it connects asks it to end and runs when it
// reports; the destructor waits for it. The cancel flags are atomic in the engine and the thread.
// The recording hooks of a title change run on the audio library's thread
// that reports it: they read the engine's recording state there and hand
// the ended song, the closed file and the counters to the GUI thread by a
// queued call, which takes the ended song's own cover picture (the next
// title's look-up may have run by then), keeps or drops the file, queues its
// tags and writes the side-file entry; the picture is written to its JPEG
// file on a pool worker, which owns a copy. So m_coverArt, m_lookups, the
// tag jobs and queue and the side file stay on the GUI thread.
class AppStream : public BASS::Stream
{
    Q_OBJECT
public:
    // The station websites whose programme on air becomes the song: the
    // texts that recognise them, the directory's JSON service and the talk
    // station's root address (scheme and host).
    struct StationWebsites
    {
        QString broadcasterName;
        QString broadcasterSite; // followed by a network's name
        QString talkName;
        QString talkSite;
        QString talkRootUrl;
        QString directoryJsonUrl;
    };

    AppStream();
    ~AppStream() override;

    // ---- engine hooks ------------------------------------------------------------
    // The object becomes reusable for another station; the address lists
    // and their index, the tag counter and the schedule stay. While the
    // worker connects, it is asked to end and the reset waits for its report.
    void Reset() override;
    // A reset waits for the worker: no station may take the stream.
    bool isResetPending() const { return m_resetPending; }
    // A Last.fm radio address goes to the Last.fm client, any other to the engine.
    bool ConnectURL(const QString& address, DWORD flags) override;
    void OnPlay() override;
    // The last step of a successful connect.
    void CheckBitrate() override;
    // Every connect starts muted.
    void WaitForConnection() override;
    void CancelConnect() override;
    virtual bool IsBusy();
    virtual bool IsConnecting();
    // Sent to the main window on the GUI thread, posted from other threads.
    virtual void SendStatusEvent(const QString& text);
    // The address to fetch for a station website; empty for any other site.
    virtual QString ApplyWebsiteRules(const QString& website, const QString& stationId);
    // The programme on air of a fetched page, as JSON text; empty without one.
    virtual QString ParseStationPage(const QString& address, const QString& page);

    // ---- taking a station --------------------------------------------------------
    // Does not connect.
    AppStream& operator=(const Preset& preset);
    // A row without a station changes nothing.
    void setFromStationItem(const TreeStationItem& row);

    // ---- connecting ----------------------------------------------------------------
    // Nothing happens while the worker runs.
    void startWorkerThread();
    void setTryUrlsReversed(bool reversed);
    // Raises the cancel flags without waiting; true when the worker ran.
    bool abortConnect();
    // By the station's current address, else the engine's.
    bool isLastFMStation();
    bool isLive365Station();
    bool isShoutcastStation();
    bool hasNoUrl();

    // ---- Last.fm radio, track lists and songs -------------------------------------
    // Up to two tracks after the current one, each connected on the worker
    // while the other fails; false when none could start connecting.
    bool playNextLastFMTrack();
    // A track of the client's playlist; it fades out a playing one first.
    // True when its connect started (or waits for the fade).
    bool connectLastFMTrack(BASS::Song* track);
    // Searches the files of a track of the list and connects the best one.
    bool connectTrackFile(LastFMTracks::Track* track);
    // The list's next track, connected; null after the last.
    LastFMTracks::Track* playNextTrackFile();
    // The engine's current song, announced as changed metadata.
    void setSongAndNotify(const BASS::Song& song);
    void setArtistTitle(const QString& artist, const QString& title);
    const BASS::Song& lastFMTrack() const { return m_lastFMTrack; }
    const QTimer& lastFMTimer() const { return m_lastFMTimer; }

    // ---- station website now-playing ------------------------------------------------
    // The settings' at the first use, until these replace them for the run.
    static void setStationWebsites(const StationWebsites& websites);
    static const StationWebsites& stationWebsites();
    // Fetches the programme on air of a known broadcaster's station.
    void downloadWebsite();
    // Also moves the next refresh to about 6:41 past the next full hour.
    void setWebsiteInfoFound(bool found);
    bool hasWebsiteInfo() const { return m_websiteInfoFound; }
    quint32 websiteTicks() const { return m_websiteTicks; }

    // ---- stopping ------------------------------------------------------------------
    void stopStream(bool fade);
    void clearPlayState();
    // Kept while the station's website gave the now-playing data.
    void clearTrackDisplay();

    // ---- the main window's retry addresses ------------------------------------------
    void setUrlList(const QStringList& urls);
    const QStringList& urlList() const { return m_urlList; }
    void clearUrlList() { m_urlList.clear(); }
    void resetUrlsToTry();
    void clearUrlsToTry();
    // The address after the last one taken; empty, and back to the start,
    // after the last. The first address is never returned.
    QString nextAlternativeUrl();
    quint32 urlIndex() const { return m_urlIndex; }

    // ---- recording --------------------------------------------------------------------
    // A Last.fm station records each track under its own sub-folder, named
    // after the track; any other stream goes to the engine.
    bool StartRecording(const QString& folder, int encoderType) override;
    // The recording a reconnect takes up: its first file goes on with the
    // song the last file held, and is kept whatever its length, as that one is.
    bool resumeRecording(const QString& folder, int encoderType, int mode);
    // The station's own format and date format, else the settings'.
    void GetRecordingFileName(QString& path, int mode) override;
    // Ends the record-on-connect chains and the timed length too.
    void StopRecording() override;
    // The engine's stop alone: the chains and the timed length stay.
    void stopTrackRecording();
    // The file the stop ended is judged like any finished song's; one the
    // stream's end stopped is kept, as its song goes on after the reconnect.
    void OnRecordingStopped() override;
    // A recorded track that makes way for the next is finished and judged
    // here, before the channel goes, and the chain goes on.
    void OnStopping() override;
    // Mode 1: the ended song's file is finished and the next begins; mode 2:
    // the ended song gets its side-file entry.
    void OnTrackChanged(const BASS::Song& ended) override;
    // The tag record of the file just closed, for TagRecordedFile.
    virtual void PrepareSongTags(const BASS::Song& song);
    // Drops a file too small for its stream type, else queues its tags.
    virtual void TagRecordedFile(const BASS::Song& record);
    void setStopRecordingAfterSong(bool on) { m_stopAfterSong = on; }
    bool isStopAfterSong() const { return m_stopAfterSong; }
    // The time recording names and the website refresh are made with.
    void setClock(std::function<QDateTime()> now);

    // ---- once a second -------------------------------------------------------------
    void connectionTick();
    // The tag jobs queued go out every sixth tick, also once the stream
    // stopped: its last song was queued as it stopped.
    void tagTick();
    void resetStallSeconds() { m_stallSeconds = 0; }
    // 0 switches the timed split off.
    void setTimedSplit(quint32 seconds) { m_timedSplitSeconds = seconds; }
    quint32 timedSplit() const { return m_timedSplitSeconds; }
    // The seconds counted so far stay.
    void setTimedRecord(quint32 seconds, bool stopPlaying);
    void clearTimedRecord() { m_timedRecordSeconds = 0; }
    quint32 timedRecordRemaining() const { return m_timedRecordSeconds - m_timedRecordElapsed; }
    quint32 recordedTime() const { return m_timedRecordElapsed; }
    bool isTimedOrScheduled();

    // ---- plain accessors -----------------------------------------------------------
    qint32 volume() const { return m_volume; }
    // The library's global volume becomes the station's own.
    void storeVolume();
    quint32 shownBitrate() const { return m_shownBitrate; }
    void setShownBitrate(quint32 kbps) { m_shownBitrate = kbps; }
    const Dravik::Schedule& schedule() const { return m_schedule; }
    void setSchedule(const Dravik::Schedule& schedule) { m_schedule = schedule; }
    const BASS::TrackInfo& trackInfo() const { return m_trackInfo; }
    void setTrackInfo(const BASS::TrackInfo& info) { m_trackInfo = info; }
    HttpLogo* httpLogo() { return &m_logoLoader; }
    QPixmap coverArtPixmap() const { return m_coverArt; }
    // The now-playing song's cover; its file's tags take it too.
    void setCoverArtPixmap(const QPixmap& picture);
    // Lyrics found for the now-playing song, for its file's tags.
    void setSongLyrics(const QString& lyrics);
    void clearCoverArt() { m_coverArt = QPixmap(); }
    // How often the window has asked again for the cover of the stream's
    // current song.
    int coverArtRetries() const { return m_coverArtRetries; }
    void setCoverArtRetries(int retries) { m_coverArtRetries = retries; }
    QPixmap logoPixmap() const { return m_logo; }
    void setLogoPixmap(const QPixmap& logo) { m_logo = logo; }
    bool isSignalsConnected() const { return m_signalsConnected; }
    void setSignalsConnected(bool connected) { m_signalsConnected = connected; }
    bool isBackground() const { return m_background; }
    void setBackground(bool background) { m_background = background; }
    bool isPlaylistTrack() const { return m_playlistTrack; }
    void setPlaylistTrack(bool on) { m_playlistTrack = on; }
    bool playlistTrackFlag() const { return m_playlistTrackFlag; }
    void setPlaylistTrackFlag(bool on) { m_playlistTrackFlag = on; }
    bool isTrack() const { return m_isTrack; }
    bool hasTrackList() const { return m_trackList.trackCount() > 0; }
    bool hasDynamicBoost() const { return m_dynamicBoost; }
    QString equalizer() const { return m_equalizer; }
    void setEqualizer(const QString& values) { m_equalizer = values; }
    bool hasEqualizer() const { return !m_equalizer.isEmpty(); }
    QString listenUrl() const { return m_listenUrl; }
    LastFMApi& lastFM() { return m_lastFM; }
    Live365MetaData& live365() { return m_live365; }
    LastFMTracks& trackList() { return m_trackList; }
    CMediaTags& tagQueue() { return m_tagQueue; }
    bool stopPlayingAtTimedEnd() const { return m_stopPlayingAtTimedEnd; }

signals:
    void signal_ConnectFinished(BassQt* stream);
    // The Last.fm station ends: its sign-in was cancelled or failed.
    void signal_LastFMCanceled(AppStream* stream);
    void signal_LastFMConnect();
    void signal_ConnectURL(QString url);
    void signal_TimedOut(AppStream* stream);
    void signal_StopSchedule(AppStream* stream);
    void signal_StopRecording(AppStream* stream);
    void signal_WriteMetaBin();
    void signal_SaveTags();
    void signal_Started(AppStream* stream);

public slots:
    void slot_ConnectFinished(BassQt* stream);
    // A new recording file, same folder and encoder.
    void slot_Split();
    // Every queued tag job goes to the tag writer.
    void slot_SaveTags();
    // Appends the oldest pending entry to the side file.
    void slot_WriteMetaBin();
    // Live365's song on the air, handled 500 ms later as the channel's own.
    void slot_updateMetaData(BASS::CMetaData metaData);
    void slot_onUpdateMetaData();
    // Live365's name of the station, taken by a station known only by its
    // address.
    void slot_updateStation(QString name);
    void slot_onLastFM();
    void slot_tracksReady();
    void slot_LastFMParserError(LastFMParser::Errors error);
    void slot_LastFMStatus(LastFMParser::Status status);
    void slot_LastFMScrobble();
    void slot_httpWebsiteReady(const QT_EXT::QHttpExt::httpInfo* info);
    void slot_httpWebsiteFinished(int id, bool error);

private:
    // One song of a continuous recording waiting for its side-file entry.
    struct PendingEntry
    {
        QSharedPointer<BASS::AlbumInfo> album;
        RecMetaDataBin::Position position;
        BASS::Song song;
        QString lyrics;
    };

    bool startLastFMRecording(int encoderType);
    QString lastFMRecordingFolder();
    // Runs `work` here on the GUI thread, else queued to it.
    void onGuiThread(std::function<void()> work);
    // One finished file's tag job, held back while its cover is saved.
    struct TagJob
    {
        BASS::Song record;
        bool wholeSong = false;
        bool ready = false;
    };

    // The lyrics and the cover picture found for the song of the record's
    // file go into its tag job; the picture is saved for that file on a
    // worker and named in the job. The jobs leave in the order they came.
    void queueTagJob(BASS::Song record, const BASS::Song& song, bool wholeSong);
    void sendReadyTagJobs();
    // A Last.fm station, a single track or a track list: each track its own file.
    bool isTrackChain();
    // A track's file: dropped when shorter than the settings allow, unless
    // it holds the whole track, else tagged.
    void finishTrackFile(const BASS::Song& song, bool wholeSong);
    // PrepareSongTags for a file that may hold a whole song, which no length
    // or size rule drops; those rules are for the cut-off first and last pieces.
    void prepareSongTags(const BASS::Song& song, bool wholeSong);
    void tagFinishedFile(const BASS::Song& record, bool wholeSong);
    // A recording in one file holds many songs: it is tagged as the
    // station's, with its file's name as the title.
    void tagWholeRecording();
    // Takes the album and lyrics of the cover-art search for the ended song.
    void queueSideFileEntry(const BASS::Song& ended, const RecMetaDataBin::Position& position);
    // Raises the cancel flags and waits while the worker still connects.
    void waitForWorker();
    void resetNow();
    // The un-mute and effects a Last.fm or track stream gets on connect.
    void applyTrackSettings();
    // Asks the main window to record the new track of a recorded chain.
    void continueRecording(bool& recordOnConnect);
    bool isCurrentStream();
    // Fades a playing track out before `next` asks for the next one; true
    // when `next` is left to the fade's end.
    bool fadeOutTrack(std::function<void()> next);
    void trackFadedOut();
    bool tryNextLastFMTracks();
    // The next of the tracks left to try whose connect starts.
    bool connectNextLastFMTrack();
    // Starts the track's connect on the worker; the old track is silent.
    bool connectSilentTrack(BASS::Song* track);
    // The engine's connect of an address, and Live365's song for its stations.
    bool connectAddress(const QString& address, DWORD flags);
    // On the worker: the client's address for the track's location, connected.
    bool connectTrackLocation(const QString& location, DWORD flags);
    // A failed track gives way to the next one left to try.
    void trackConnectFinished();
    void tuneLastFMStation();
    void showWebsiteSong();
    QString stationUrl();

    quint32 m_urlIndex = 0;
    quint32 m_stallSeconds = 0;
    quint32 m_timedRecordSeconds = 0;
    quint32 m_timedRecordElapsed = 0;
    quint32 m_timedSplitSeconds = 0;
    quint32 m_websiteTicks = 0;
    quint32 m_tagTicks = 0;
    qint32 m_volume = -1;
    quint32 m_shownBitrate = 0;

    QString m_listenUrl;
    // The Last.fm radio address; the station's name once a track plays.
    QString m_lastFMUrl;
    Live365MetaData m_live365;
    LastFMApi m_lastFM;
    BASS::Song m_lastFMTrack;
    QString m_lastFMTrackUrl;
    CMediaTags m_tagQueue;
    QTimer m_lastFMTimer;
    // A stop or another station drops the step after a track's fade-out.
    QTimer m_trackFadeTimer;
    std::function<void()> m_trackFadeNext;
    bool m_lastFMRecordOnConnect = false;
    bool m_trackListRecordOnConnect = false;
    bool m_lastFMTunePending = false;
    // Set on the GUI thread before the worker connects a track, which then
    // owns m_lastFMTrack until it reports.
    bool m_lastFMTrackConnect = false;
    int m_trackTriesLeft = 0;
    bool m_signalsConnected = false;
    bool m_isTrack = false;
    bool m_websiteInfoFound = false;
    // Set on the GUI thread, read by the title-change hooks and the worker.
    // The current file began where its song did (a title change, or a
    // chain's next track); set on the thread that starts the file.
    std::atomic<bool> m_fileBeganWithSong {false};
    std::atomic<bool> m_stopAfterSong {false};
    bool m_stopPlayingAtTimedEnd = true;
    bool m_dynamicBoost = false;
    bool m_playlistTrack = false;
    bool m_playlistTrackFlag = false;
    bool m_background = false;
    QString m_equalizer;
    BASS::Song m_websiteSong;
    QPixmap m_coverArt;
    int m_coverArtRetries = 0;
    SongLookups m_lookups;
    QPixmap m_logo;
    HttpLogo m_logoLoader;
    QT_EXT::QHttp m_pageClient;
    QT_EXT::QHttpExt m_imageClient;
    int m_ignoredRequestId = 0;
    BASS::TrackInfo m_trackInfo;
    // A child of the stream.
    QPointer<BASS::QtBassConnectThread> m_connectThread;
    bool m_resetPending = false;
    QStringList m_urlList;
    QStringList m_urlsToTry;
    // Pending station page requests: request id to address.
    QMap<int, QString> m_websiteRequests;
    LastFMTracks m_trackList;
    Dravik::Schedule m_schedule;
    RecMetaDataBin m_sideFile;
    QQueue<PendingEntry> m_pendingEntries;
    // By their order of coming.
    QMap<quint64, TagJob> m_tagJobs;
    quint64 m_tagJobCount = 0;
    std::function<QDateTime()> m_clock;
};
