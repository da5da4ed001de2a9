// The library's callbacks, which hand their calls to the engine's virtual
// operations, and the event hooks.

#include "bassqt/basscpp.h"

#include <QMutexLocker>

namespace BASS {

namespace {

CBass* engineOf(void* user)
{
    return static_cast<CBass*>(user);
}

} // namespace

// A block of length 0 is the server's reply header; data that arrives
// before the creation call has returned belongs to no channel yet.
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
    if (!engine->GetHChannel())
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

void CBass::OnEnd(HSYNC, DWORD, DWORD data)
{
    SendBassEvent(WM_BASS_FINISHED, data);
}

DWORD CBass::OnStreamProc(HSTREAM, void*, DWORD)
{
    return 0;
}

void CBass::SpareHook1(DWORD, DWORD)
{
}

void CBass::SpareHook2(DWORD, DWORD)
{
}

bool CBass::ProcessMetaData(const CMetaData&)
{
    return false;
}

void CBass::OnTrackChanged(const Song&)
{
    if (m_recordingMode == 1)
        SplitRecording();
}

// A new file for the new song, without the stop event and hooks.
void CBass::SplitRecording()
{
    m_record.Stop();
    RestartRecording();
}

// What the received data, titles, samples and encoder output do comes with
// issue 8; until then they are dropped.
void CBass::OnDownloadData(const void*, DWORD)
{
}

void CBass::OnMetaData(HSYNC, DWORD, DWORD)
{
}

void CBass::OnDSP(HDSP, DWORD, float*, DWORD)
{
}

bool CBass::OnEncodeData(HENCODE, const void*, DWORD)
{
    return false;
}

bool CBass::OnRecordData(HRECORD, const void*, DWORD)
{
    return false;
}

void CBass::CheckBitrate()
{
}

} // namespace BASS
