#pragma once

#include "bassqt/channelinfo.h"
#include "bassqt/cmetadata.h"
#include "bassqt/copycut.h"
#include "bassqt/crecord.h"
#include "bassqt/deviceinfo.h"
#include "bassqt/recordinput.h"
#include "bassqt/song.h"
#include "bassqt/splitqueue.h"
#include "bassqt/station.h"
#include "bassqt/streamheadervalues.h"
#include "platform/audiolib/bassaddons.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QRecursiveMutex>
#include <QObject>
#include <QQueue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

namespace BASS {

class CBassCompressor;

// Stream events, reported through SendBassEvent with one parameter.
enum BassEvent : uint {
    WM_BASS_STALLED = 0x8065, // 0 stalled, 1 resumed
    WM_BASS_METADATA = 0x8066,
    WM_BASS_RECORDING_STOPPED = 0x806c,
    WM_BASS_FINISHED = 0x8070,
    WM_BASS_RECORDING_ERROR = 0x8075,
    WM_BASS_CONNECT_FAILED = 0x8080,
    WM_BASS_CONNECTING = 0x8081, // the codec kind
    WM_BASS_CONNECTED = 0x8082,
    WM_BASS_STOPPED = 0x8085,
};

// Which library opened the channel; the parameter of WM_BASS_CONNECTING.
enum CodecKind { CodecNone = 0, CodecPlain = 1, CodecWMA = 2, CodecAAC = 3, CodecFLAC = 5, CodecMP4 = 6 };

// The audio engine of one stream: the audio library's channel it plays,
// with everything that belongs to it (channel information, title and server
// texts, the station, the now-playing song, the recording job). The stream
// classes built on it replace single steps through the few virtual
// operations listed first ("extension points").
// An operation that needs an open channel and finds none calls nothing and
// returns its zero value, after a debug line naming the check.
// Threads: the GUI thread, the stream's connect thread and the library's
// callback threads all use the engine. The download and metadata callbacks
// lock m_downloadLock and m_metaDataLock while their bodies run (the GUI
// thread reads the now-playing song under the latter); an encoder
// start holds m_downloadLock too while it opens the file and starts the
// program, so that no received data slips into an encoder's file. The
// recording's write failures are counted on the download, encoder and input
// threads and reset by a stop on any thread, under m_writeFailureLock.
// The titles ahead of their sound are queued by the metadata callback and
// taken by the output thread, under m_titlesAheadLock. Splits and stops
// of the recording, on whichever threads they come, take turns through
// m_splitLock (see BeginSplit). The
// channel handle, the cancel flag and the downloaded bytes are read on other
// threads than the one that writes them, so they are atomic; a late read
// costs one more step. The pending step of a fade, buffer wait or pause
// between connect rounds belongs to the GUI thread; only its kind (atomic)
// is cleared by a stop on another thread. The rest is set by the thread
// that runs the stream's sequence of the moment, and the static members by
// the GUI thread, unguarded.
class CBass : public QObject
{
    Q_OBJECT
public:
    CBass();
    ~CBass() override;

    // ---- extension points ------------------------------------------------------
    // The only virtual operations: the engine calls them through the object,
    // so an override takes effect inside its own sequences. BassQt replaces
    // Reset, ShowError, the two event hooks, ProcessMetaData and OnStopped;
    // Stream replaces Reset, OnDSP and OnStopping; the player's AppStream
    // replaces Reset, ConnectURL, the connect and play hooks and the
    // recording steps, its CheckStream and ConversionStream OnStreamConnected
    // and ShowError (the conversion also OnRecordingStopped); test engines
    // replace single steps (AddLog, ChannelGetInfo, StartEncoder,
    // OverrideEncoderCommandLine, OnStreamProc).
    virtual void Reset();
    // Logs the message as a warning; show says whether a user should see it
    // (BassQt shows it in a box).
    virtual void ShowError(const QString& message, bool show);
    // Also emitted as sig_logLine, for the connection log the user sees.
    virtual void AddLog(const QString& text);
    virtual void PostBassEvent(uint code, uint param);
    virtual void SendBassEvent(uint code, uint param);
    virtual bool ConnectURL(const QString& address, DWORD flags);
    virtual void OnStreamConnected();
    virtual void WaitForConnection();
    virtual void OnPlay();
    virtual void CheckBitrate();
    virtual void OnStopping();
    virtual void OnStopped();
    virtual BOOL ChannelGetInfo(BASS_CHANNELINFO* info);
    virtual bool ProcessMetaData(const CMetaData& fields);
    virtual void OnTrackChanged(const Song& previous);
    virtual void OnDSP(HDSP dsp, DWORD channel, float* buffer, DWORD length);
    virtual DWORD OnStreamProc(HSTREAM stream, void* buffer, DWORD length);
    virtual bool StartRecording(const QString& folder, int recordingType);
    virtual void GetRecordingFileName(QString& path, int mode);
    virtual void OverrideEncoderCommandLine(QString& options, int recordingType);
    virtual bool StartEncoder(const QString& commandLine, const QString& path, DWORD flags, int recordingType);
    virtual void StopRecording();
    virtual void OnRecordingStopped();

    // ---- errors ------------------------------------------------------------------
    QString GetErrorText();
    void UpdateLastError();
    void ShowRecordingError(int code, const QString& detail);
    QString GetRecordingErrorText(int code);
    int ReportConnectFailure(bool ask);

    // ---- connecting ----------------------------------------------------------------
    bool ConnectFile(const QString& path, DWORD flags, bool notify);
    bool ConnectURLList(const QStringList& addresses, bool reverse, int unused);
    bool OpenDecodeFile(const QString& path);
    void OnConnectFailed();
    void SetURL(const QString& url);
    QString GetURL();
    bool IsPlainCodec();
    bool IsWMACodec();
    bool IsAACCodec();
    bool IsCancelRequested();
    void ClearCancelRequest();
    void RequestCancel();

    // ---- flags of the stream --------------------------------------------------------
    void SetFlagged();
    bool IsFlagged();
    void ClearRecordRequest();
    int GetRecordRequest();
    void SetRecordRequest(int request);
    bool HasRecordRequest();
    quint64 GetDownloadedBytes();

    // ---- the library's output and the channel's state ------------------------------
    DWORD GetVersion();
    BOOL SetDevice(DWORD device);
    DWORD GetDevice();
    BOOL GetInfo(BASS_INFO* info);
    BOOL Update(DWORD milliseconds);
    float GetCPU();
    BOOL StartOutput();
    BOOL StopOutput();
    bool IsPlaying();
    bool IsPaused();
    bool IsStalled();
    bool IsChannelMuted();
    DWORD ChannelIsActive();
    DWORD GetChannelState();
    bool IsActive();
    QString GetChannelTypeText();
    QString GetChannelModeText();

    // ---- playing, pausing, stopping and muting --------------------------------------
    bool PlayDefault();
    bool Play(int fadeMs);
    bool StopDefault();
    bool Stop(int fadeMs);
    bool Pause();
    BOOL TogglePause();
    void MuteChannel(bool mute, int fadeMs);
    void WaitMilliseconds(int milliseconds);
    // On the GUI thread the fades, the buffer wait and the pause between
    // connect rounds do not block: the steps after them run from the
    // engine's pending timer.
    bool IsOnGuiThread() const;
    // A faded stop runs; the channel is released when the fade ends.
    bool IsStopping() const;
    // A connect waits for its next round, or the start of its channel for
    // the buffer or a file's fade-in.
    bool IsStartPending() const;

    // ---- the channel ------------------------------------------------------------------
    DWORD GetHChannel();
    double ChannelBytes2Seconds(QWORD bytes);
    QWORD ChannelSeconds2Bytes(float seconds);
    DWORD ChannelGetDevice();
    BOOL ChannelSetDevice(DWORD device);
    BOOL UpdateChannelInfo();
    const char* ChannelGetTags(DWORD tags);
    BOOL ChannelSetAttribute(DWORD attribute, float value);
    BOOL ChannelGetAttribute(DWORD attribute, float* value);
    BOOL ChannelSlideAttribute(DWORD attribute, float value, DWORD milliseconds);
    BOOL ChannelIsSliding(DWORD attribute);
    BOOL ChannelSet3DAttributes(int mode, float min, float max, int innerAngle, int outerAngle, float outerVolume);
    BOOL ChannelGet3DAttributes(DWORD* mode, float* min, float* max, DWORD* innerAngle, DWORD* outerAngle,
                                float* outerVolume);
    BOOL ChannelSet3DPosition(const BASS_3DVECTOR* position, const BASS_3DVECTOR* orientation,
                              const BASS_3DVECTOR* velocity);
    BOOL ChannelGet3DPosition(BASS_3DVECTOR* position, BASS_3DVECTOR* orientation, BASS_3DVECTOR* velocity);
    QWORD ChannelGetLength(DWORD mode);
    BOOL ChannelSetPosition(QWORD position, DWORD mode);
    QWORD ChannelGetPosition(DWORD mode);
    DWORD ChannelGetLevel();
    DWORD ChannelGetData(void* buffer, DWORD length);
    HSYNC ChannelSetSync(DWORD type, QWORD parameter, SYNCPROC* callback, void* user);
    BOOL ChannelRemoveSync(HSYNC sync);
    HDSP GetDSPHandle();
    HDSP ChannelSetDSP(DSPPROC* callback, void* user, int priority);
    HDSP SetDSP();
    BOOL ChannelRemoveDSP(HDSP dsp);
    BOOL RemoveDSP();
    void StartDSP();
    void StopDSP();
    BOOL ChannelSetLink(DWORD other);
    BOOL ChannelRemoveLink(DWORD other);
    HFX GetFXHandle();
    HFX ChannelSetFX(DWORD type, int priority);
    BOOL ChannelRemoveFX(HFX fx);
    BOOL RemoveFX();
    void StopFX();
    void SetMetaSyncs();
    void SetStallSync();
    void SetEndSync();

    // ---- what the windows show about the channel -------------------------------------
    QString GetStationName(int maxLength);
    QString GetStreamName();
    QString GetChannelDescription();
    QString GetChannelShortDescription();
    QString GetBitrateLabel();
    QString GetBitrateText();
    QString GetStreamTypeName();
    int GetBitrate();
    int BytesToBitrate(quint64 bytes);
    int GetBytesPerMillisecond();
    int FileBytesToSeconds(quint64 bytes);
    int FileBytesToBitrate(quint64 bytes);

    // ---- tags ---------------------------------------------------------------------------
    void ReadTags();
    void EnableMetaData();
    void ReadMetaTags();
    void ParseMetaTags(const char* tags);
    void ReadHeaderTags();
    bool ParseOggTitle(const char* tags);
    bool ReadOggTags();
    bool ParseIcyHeaders(const char* tags);
    bool ReadIcyHeaders();
    bool ParseWMAAttributes(const char* tags);
    bool ReadWMATags();
    bool ParseTextMeta(const char* tags);
    bool ParseStreamTitle(const char* tags);
    bool ParseOggComments(const char* tags);
    const char* GetCodePageName();

    // ---- what the library's callbacks hand over -------------------------------------------
    void OnDownloadData(const void* buffer, DWORD length);
    void OnMetaData(HSYNC sync, DWORD channel, DWORD data);
    // The record placed by SetTitleFields as the title, the channel's own
    // tags left unread.
    void OnPlacedMetaData();
    void HandleTitle(DWORD title);
    void OnStall(HSYNC sync, DWORD channel, DWORD data);
    void OnEnd(HSYNC sync, DWORD channel, DWORD data);
    bool OnEncodeData(HENCODE encoder, const void* buffer, DWORD length);
    bool OnRecordData(HRECORD record, const void* buffer, DWORD length);

    // ---- recording -------------------------------------------------------------------------
    bool IsRecording();
    // What a reconnect of the station takes up again: the recording that
    // runs, or the one the stream's end stopped (kept until the next
    // recording starts or the engine is reset). Mode 1 one file per song,
    // 2 one file, 0 nothing to take up; the format it records in; its folder.
    struct RecordingToResume {
        int mode = 0;
        int type = 0;
        QString folder;
    };
    RecordingToResume GetRecordingToResume();
    bool IsRecordingFileOnly();
    bool RestartRecording();
    bool StartRecordingSplit(const QString& folder, int recordingType);
    bool StartRecordingContinuous(const QString& folder, int recordingType);
    bool StartRecordingFile(QString& path, int mode, int recordingType);
    bool StartRecordingFileSplit(QString& path, int recordingType);
    bool StartRecordingFileContinuous(QString& path, int recordingType);
    bool StartStreamCopy(const QString& path, int mode);
    bool RecordStart(DWORD frequency, DWORD channels, DWORD flags, int device, int unused);
    bool CanRecordByCopy(int streamType, int recordingType);
    // A new file for the new song, without the stop event and hooks;
    // `finished` runs between the old file's end and the new one's start.
    // Nothing happens unless a recording runs and no stop is under way.
    void SplitRecording(const std::function<void()>& finished = {});
    // The same end of the song's file, with no file after it.
    void FinishSongFile(const std::function<void()>& finished = {});
    // Returns once the splits of an encoder's files that the sound has
    // reached are made (they run on a thread of their own); a derived class
    // whose OnTrackChanged they call waits for them before it goes.
    void WaitForSplits();
    void CheckEncoder();
    quint64 GetRecordedBytes();
    QString GetOutputFilePath();
    QString GetOutputFileName();
    QString GetRecordingFileExtension(bool withDot);
    QString GetEncoderProgram(int recordingType);
    bool CheckEncoderProgram(const QString& path);
    DWORD GetEncoderFlags(int recordingType);
    ENCODEPROC* GetEncodeProc(int recordingType);
    DWORD GetEncoderHandle();
    bool StartFlacEncoder(const QString& path);
    bool StartWMAEncoder(const QString& path);
    bool StartLameEncoder(const QString& path);
    bool StartAacPlusEncoder(const QString& path);
    bool StartFaacEncoder(const QString& path);
    bool StartOggEncoder(const QString& path);

    // Library start-up, configuration and errors (process-wide).
    struct ConfigSetting
    {
        DWORD option;
        DWORD value;
        const char* text; // set for the text options, which carry a pointer
    };
    // The network options of the start-up, in the order they are set.
    static QList<ConfigSetting> StartupConfig(unsigned timeoutSeconds, bool playlists, unsigned bufferMs,
                                              const char* agent, const char* proxy);
    static BOOL InitLibrary(int device, QString* errorText, unsigned timeoutSeconds, bool playlists,
                            unsigned bufferMs, const char* agent, const char* proxy);
    static BOOL Init(int device, DWORD frequency, DWORD flags, void* window, const void* classId);
    static BOOL Free();
    static BOOL SetConfig(DWORD option, DWORD value);
    static BOOL SetConfigPtr(DWORD option, const void* value);
    static DWORD GetConfig(DWORD option);
    static const void* GetConfigPtr(DWORD option);
    static int ErrorGetCode();
    // Code 0 stands for the library's current code.
    static QString GetLibraryErrorText(int code);
    static HPLUGIN PluginLoad(const QString& file, DWORD flags);
    // Whole seconds of a local audio file, 0 when it does not open.
    static int GetFileSeconds(const QString& path);
    // An empty folder stands for the shipped-files folder beside the program.
    static QString GetEncoderFolder();
    static void SetEncoderFolder(const QString& folder);
    // The extension of a recording of that stream type, without a dot.
    static QString ExtensionForStreamType(int type);
    // A recording name format with its placeholders "%StationName%",
    // "%Date%" (in dateFormat) and "%Time%" filled, in any case of letters.
    static QString FillRecordingFormat(const QString& format, const QString& station, const QString& dateFormat,
                                       const QDateTime& now);

    // Wrappers that complete the library surface.
    static BOOL PluginFree(HPLUGIN plugin);
    static const BASS_PLUGININFO* PluginGetInfo(HPLUGIN plugin);
    static BOOL Set3DFactors(float distance, float rolloff, float doppler);
    static BOOL Get3DFactors(float* distance, float* rolloff, float* doppler);
    static BOOL Set3DPosition(const BASS_3DVECTOR* position, const BASS_3DVECTOR* velocity,
                              const BASS_3DVECTOR* front, const BASS_3DVECTOR* top);
    static BOOL Get3DPosition(BASS_3DVECTOR* position, BASS_3DVECTOR* velocity, BASS_3DVECTOR* front,
                              BASS_3DVECTOR* top);
    static void Apply3D();
    static BOOL SetEAXParameters(int environment, float volume, float decay, float damping);
    static BOOL GetEAXParameters(DWORD* environment, float* volume, float* decay, float* damping);
    static HMUSIC MusicLoad(BOOL memory, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD frequency);
    static BOOL MusicFree(HMUSIC music);
    static HSAMPLE SampleLoad(BOOL memory, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags);
    static HSAMPLE SampleCreate(DWORD length, DWORD frequency, DWORD channels, DWORD max, DWORD flags);
    static BOOL SampleFree(HSAMPLE sample);
    static BOOL SampleGetInfo(HSAMPLE sample, BASS_SAMPLE* info);
    static BOOL SampleSetInfo(HSAMPLE sample, const BASS_SAMPLE* info);
    static HCHANNEL SampleGetChannel(HSAMPLE sample, BOOL onlyNew);
    static DWORD SampleGetChannels(HSAMPLE sample, HCHANNEL* channels);
    static BOOL SampleStop(HSAMPLE sample);

    // Global stream volume in percent and the process-wide mute.
    static int GetGlobalStreamVolume();
    static void SetVolume(unsigned percent);
    static void SetMute(bool mute);
    static bool IsMuted();
    // 2 when muted, else 1.
    static int GetMuteState();
    static void ToggleMute();
    static void SetWaveVolume(float volume);
    static float GetVolume();
    static QString GetVersionText();
    // UTF-8 without control characters other than tab, line feed and
    // carriage return; false for null.
    static bool IsValidUtf8(const char* bytes);

    // Devices and sound-card inputs.
    static void GetOutputDevices(QList<DeviceInfo>& devices);
    static void GetInputDevices(QList<DeviceInfo>& devices);
    static int FindInputDevice(const QString& name);
    static QString GetInputDeviceName(int device);
    static void GetRecordInputs(QList<RecordInput>& inputs);

    // Settings of the stream.
    void SetConnectAttempts(int attempts) { m_connectAttempts = attempts; }
    int GetConnectAttempts() const { return m_connectAttempts; }
    void SetPlayFade(int milliseconds) { m_playFade = milliseconds; }
    int GetPlayFade() const { return m_playFade; }
    void SetStopFade(int milliseconds) { m_stopFade = milliseconds; }
    int GetStopFade() const { return m_stopFade; }
    void SetUnmuteFade(int milliseconds) { m_unmuteFade = milliseconds; }
    int GetUnmuteFade() const { return m_unmuteFade; }
    void SetMuteFade(int milliseconds) { m_muteFade = milliseconds; }
    int GetMuteFade() const { return m_muteFade; }
    void SetFloatSamples(bool on) { m_floatSamples = on; }
    bool GetFloatSamples() const { return m_floatSamples; }
    void SetRecordingMode(int mode) { m_recordingMode = mode; }
    int GetRecordingMode() const { return m_recordingMode; }
    // The MP3 quality: 0 or less VBR level 4, 1 to 9 that VBR level, else a CBR bitrate in kbps.
    void SetMp3Bitrate(int setting) { m_mp3Bitrate = setting; }
    int GetMp3Bitrate() const { return m_mp3Bitrate; }
    // The user's options of an encoder; empty for the built-in ones.
    void SetEncoderParameters(int recordingType, const QString& text) { m_encoderParameters[recordingType] = text; }

    // The now-playing text for the instant messenger.
    void PublishNowPlaying(bool clear);
    void SetMessengerNowPlaying(bool on);
    void SetMessengerFormat(const QString& format);
    void SetMessengerTemplate(const QString& text);
    void ClearMessenger();

    // State and counters.
    bool IsLocalFile() const { return m_localFile; }
    int GetLastErrorCode() const { return m_lastErrorCode; }
    int GetCodecKind() const { return m_codecKind; }
    int GetBufferingPercent();
    quint64 GetPlaySeconds() const { return m_playSeconds; }
    void CountPlaySecond();
    void CountRecordingSecond();
    void CountBufferedSecond();
    void ReleaseChannel();
    // Blocks in whole 100 ms steps; on the GUI thread it returns at once.
    void Delay(int milliseconds, bool processEvents);

    // The records the engine keeps.
    const ChannelInfo& GetChannelInfo();
    const StreamHeaderValues& GetStreamHeaderInfo() const { return m_headerValues; }
    const CMetaData& GetTitleFields() const { return m_titleFields; }
    // A record from elsewhere (a now-playing service) for OnPlacedMetaData
    // to handle.
    void SetTitleFields(const CMetaData& fields);
    Station& GetStation() { return m_station; }
    const Station& GetStationConst() const { return m_station; }
    // The song in place, for the engine's own sequences; the title callback
    // may be changing it meanwhile.
    Song& GetSong() { return m_song; }
    // A copy taken under the title lock: what the GUI thread reads.
    Song GetSongCopy();
    // Makes a song current that did not come from the stream's titles.
    void SetSong(const Song& song);
    // The album and the lyrics a look-up found for the now-playing song;
    // from any thread, as the title callback may be changing the song.
    void SetSongAlbum(const QString& album);
    void SetSongLyrics(const QString& lyrics);
    CRecord& GetRecord() { return m_record; }
    int GetStreamType();
    int GetFileLengthSeconds();

    // Stream creation; each needs a free engine and returns the open handle.
    HSTREAM StreamCreate(DWORD frequency, DWORD channels, DWORD flags);
    HSTREAM StreamCreateFile(BOOL memory, const QString& file, DWORD offset, DWORD length, DWORD flags);
    HSTREAM StreamCreateURL(const QString& address, DWORD offset, DWORD flags);
    HSTREAM StreamCreateURL(const QString& address, DWORD offset, DWORD flags, DOWNLOADPROC* callback, void* user);
    HSTREAM StreamCreateFileUser(DWORD system, DWORD flags, const BASS_FILEPROCS* callbacks, void* user);
    HSTREAM WMA_StreamCreateFileAuth(BOOL memory, const QString& file, DWORD offset, DWORD length, DWORD flags,
                                     const QString& user, const QString& password);
    HSTREAM WMA_StreamCreateFile(BOOL memory, const QString& file, DWORD offset, DWORD length, DWORD flags);
    HSTREAM AAC_StreamCreateFile(BOOL memory, const QString& file, DWORD offset, DWORD length, DWORD flags);
    HSTREAM AAC_StreamCreateURL(const QString& address, DWORD offset, DWORD flags);
    HSTREAM MP4_StreamCreateFile(BOOL memory, const QString& file, DWORD offset, DWORD length, DWORD flags);
    HSTREAM MP4_StreamCreateURL(const QString& address, DWORD offset, DWORD flags);
    HSTREAM FLAC_StreamCreateFile(BOOL memory, const QString& file, QWORD offset, QWORD length, DWORD flags);
    HSTREAM FLAC_StreamCreateURL(const QString& address, DWORD offset, DWORD flags, DOWNLOADPROC* callback,
                                 void* user);
    HSTREAM CD_StreamCreate(DWORD drive, DWORD track, DWORD flags);
    HSTREAM CD_StreamCreateFile(const QString& file, DWORD flags);
    DWORD CD_StreamGetTrack();
    BOOL CD_StreamSetTrack(DWORD track);
    BOOL StreamFree();
    QWORD StreamGetFilePosition(DWORD mode);

    // Effects and the compressor presets.
    BOOL FXSetParameters(HFX fx, const void* parameters);
    BOOL FXGetParameters(HFX fx, void* parameters);
    BOOL FXReset(HFX fx);
    BOOL SetFXParameters(const void* parameters);
    BOOL GetFXParameters(void* parameters);
    void ApplyCompressor(const CBassCompressor& compressor);
    void SetCompressorLow();
    void SetCompressorMedium();
    void SetCompressorHigh();

    // Sound-card input.
    BOOL RecordInit(int device);
    BOOL RecordSetDevice(DWORD device);
    DWORD RecordGetDevice();
    static BOOL RecordFree();
    BOOL RecordGetInfo(BASS_RECORDINFO* info);
    QString RecordGetInputName(int input);
    BOOL RecordSetInput(int input, DWORD flags, float volume);
    DWORD RecordGetInput(int input, float* volume);
    bool RecordStartChannel(DWORD frequency, DWORD channels, DWORD flags, RECORDPROC* callback, void* user);

signals:
    // A line of the engine's log; emitted on the thread that wrote it.
    void sig_logLine(const QString& text);

protected:
    // The library's callbacks; the user value is the engine.
    static void DownloadCallback(const void* buffer, DWORD length, void* user);
    static void MetaSyncCallback(HSYNC sync, DWORD channel, DWORD data, void* user);
    static void StallSyncCallback(HSYNC sync, DWORD channel, DWORD data, void* user);
    static void EndSyncCallback(HSYNC sync, DWORD channel, DWORD data, void* user);
    static void DSPCallback(HDSP dsp, DWORD channel, void* buffer, DWORD length, void* user);
    static DWORD StreamCallback(HSTREAM stream, void* buffer, DWORD length, void* user);
    static BOOL RecordCallback(HRECORD record, const void* buffer, DWORD length, void* user);
    static void EncodeCallback(HENCODE encoder, DWORD channel, const void* buffer, DWORD length, void* user);
    // The library's mix-time title sync: the sound of a title is reached.
    static void TitleReachedCallback(HSYNC sync, DWORD channel, DWORD title, void* user);

    // Reports a failed precondition; true when it holds.
    static bool Check(bool condition, const char* text, const char* where);
    bool HasChannel(const char* where) const { return Check(m_hStream != 0, "m_hStream", where); }
    bool IsFree(const char* where) const { return Check(m_hStream == 0, "m_hStream==0", where); }

    // The creation routines of the library, by source kind.
    using FileCreator = HSTREAM(BOOL memory, const void* file, QWORD offset, QWORD length, DWORD flags);
    using URLCreator = HSTREAM(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* callback, void* user);
    // A creation from a file or an address: the check that no channel is
    // open, the log line (none for an empty pattern), the connecting event,
    // the library call, and the handle and codec kind kept.
    HSTREAM CreateFromFile(const char* where, FileCreator* create, const QString& pattern, int codecKind,
                           BOOL memory, const QString& file, QWORD offset, QWORD length, DWORD flags);
    HSTREAM CreateFromURL(const char* where, URLCreator* create, const QString& pattern, int codecKind,
                          const QString& address, DWORD offset, DWORD flags, DOWNLOADPROC* callback, void* user);
    HSTREAM Created(HSTREAM handle, int codecKind);
    void ReportCreating(const QString& pattern, const QString& name, int codecKind);
    DWORD DefaultCreationFlags(DWORD flags) const;
    // The rounds of ConnectURL from the next on. On the GUI thread a round
    // that fails leaves its pause and what follows to the pending timer;
    // true then says that a later round is under way.
    bool RunConnectRounds();
    bool EndConnectRounds();
    bool AttemptConnectRound(const QString& address, const QString& snapshot, QString& working, DWORD flags);
    bool AttemptCodecChain(const QString& address, DWORD flags);
    bool EndCanceledConnect();
    void EstimateBitrate();
    // A split and a stop of the recording in turn, the stop winning: a
    // split begins only while a recording runs and no stop is under way,
    // and opens no new file once a stop has come. A stop during a split
    // waits for it on the engine's own thread; on any other (which the
    // split itself may be waiting for) it is left to the split to make.
    void EndSongFile(const std::function<void()>& finished, bool next);
    void EndSongFileNow(const std::function<void()>& finished, bool next);
    // A byte copy splits, and the received data kept for a later recording
    // starts again, at the first whole frame from the title's byte on
    // (m_copyCut, under m_downloadLock); a step that comes before that
    // frame is made by the download thread once it is found.
    void AtCopyCut(const std::function<void()>& step);
    bool TakeCopyBlock(const void* buffer, DWORD length);
    void SplitCopyAtCut(const std::function<void()>& split);
    // A title handled without a split: the held bytes go on in the file.
    void ReleaseCopyHold();
    bool CopyTitleHasChanged();
    void DropOpeningData();
    void EndCopyCut();
    bool WriteHeldCopy();
    bool OpenCopyAtFrame(const QString& path);
    QByteArray CurrentMetaTag();
    bool CopyHasFrames();
    bool BeginSplit();
    // A copy's split may come after the title was handled (see AtCopyCut).
    bool IsSplitting();
    bool StopCameDuringSplit();
    void DropStartedFile();
    void EndSplit();
    // False when the split under way makes the stop.
    bool BeginStop();
    void EndStop();
    // For OnRecordingStopped: whether the stop ended a file (rather than
    // finding none open), and the song whose sound that file ends with.
    bool StopEndedAFile() const { return m_stopEndedFile; }
    const Song& StoppedFileSong() const { return m_stoppedFileSong; }
    bool WriteRecordingBlock(const void* buffer, DWORD length);
    void ResetWriteFailures();

    // The step that follows a fade, the buffer wait or the pause between
    // connect rounds on the GUI thread.
    enum class Pending { None, ConnectRound, BufferWait, FadeIn, FileSwitch, Stop };
    void SetUpPendingTimer();
    // The step runs after whole 100 ms steps, as long as Delay would block.
    void RunAfter(int milliseconds, Pending kind, std::function<void()> step);
    void DropPending();
    // A new connect or a stop ends a connect that waits for its next round.
    void DropConnectRound();
    void OnPendingTimer();
    // Play, with `then` run once the channel started (or failed to).
    bool PlayThen(int fadeMs, std::function<void()> then);
    bool StartChannel();
    // A connect whose start a cancel or a stop overtook ends without a channel.
    bool StartOvertaken() const;
    bool AbandonStart();
    void FinishPlay();
    bool StopNow();
    // The channel volume, or the one a running fade-in reaches.
    float ReadVolume();
    void SlideVolume(float volume, int milliseconds);
    bool HasBufferToWaitFor();
    // After one step of the buffer wait: canceled or filled.
    bool BufferWaitEnds();
    void ContinueBufferWait();

    // Titles whose sound is still to come: the download runs ahead of the
    // sound by all that is buffered. A recording by an encoder takes the
    // sound, so it splits when a title's sound is reached, on the output
    // thread before that sound goes through the channel's steps. Its songs
    // are made by the metadata callback and only shared on the output
    // thread, which so neither makes objects nor allocates for them.
    struct TitleAhead
    {
        DWORD title = 0; // the library's number of the title
        std::shared_ptr<const Song> before; // the song heard until its sound
        std::shared_ptr<const Song> after; // the song it brings
    };
    // The title fields as the song, told on; with m_metaDataLock held.
    void ProcessTitle(DWORD title);
    // False when the title's sound is already reached or will not be told.
    // Called with m_metaDataLock held, right after the title was processed.
    bool QueueTitleAhead(DWORD title);
    void OnTitleReached(DWORD title);
    void SplitAtSound(const std::shared_ptr<const Song>& before);
    void SplitWmaAtSound(const std::shared_ptr<const Song>& before);
    void EndSongAtSound(const std::shared_ptr<const Song>& before);
    // A new channel numbers its titles anew.
    void ClearTitlesAhead();
    // The song whose sound plays: the song before the earliest title ahead,
    // else that of the title reached last, else the now-playing song.
    Song GetHeardSong();
    // Whether a recording of the type is made by an encoder from the sound
    // rather than copied from the received data.
    bool RecordsByEncoder(int recordingType);
    // GetRecordingFileName with `song` in place of the now-playing song.
    void GetRecordingFileNameFor(const Song& song, QString& path, int mode);
    // The song GetRecordingFileName names the file after.
    const Song& GetRecordingSong() const;
    // A file name without folder and extension: in mode 1 the song when its
    // name is longer than 5 characters, else the format filled; cut to
    // maxLength characters and made fit for a file name.
    QString RecordingFileName(int mode, const QString& format, const QString& dateFormat, int maxLength,
                              const QDateTime& now);

    // The first free of path + extension, path + " (1)" + extension, ...;
    // a path another engine is opening is not free.
    QString UniqueRecordingPath(const QString& path, const QSet<QString>& opening = {});
    // The steps every encoder program shares: its options are built from
    // the user's parameter text and the channel's format.
    using OptionsBuilder = std::function<QString(const QString& parameters, const ChannelInfo& info)>;
    bool StartProgramEncoder(int recordingType, const QString& path, const OptionsBuilder& buildOptions);
    // The encoder start of a recording type; false for a type without an encoder.
    bool StartEncoderOfType(int recordingType, const QString& path);

    CMetaData m_titleFields;
    ChannelInfo m_channelInfo;
    StreamHeaderValues m_headerValues;
    CRecord m_record;
    Song m_song;
    Song m_previousSong;
    QMutex m_downloadLock;
    CopyCut m_copyCut;
    // Recursive: a title placed on the GUI thread tells the window at once,
    // which reads the song while the title is still being processed.
    QRecursiveMutex m_metaDataLock;
    QMutex m_writeFailureLock;
    QMutex m_titlesAheadLock;
    // The split and stop state, never held across anything that waits.
    QMutex m_splitLock;
    QWaitCondition m_splitEnded;
    QThread* m_splitThread = nullptr;
    bool m_splitting = false;
    bool m_stopping = false;
    bool m_stopDuringSplit = false;
    bool m_splitMakesStop = false;
    bool m_stopEndedFile = false;
    Song m_stoppedFileSong;
    QQueue<TitleAhead> m_titlesAhead;
    SplitQueue m_splitQueue;
    DWORD m_titleReached = 0;
    // Kept so that the output thread never reads m_song, which the
    // metadata callback may be changing.
    std::shared_ptr<const Song> m_reachedSong;
    std::atomic<bool> m_titleSyncSet {false};
    std::atomic<bool> m_cancelRequested {false};
    // While the library opens an address: its data is kept before the channel is there.
    std::atomic<bool> m_openingUrl {false};
    bool m_channelMuted = false;
    bool m_flagged = false;
    bool m_localFile = false;
    bool m_publishNowPlaying = false;
    int m_recordRequest = 0;
    bool m_floatSamples = true;
    int m_playFade = 0;
    int m_stopFade = 1000;
    int m_unmuteFade = 0;
    int m_muteFade = 0;
    int m_mp3Bitrate = 0;
    int m_connectAttempts = 0;
    int m_recordingMode = 1;
    HRECORD m_hRecord = 0;
    std::atomic<HSTREAM> m_hStream {0};
    HDSP m_hDSP = 0;
    HFX m_hFX = 0;
    unsigned m_writeFailures = 0;
    float m_savedVolume = 0.0f;
    int m_codecKind = CodecNone;
    int m_lastErrorCode = 0;
    QString m_messengerFormat;
    QString m_messengerTemplate;
    QString m_url;
    QString m_errorText;
    QString m_outputFilePath;
    QString m_outputFileName;
    QString m_recordingFolder;
    QString m_encoderCommandLine;
    QMap<int, QString> m_encoderParameters;
    Station m_station;
    int m_recordingType = 0;
    // Set on the channel's thread at its end, read after the end's event.
    std::atomic<bool> m_recordingEndedWithStream {false};
    std::atomic<quint64> m_downloadedBytes {0};
    quint64 m_playSeconds = 0;
    quint64 m_bitrateSeconds = 0;
    quint64 m_bitrateMark = 0;

    // What ConnectURL works on from one round to the next: the address as
    // given, its rewritten snapshot, the working copy that later rounds
    // reuse, the creation flags, and the rounds.
    struct ConnectRounds
    {
        QString address;
        QString snapshot;
        QString working;
        DWORD flags = 0;
        bool network = false;
        int next = 1;
        int count = 1;
    };
    // Set by the thread that runs the connect.
    ConnectRounds m_rounds;

    // The start that Play left for its timer: its fade, the volume to fade
    // to, whether the library started the channel, and what follows.
    struct Starting
    {
        int fadeMs = 0;
        float volume = 0.0f;
        bool ok = false;
        std::function<void()> then;
        bool ofConnect = false;
    };
    // GUI thread only, but for m_pending, which any thread's stop clears.
    QTimer m_pendingTimer;
    std::atomic<int> m_pending {int(Pending::None)};
    std::function<void()> m_pendingStep;
    Starting m_starting;
    int m_bufferRounds = 0;
    bool m_bufferWaitAsked = false;
    // Set by the connect thread around the connected sequence, so that the
    // start it asks for gives way to a cancel; the result of that start.
    bool m_startOfConnect = false;
    bool m_startAbandoned = false;
    float m_fadeInVolume = 0.0f;

private:
    // Process-wide, as the audio library is: the folder of the
    // installation's encoder programs (empty: the shipped-files folder),
    // whether the library's sound-card input is open, and the mute of the
    // library's global stream volume.
    static QString s_encoderFolder;
    static bool s_inputOpen;
    static bool s_muted;
    static int s_savedVolume;
};

} // namespace BASS
