// The library's callbacks, which hand their calls to the engine's
// operations, and the event hooks.

#include "bassqt/basscpp.h"

#include "bassqt/logcategories.h"

#include <QMutexLocker>

namespace BASS {

namespace {

CBass* engineOf(void* user)
{
    return static_cast<CBass*>(user);
}

} // namespace

// A block of length 0 is the server's reply header. The data that arrives
// while the library opens the stream (its format probe) is the station's
// too: a recording may begin with it.
void CBass::DownloadCallback(const void* buffer, DWORD length, void* user)
{
    CBass* engine = engineOf(user);
    if (!engine)
        return;
    if (length == 0) {
        if (buffer)
            engine->m_headerValues.SetHeaderText(QString::fromLocal8Bit(static_cast<const char*>(buffer)));
        return;
    }
    if (!engine->GetHChannel() && !engine->m_openingUrl)
        return;
    QMutexLocker lock(&engine->m_downloadLock);
    engine->m_downloadedBytes += length;
    engine->OnDownloadData(buffer, length);
}

void CBass::MetaSyncCallback(HSYNC sync, DWORD channel, DWORD data, void* user)
{
    if (CBass* engine = engineOf(user))
        engine->OnMetaData(sync, channel, data);
}

void CBass::StallSyncCallback(HSYNC sync, DWORD channel, DWORD data, void* user)
{
    if (CBass* engine = engineOf(user))
        engine->OnStall(sync, channel, data);
}

void CBass::EndSyncCallback(HSYNC sync, DWORD channel, DWORD data, void* user)
{
    if (CBass* engine = engineOf(user))
        engine->OnEnd(sync, channel, data);
}

void CBass::TitleReachedCallback(HSYNC, DWORD, DWORD title, void* user)
{
    if (CBass* engine = engineOf(user))
        engine->OnTitleReached(title);
}

void CBass::DSPCallback(HDSP dsp, DWORD channel, void* buffer, DWORD length, void* user)
{
    if (CBass* engine = engineOf(user))
        engine->OnDSP(dsp, channel, static_cast<float*>(buffer), length);
}

DWORD CBass::StreamCallback(HSTREAM stream, void* buffer, DWORD length, void* user)
{
    CBass* engine = engineOf(user);
    return Check(engine != nullptr, "pBass", "StreamCallback") ? engine->OnStreamProc(stream, buffer, length) : 0;
}

BOOL CBass::RecordCallback(HRECORD record, const void* buffer, DWORD length, void* user)
{
    CBass* engine = engineOf(user);
    return Check(engine != nullptr, "pBass", "RecordCallback") && engine->OnRecordData(record, buffer, length);
}

void CBass::EncodeCallback(HENCODE encoder, DWORD, const void* buffer, DWORD length, void* user)
{
    CBass* engine = engineOf(user);
    if (Check(engine != nullptr, "pBass", "EncodeCallback"))
        engine->OnEncodeData(encoder, buffer, length);
}

void CBass::PostBassEvent(uint, uint)
{
}

void CBass::SendBassEvent(uint, uint)
{
}

void CBass::OnStall(HSYNC, DWORD, DWORD data)
{
    SendBassEvent(WM_BASS_STALLED, data);
}

// The recording ends with the stream, so that its encoders finish their
// files with the last of the sound rather than find their channel gone.
void CBass::OnEnd(HSYNC, DWORD, DWORD data)
{
    if (IsRecording()) {
        m_recordingEndedWithStream = true;
        StopRecording();
    }
    SendBassEvent(WM_BASS_FINISHED, data);
}

DWORD CBass::OnStreamProc(HSTREAM, void*, DWORD)
{
    return 0;
}

bool CBass::ProcessMetaData(const CMetaData&)
{
    return false;
}

// Told in both recording modes; only one file per song splits here.
void CBass::OnTrackChanged(const Song&)
{
    if (m_recordingMode == 1)
        SplitRecording();
}

// While an encoder runs it takes its audio from the channel; otherwise the
// received bytes are what is recorded.
void CBass::OnDownloadData(const void* buffer, DWORD length)
{
    const bool titleBegins = m_copyCut.titleChanged(CurrentMetaTag());
    if (m_record.IsEncoding())
        return;
    if (titleBegins && (m_recordingMode == 1 || !m_record.IsRecording()))
        m_copyCut.begin(CopyHasFrames());
    if (!TakeCopyBlock(buffer, length)) {
        SendBassEvent(WM_BASS_RECORDING_ERROR, 0);
        StopRecording();
    }
    EstimateBitrate();
}

void CBass::OnMetaData(HSYNC, DWORD, DWORD title)
{
    HandleTitle(title);
    ReleaseCopyHold();
}

void CBass::OnPlacedMetaData()
{
    {
        QMutexLocker lock(&m_metaDataLock);
        ProcessTitle(0);
    }
    ReleaseCopyHold();
}

void CBass::HandleTitle(DWORD title)
{
    QMutexLocker lock(&m_metaDataLock);
    ReadTags();
    ProcessTitle(title);
}

void CBass::ProcessTitle(DWORD title)
{
    m_previousSong = m_song;
    if (!ProcessMetaData(m_titleFields))
        return;
    // A recording by an encoder splits when the title's sound is reached.
    const bool ahead = QueueTitleAhead(title);
    if (IsRecording()) {
        if (!ahead || !m_record.IsEncoding()) {
            OnTrackChanged(m_previousSong);
            m_record.ResetSongSeconds();
        }
        m_previousSong.Clear();
    } else if (IsRecordingFileOnly() && CopyTitleHasChanged()) {
        // A later recording starts at this title, not with what came before it.
        // A recording started meanwhile keeps what it has. What came before
        // the stream's first title is of that title.
        AtCopyCut([this] {
            if (!m_record.IsRecording())
                m_record.Reset();
        });
    }
    if (m_publishNowPlaying)
        PublishNowPlaying(false);
    SendBassEvent(WM_BASS_METADATA, 0);
}

void CBass::OnDSP(HDSP, DWORD, float* buffer, DWORD length)
{
    if (length > 0)
        m_record.WriteWmaSamples(buffer, length);
}

bool CBass::OnEncodeData(HENCODE, const void* buffer, DWORD length)
{
    if (WriteRecordingBlock(buffer, length))
        return true;
    StopRecording();
    ShowRecordingError(4, QString());
    return false;
}

// Returns whether the sound-card input keeps running.
bool CBass::OnRecordData(HRECORD, const void* buffer, DWORD length)
{
    if (!m_record.IsRecording())
        return false;
    if (m_record.GetWmaEncoder()) {
        if (length > 0)
            m_record.WriteWmaSamples(buffer, length);
        return true;
    }
    // An encoder takes its samples from the channel it was started on.
    if (m_record.GetEncoder() || WriteRecordingBlock(buffer, length))
        return true;
    ShowRecordingError(4, QString());
    StopRecording();
    return false;
}

// Writes a block into the recording and counts it; the data kept for a
// recording yet to start counts once it goes into the file, with the first
// block after the start. False when the recording has to stop: at the third
// failed write, which also starts the count anew; a good write does not
// reset the count.
bool CBass::WriteRecordingBlock(const void* buffer, DWORD length)
{
    const bool toFile = m_record.IsRecording();
    if (toFile && !m_record.IsEncoding()) {
        const QByteArray kept = m_record.GetRecording().TakeBuffer();
        if (!kept.isEmpty() && m_record.Write(kept.constData(), kept.size()))
            m_record.AddRecordedBytes(DWORD(kept.size()));
    }
    if (m_record.Write(buffer, int(length))) {
        if (toFile)
            m_record.AddRecordedBytes(length);
        return true;
    }
    QMutexLocker lock(&m_writeFailureLock);
    if (++m_writeFailures <= 2)
        return true;
    m_writeFailures = 0;
    return false;
}

void CBass::ResetWriteFailures()
{
    QMutexLocker lock(&m_writeFailureLock);
    m_writeFailures = 0;
}

void CBass::CheckBitrate()
{
    EstimateBitrate();
}

// From the download buffer: the bits it holds over its length in
// milliseconds. A figure above 1000 means the buffer says nothing (a finished
// download or a file), and the bytes read over the seconds decoded count.
// The station's stream record changes at most once per second.
void CBass::EstimateBitrate()
{
    if (!GetHChannel())
        return;
    if (m_bitrateMark != 0 && m_bitrateMark == m_bitrateSeconds)
        return;
    const qint64 bufferMs = qint64(GetConfig(BASS_CONFIG_NET_BUFFER));
    if (bufferMs <= 0)
        return;
    qint64 kbps = qint64(StreamGetFilePosition(BASS_FILEPOS_END)) * 8 / bufferMs;
    if (kbps <= 0)
        return;
    if (kbps > 1000) {
        const double bits = double(StreamGetFilePosition(BASS_FILEPOS_CURRENT)) * 8;
        const double seconds = ChannelBytes2Seconds(ChannelGetPosition(BASS_POS_BYTE) + ChannelGetData(nullptr, 0));
        // Nothing decoded or handed out yet: no figure, the stored one stays.
        if (seconds <= 0 || bits <= 0)
            return;
        kbps = qint64(bits / seconds);
    }
    if (kbps > 1000)
        kbps /= 1000;
    if (kbps == m_station.GetStream().GetBitrate())
        return;
    qCDebug(lcEngine).noquote() << QStringLiteral("CheckBitrate is %1").arg(kbps);
    m_station.EditStream().SetBitrate(int(kbps));
    m_bitrateMark = m_bitrateSeconds;
}

} // namespace BASS
