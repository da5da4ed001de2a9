#pragma once

#include "bassqt/bassqt.h"
#include "bassqt/equalizerpreset.h"
#include "qtextlib/qhttpext.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <atomic>

namespace BASS {

// The stream the playback layer plays: the stream player with the sound
// effects the user controls (ten-band equalizer with presets, preamp,
// dynamic boost, compressor), and the downloads a station may need before
// it connects (its address file and its playlist) with the stop-event
// requests.
// Threads: everything runs on the GUI thread except OnDSP, which runs on
// the playback thread and reads the preamp factor and switch; they are
// atomic, written by the GUI thread.
class Stream : public BassQt
{
    Q_OBJECT
public:
    static const int EQ_MAX_BANDS = EqualizerPreset::kBands;

    Stream();
    ~Stream() override;

    void Reset() override;
    void OnDSP(HDSP dsp, DWORD channel, float* buffer, DWORD length) override;
    void OnStopping() override;

    virtual int sendStopEvent(const QString& url);
    virtual void DownloadStationURL(const QString& url);
    virtual void DownloadPlaylistFile(const QString& url);
    virtual void CancelConnect();
    virtual bool IsDownloading();
    virtual bool IsDownloadPending();
    virtual int GetURLs(const QString& url);
    virtual int SendRequest(QT_EXT::QHttpExt& client, const QString& url);

    // Equalizer.
    static void GetBandLabels(QStringList& labels);
    static void GetPresets(QList<const EqualizerPreset*>& presets);
    void SetEqualizer();
    void RemoveEqualizer();
    void ApplyEqualizerBand(int band, float gain);
    // Comma-separated band values in dB, the first to band 0.
    void ApplyEqualizer(const QString& values);
    void ApplyPreset(const EqualizerPreset* preset);
    void ApplyPresetByName(const QString& name);

    // Preamp.
    void ApplyPreamp(float db);
    void ApplyPreampText(const QString& db);
    void SetPreampEnabled(bool on);
    void DisablePreamp();
    bool IsPreampOn() const;
    float GetPreampGain() const { return m_preampGain; }

    // Dynamic amplification and compressor.
    void SetDynamicAmp(const BASS_BFX_DAMP& parameters);
    void RemoveDynamicAmp();
    void SetDynamicBoost(bool on);
    void SetCompressor(int gain);
    void RemoveCompressor();

    // Measurements: levels in percent, the average bitrate of a local file.
    void GetLevels(int& left, int& right);
    int GetFileBitrate();

    // Station data.
    // The status codes a stream keeps; records and lists store them as numbers.
    enum StatusCode {
        STATUS_STOPPED = 0,
        STATUS_PLAYING = 1,
        STATUS_BUFFERING = 2,
        STATUS_CONNECTING = 3,
        STATUS_CONNECTED = 4,
        STATUS_CHECKING = 5,
        STATUS_DOWNLOADING = 6, // a play list
        STATUS_STOPPING = 7,
        STATUS_FAILED = 8,      // the connect failed or the stream ended
    };
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    QString GetStationID();
    static QString StationIdFromURL(const QString& url);
    int GetStationRequestId() const { return m_stationRequestId; }
    int GetPlaylistRequestId() const { return m_playlistRequestId; }

signals:
    void sig_StreamReady(Stream* stream, int requestId, QString reply);
    void sig_StreamError(Stream* stream, int requestId, QString error);

public slots:
    void slot_Ready(const QT_EXT::QHttpExt::httpInfo* info);
    void slot_StreamReady();
    void slot_StreamError();
    void slot_downloadPlaylistFile();
    void slot_downloadStationURL();

protected:
    HFX m_dampFx = 0;
    HFX m_eqFx[EQ_MAX_BANDS] = {};

private:
    // A finished download waiting for its signal.
    struct Result
    {
        int requestId;
        QString text;
    };

    static bool Take(QQueue<Result>& results, Result& result);

    QString m_reply;
    QT_EXT::QHttpExt m_urlHttp;
    QT_EXT::QHttpExt m_eventHttp;
    QString m_lastError;
    int m_status = 0;
    int m_lastRequestId = 0;
    int m_stationRequestId = 0;
    int m_playlistRequestId = 0;
    QString m_downloadUrl;
    std::atomic<float> m_preampGain {0.0f};
    std::atomic<bool> m_preampOn {false};
    QQueue<Result> m_readyResults;
    QQueue<Result> m_errorResults;
};

} // namespace BASS
