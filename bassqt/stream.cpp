/*
 * Keeps the equalizer and dynamic amplification as BASS effect handles on the current channel,
 * while the preamp is a plain factor that OnDSP multiplies into the samples. Applying a band or a
 * preset first creates missing equalizer handles, and OnStopping removes them before the base
 * class does its part. A download takes two delayed steps: a timer slot sends the request and
 * stores its id, then slot_Ready queues the reply and a second timer slot emits the signal. The
 * stored ids choose how a reply is decoded and tell IsDownloading whether work is open.
 */
#include "bassqt/stream.h"

#include "bassqt/ccompressor.h"
#include "bassqt/logcategories.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/urlhelpers.h"

#include <QTimer>

namespace BASS {

namespace {

struct Band
{
    float centre; // Hz
    const char* label;
};

// The position is the band number shared by m_eqFx, the preset gains and the comma-separated
// values, so reordering rows changes what stored settings mean.
const Band kBands[Stream::EQ_MAX_BANDS] = {
    {80, "  80 Hz  "},   {170, " 170 Hz "},  {310, " 310 Hz "},  {600, " 600 Hz "},  {1000, "  1 kHz "},
    {3000, "  3 kHz  "}, {6000, "  6 kHz "}, {12000, " 12 kHz "}, {14000, " 14 kHz "}, {16000, " 16 kHz "},
};

// The ten numbers in braces are gains in dB in the order of kBands. GetPresets hands out pointers
// into this table, so it must live as long as the program.
const EqualizerPreset kPresets[] = {
    {"Custom", 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Classical", 12, {0, 6, 6, 3, 0, 0, 0, 0, 2, 2}},
    {"Fullbass", 5, {-3, 4, 3, -1, -1, 3, 0, -4, -5, -2}},
    {"Pop", 6, {-2, -1, 0, 1, 3, 3, 1, 0, -1, -2}},
    {"Rock", 5, {-1, 1, 2, 3, -1, -1, 0, 0, 4, 4}},
    {"Soft", 5, {0, 1, 2, 0, 0, 0, 0, 0, 2, 2}},
    {"Techno", 5, {-6, 1, 4, -1, -1, -2, 0, 0, 5, 5}},
};

// Slightly less than one octave, which is 12 semitones.
const float kBandwidthSemitones = 11.4f;
// In order: target level, quiet level, rate, gain, delay in seconds and the affected channels.
const BASS_BFX_DAMP kDynamicBoost {0.9f, 0.2f, 0.02f, 10.0f, 2.0f, BASS_BFX_CHANALL};
const int kDelayMs = 100;
const float kPreampUnityDb = 15.0f;
const float kFullLevel = 32768.0f;

} // namespace

Stream::Stream()
{
    // Both clients report to one slot, which tells them apart by sender().
    connect(&m_urlHttp, &QT_EXT::QHttpExt::sig_Finished, this, &Stream::slot_Ready);
    connect(&m_eventHttp, &QT_EXT::QHttpExt::sig_Finished, this, &Stream::slot_Ready);
}

Stream::~Stream() = default;

void Stream::Reset()
{
    CancelConnect();
    m_status = 0;
    BassQt::Reset();
}

void Stream::OnStopping()
{
    // Removing effects needs the channel handle, so this comes before the base class's stopping
    // work.
    RemoveEqualizer();
    DisablePreamp();
    RemoveDynamicAmp();
    BassQt::OnStopping();
}

void Stream::OnDSP(HDSP dsp, DWORD channel, float* buffer, DWORD length)
{
    BassQt::OnDSP(dsp, channel, buffer, length);
    if (!IsPreampOn())
        return;
    // Read once, so that one buffer gets one factor even if the GUI thread changes it meanwhile.
    // The length is in bytes: 4096 bytes are 1024 float samples.
    const float gain = m_preampGain;
    for (DWORD i = 0; i < length / sizeof(float); ++i)
        buffer[i] *= gain;
}

// Equalizer

void Stream::GetBandLabels(QStringList& labels)
{
    labels.clear();
    for (const Band& band : kBands)
        labels << QLatin1String(band.label);
}

void Stream::GetPresets(QList<const EqualizerPreset*>& presets)
{
    presets.clear();
    for (const EqualizerPreset& preset : kPresets)
        presets << &preset;
}

void Stream::SetEqualizer()
{
    const DWORD channel = GetHChannel();
    if (!channel)
        return;
    // Filling only empty slots keeps repeated calls from stacking effects. A slot BASS could not
    // fill stays 0 and is tried again by the next call.
    for (HFX& fx : m_eqFx) {
        if (!fx)
            fx = BASS_ChannelSetFX(channel, BASS_FX_DX8_PARAMEQ, 0);
    }
}

void Stream::RemoveEqualizer()
{
    const DWORD channel = GetHChannel();
    if (!channel)
        return;
    for (HFX& fx : m_eqFx) {
        if (fx)
            BASS_ChannelRemoveFX(channel, fx);
        // A zero slot makes the next SetEqualizer create a new effect instead of using a removed
        // handle.
        fx = 0;
    }
}

// A centre above a third of the sample rate is not allowed; the band moves down to it.
void Stream::ApplyEqualizerBand(int band, float gain)
{
    if (!GetHChannel())
        return;
    if (!Check(band >= 0 && band < EQ_MAX_BANDS, "nBand >= 0 && nBand < Stream::EQ_MAX_BANDS", "ApplyEqualizerBand"))
        return;
    if (!m_eqFx[band])
        SetEqualizer();
    float rate = 0.0f;
    ChannelGetAttribute(BASS_ATTRIB_FREQ, &rate);
    // At 44100 Hz the limit is 14700, so the 16 kHz band moves there; at 48000 Hz it is 16000 and
    // that band stays.
    const int limit = int(rate / 3);
    BASS_DX8_PARAMEQ parameters;
    parameters.fCenter = kBands[band].centre > limit ? float(limit) : kBands[band].centre;
    parameters.fBandwidth = kBandwidthSemitones;
    parameters.fGain = gain;
    qCDebug(lcEngine) << "Stream::ApplyEqualizerBand fBandwidth " << parameters.fBandwidth;
    qCDebug(lcEngine) << "Stream::ApplyEqualizerBand fCenter " << parameters.fCenter;
    qCDebug(lcEngine) << "Stream::ApplyEqualizerBand fGain " << parameters.fGain;
    BASS_FXSetParameters(m_eqFx[band], &parameters);
}

void Stream::ApplyEqualizer(const QString& values)
{
    const QStringList pieces = values.split(QLatin1Char(','));
    // A short list leaves the remaining bands as they are, and surplus values are ignored. Text
    // that is no number counts as 0: "3,,-2" sets the first three bands to 3, 0 and -2.
    for (int band = 0; band < pieces.size() && band < EQ_MAX_BANDS; ++band)
        ApplyEqualizerBand(band, pieces.at(band).toFloat());
}

void Stream::ApplyPreset(const EqualizerPreset* preset)
{
    if (!Check(GetHChannel() != 0, "GetHChannel()!=0", "ApplyPreset") || !Check(preset, "pPreset", "ApplyPreset"))
        return;
    SetEqualizer();
    for (int band = 0; band < EQ_MAX_BANDS; ++band) {
        // A slot still empty after SetEqualizer is skipped, and the other bands are set all the
        // same.
        if (Check(m_eqFx[band] != 0, "m_eqFx[nBand]", "ApplyPreset"))
            ApplyEqualizerBand(band, preset->bands[band]);
    }
}

void Stream::ApplyPresetByName(const QString& name)
{
    // The match is exact, including case; an unknown name leaves the equalizer unchanged.
    for (const EqualizerPreset& preset : kPresets) {
        if (name == QLatin1String(preset.name)) {
            ApplyPreset(&preset);
            return;
        }
    }
}

// Preamp: 15 dB is the unchanged sound; below 0 dB the factor falls twice as fast.

void Stream::ApplyPreamp(float db)
{
    // For example, 30 dB gives the factor 2 and 7.5 dB gives 0.5.
    m_preampGain = db >= 0 ? db / kPreampUnityDb : (db + kPreampUnityDb) / kPreampUnityDb / 2;
    qCDebug(lcEngine) << "Stream::ApplyPreamp(float db)" << m_preampGain.load();
    // Switched on after the factor is stored, so the playback thread does not start with the old
    // one.
    SetPreampEnabled(true);
}

void Stream::ApplyPreampText(const QString& db)
{
    // Text that is no number reads as 0, so it leaves the preamp alone, as "0" does.
    const float value = db.toFloat();
    if (value != 0)
        ApplyPreamp(value);
}

void Stream::SetPreampEnabled(bool on)
{
    // Switching off does not stop the DSP here; OnDSP just skips the factor.
    if (on && GetHChannel())
        StartDSP();
    m_preampOn = on;
}

void Stream::DisablePreamp()
{
    SetPreampEnabled(false);
}

bool Stream::IsPreampOn() const
{
    // A zero factor counts as off: the samples pass unchanged instead of being silenced. It is
    // also the initial factor, so the switch alone has no effect.
    return m_preampOn && m_preampGain != 0.0f;
}

// Dynamic amplification and compressor

void Stream::SetDynamicAmp(const BASS_BFX_DAMP& parameters)
{
    if (!Check(GetHChannel() != 0, "GetHChannel()!=0", "SetDynamicAmp"))
        return;
    // The old effect goes first, because m_dampFx holds one handle and overwriting it would leave
    // the old effect on the channel.
    RemoveDynamicAmp();
    qCDebug(lcEngine) << "Stream::SetDynamicAmp";
    m_dampFx = BASS_ChannelSetFX(GetHChannel(), BASS_FX_BFX_DAMP, 0);
    BASS_FXSetParameters(m_dampFx, &parameters);
}

void Stream::RemoveDynamicAmp()
{
    if (!m_dampFx || !Check(GetHChannel() != 0, "GetHChannel()!=0", "RemoveDynamicAmp"))
        return;
    qCDebug(lcEngine) << "Stream::RemoveDynamicAmp";
    BASS_ChannelRemoveFX(GetHChannel(), m_dampFx);
    m_dampFx = 0;
}

void Stream::SetDynamicBoost(bool on)
{
    if (on)
        SetDynamicAmp(kDynamicBoost);
    else
        RemoveDynamicAmp();
}

void Stream::SetCompressor(int gain)
{
    if (!GetHChannel())
        return;
    CCompressor compressor;
    // A gain of 0 keeps the gain a new CCompressor starts with.
    if (gain != 0)
        compressor.SetGain(gain);
    ApplyCompressor(compressor);
}

void Stream::RemoveCompressor()
{
    if (GetHChannel())
        RemoveFX();
}

// Measurements

void Stream::GetLevels(int& left, int& right)
{
    // The low word is the left level, the high word the right: 0x40008000 gives 100 on the left
    // and 50 on the right.
    const DWORD level = GetHChannel() ? ChannelGetLevel() : 0;
    left = int(float(level & 0xffff) / kFullLevel * 100);
    right = int(float(level >> 16) / kFullLevel * 100);
}

int Stream::GetFileBitrate()
{
    if (!Check(IsLocalFile(), "IsLocalFile()", "GetFileBitrate") || !GetHChannel())
        return 0;
    return BytesToBitrate(StreamGetFilePosition(BASS_FILEPOS_END));
}

// Station data

QString Stream::GetStationID()
{
    const QString id = m_station.GetStationID();
    return id.isEmpty() ? StationIdFromURL(GetURL()) : id;
}

QString Stream::StationIdFromURL(const QString& url)
{
    if (url.isEmpty())
        return QString();
    QT_EXT::QtTextParse scanner(url);
    // From "station_id=42&b=1" this reads "42".
    scanner.moveAfter(QStringLiteral("station_id="), true, false);
    return scanner.readToChar(QLatin1Char('&'));
}

// Downloads

void Stream::DownloadStationURL(const QString& url)
{
    if (!Check(!url.isEmpty(), "false", "DownloadStationURL"))
        return;
    // The timer's slot takes no argument, so the address waits here.
    m_downloadUrl = url;
    QTimer::singleShot(kDelayMs, this, &Stream::slot_downloadStationURL);
}

void Stream::DownloadPlaylistFile(const QString& url)
{
    if (!Check(!url.isEmpty(), "false", "DownloadPlaylistFile"))
        return;
    m_downloadUrl = url;
    QTimer::singleShot(kDelayMs, this, &Stream::slot_downloadPlaylistFile);
}

void Stream::slot_downloadStationURL()
{
    if (Check(!m_downloadUrl.isEmpty(), "!m_downloadUrl.isEmpty()", "slot_downloadStationURL"))
        m_stationRequestId = GetURLs(m_downloadUrl);
}

void Stream::slot_downloadPlaylistFile()
{
    if (Check(!m_downloadUrl.isEmpty(), "!m_downloadUrl.isEmpty()", "slot_downloadPlaylistFile"))
        m_playlistRequestId = GetURLs(m_downloadUrl);
}

int Stream::GetURLs(const QString& url)
{
    qCDebug(lcEngine) << "Stream::GetURLs " << QT_EXT::addressForLog(url);
    return SendRequest(m_urlHttp, url);
}

int Stream::sendStopEvent(const QString& url)
{
    qCDebug(lcEngine) << "Stream::sendStopEvent " << QT_EXT::addressForLog(url);
    return SendRequest(m_eventHttp, url);
}

int Stream::SendRequest(QT_EXT::QHttpExt& client, const QString& url)
{
    // Blanks and line ends around the address are cut off before the request.
    return client.get(url.trimmed(), false);
}

void Stream::CancelConnect()
{
    m_urlHttp.abortAll();
    m_eventHttp.abortAll();
}

bool Stream::IsDownloading()
{
    // A nonzero id means an open request; slot_StreamReady sets it back to 0.
    return m_stationRequestId != 0 || m_playlistRequestId != 0;
}

bool Stream::IsDownloadPending()
{
    return IsDownloading();
}

// The two clients count their requests each on its own, so only the
// address client's replies are downloads; a stop event's reply is not.
// Each reply waits in its queue, so that two replies within the delay do
// not take each other's place.
void Stream::slot_Ready(const QT_EXT::QHttpExt::httpInfo* info)
{
    if (!info)
        return;
    qCDebug(lcEngine) << "Stream::requestFinished: " << info->id << info->error;
    if (sender() == &m_eventHttp)
        return;
    if (info->error) {
        m_errorResults.enqueue(Result {info->id, info->errorText});
        QTimer::singleShot(kDelayMs, this, &Stream::slot_StreamError);
        return;
    }
    Result result {info->id, m_reply};
    if (!info->data.isEmpty()) {
        if (info->id == m_stationRequestId) {
            result.text = QString::fromUtf8(info->data);
        } else {
            // Any reply other than the station's counts as a playlist, even if its request came
            // straight from GetURLs. Taking over the id lets slot_StreamReady clear it again.
            m_playlistRequestId = info->id;
            result.text = QString::fromLocal8Bit(info->data);
        }
    }
    m_readyResults.enqueue(result);
    QTimer::singleShot(kDelayMs, this, &Stream::slot_StreamReady);
}

bool Stream::Take(QQueue<Result>& results, Result& result)
{
    if (results.isEmpty())
        return false;
    result = results.dequeue();
    return true;
}

void Stream::slot_StreamReady()
{
    Result result;
    if (!Take(m_readyResults, result))
        return;
    m_lastRequestId = result.requestId;
    m_reply = result.text;
    // Emitted before the ids are cleared, so a receiver can still compare requestId with
    // GetStationRequestId or GetPlaylistRequestId to learn the kind of download.
    emit sig_StreamReady(this, m_lastRequestId, m_reply);
    if (m_playlistRequestId == m_lastRequestId)
        m_playlistRequestId = 0;
    // Only a matching id is cleared, so a newer request stays open.
    if (m_stationRequestId == m_lastRequestId)
        m_stationRequestId = 0;
}

// The ids stay: after a failed download IsDownloading holds until a later
// download of the same kind succeeds.
void Stream::slot_StreamError()
{
    Result result;
    if (!Take(m_errorResults, result))
        return;
    m_lastRequestId = result.requestId;
    m_lastError = result.text;
    emit sig_StreamError(this, m_lastRequestId, m_lastError);
}

} // namespace BASS
