// Playing, pausing, stopping and muting the channel with volume fades, the
// buffer wait before playback and the cancel flag of a running connect.

#include "bassqt/basscpp.h"

#include <QCoreApplication>
#include <QThread>

namespace BASS {

namespace {

const int kWaitStepMs = 100;
const int kBufferWaitStepMs = 50;
const int kBufferWaitRounds = 80;
const quint64 kBufferWaitFullPercent = 80;

// One step of a wait; events are processed for the calling thread only.
void waitStep(int milliseconds, bool processEvents)
{
    QThread::msleep(ulong(milliseconds));
    if (processEvents)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

bool CBass::PlayDefault()
{
    return Play(m_playFade);
}

bool CBass::Play(int fadeMs)
{
    if (!HasChannel("Play"))
        return false;
    m_titleFields.Clear();
    float volume = 0.0f;
    if (!ChannelGetAttribute(BASS_ATTRIB_VOL, &volume))
        volume = 0.0f;
    m_savedVolume = volume;
    if (fadeMs != 0 || m_unmuteFade != 0)
        ChannelSetAttribute(BASS_ATTRIB_VOL, 0.0f);
    WaitForConnection();
    const bool ok = BASS_ChannelPlay(GetHChannel(), FALSE);
    if (fadeMs != 0) {
        ChannelSlideAttribute(BASS_ATTRIB_VOL, volume, DWORD(fadeMs));
        if (IsLocalFile())
            Delay(fadeMs, true);
    }
    if (ok)
        OnPlay();
    return ok;
}

bool CBass::StopDefault()
{
    return Stop(m_stopFade);
}

// The channel is released and the stop reported even when the library
// fails to stop it.
bool CBass::Stop(int fadeMs)
{
    if (!GetHChannel())
        return false;
    if (fadeMs != 0)
        WaitMilliseconds(fadeMs);
    if (m_hDSP) {
        ChannelRemoveDSP(m_hDSP);
        m_hDSP = 0;
    }
    if (m_hFX)
        ChannelRemoveFX(m_hFX);
    const bool ok = BASS_ChannelStop(GetHChannel());
    OnStopping();
    ReleaseChannel();
    SendBassEvent(WM_BASS_STOPPED, 0);
    OnStopped();
    return ok;
}

bool CBass::Pause()
{
    return HasChannel("Pause") ? BASS_ChannelPause(m_hStream) : false;
}

void CBass::MuteChannel(bool mute, int fadeMs)
{
    if (fadeMs < 0)
        fadeMs = mute ? m_muteFade : m_unmuteFade;
    if (mute) {
        float volume = 0.0f;
        if (!ChannelGetAttribute(BASS_ATTRIB_VOL, &volume))
            volume = 0.0f;
        if (fadeMs != 0)
            ChannelSlideAttribute(BASS_ATTRIB_VOL, 0.0f, DWORD(fadeMs));
        else
            ChannelSetAttribute(BASS_ATTRIB_VOL, 0.0f);
        // A channel muted twice keeps the volume of the first mute.
        if (volume != 0.0f)
            m_savedVolume = volume;
    } else if (m_savedVolume != 0.0f) {
        if (fadeMs != 0) {
            ChannelSetAttribute(BASS_ATTRIB_VOL, 0.0f);
            ChannelSlideAttribute(BASS_ATTRIB_VOL, m_savedVolume, DWORD(fadeMs));
            Delay(fadeMs, false);
        } else {
            ChannelSetAttribute(BASS_ATTRIB_VOL, m_savedVolume);
        }
        m_savedVolume = 0.0f;
    }
    m_channelMuted = mute;
}

void CBass::WaitMilliseconds(int milliseconds)
{
    ChannelSlideAttribute(BASS_ATTRIB_VOL, 0.0f, DWORD(qMax(milliseconds, 0)));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Delay(milliseconds, true);
}

// Rounded up to whole steps of 100 ms.
void CBass::Delay(int milliseconds, bool processEvents)
{
    for (int left = milliseconds; left > 0; left -= kWaitStepMs)
        waitStep(kWaitStepMs, processEvents);
}

// Waits, at most 80 steps of 50 ms, until the network buffer is more than
// 80 percent full; a local file has no download and ends the wait at once.
void CBass::WaitForConnection()
{
    if (!GetHChannel())
        return;
    for (int round = 0; round < kBufferWaitRounds; ++round) {
        const qint32 end = qint32(StreamGetFilePosition(BASS_FILEPOS_END));
        // An end of 0 gives no fill to compare; waiting on could not end early.
        if (end == -1 || end == 0)
            return;
        waitStep(kBufferWaitStepMs, true);
        if (IsCancelRequested())
            return;
        const quint64 downloaded = StreamGetFilePosition(BASS_FILEPOS_DOWNLOAD);
        const quint64 fill = (downloaded - StreamGetFilePosition(BASS_FILEPOS_CURRENT)) * 100 / quint64(quint32(end));
        if (fill > kBufferWaitFullPercent)
            return;
    }
}

bool CBass::IsCancelRequested()
{
    return m_cancelRequested;
}

void CBass::ClearCancelRequest()
{
    m_cancelRequested = false;
}

void CBass::RequestCancel()
{
    m_cancelRequested = true;
}

void CBass::OnPlay()
{
}

void CBass::OnStopping()
{
}

void CBass::OnStopped()
{
}

} // namespace BASS
