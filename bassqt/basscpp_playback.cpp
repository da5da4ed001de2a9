// Playing, pausing, stopping and muting the channel with volume fades, the
// buffer wait before playback and the cancel flag of a running connect.
//
// Off the GUI thread the fades, the buffer wait and the pause between
// connect rounds block the calling thread as the connect sequence expects.
// On the GUI thread nothing waits: the library's volume slide runs the fade,
// and the step that must follow a fade or pause (the release of a stopped
// channel, the start after the buffer filled, the started hook after a
// file's fade-in, the open of the next file, the next connect round) runs
// from the engine's pending timer, after as many whole 100 ms steps as the
// blocking wait takes. One such step is pending at a time; a stop replaces
// any other, so nothing plays after a stop.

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

// A wait of 0 or less takes no step; any other is rounded up to whole steps.
int wholeSteps(int milliseconds)
{
    return milliseconds > 0 ? (milliseconds + kWaitStepMs - 1) / kWaitStepMs : 0;
}

} // namespace

bool CBass::IsOnGuiThread() const
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread() && thread() == application->thread();
}

bool CBass::IsStopping() const
{
    return m_pending == int(Pending::Stop);
}

bool CBass::IsStartPending() const
{
    const int pending = m_pending;
    return pending == int(Pending::ConnectRound) || pending == int(Pending::BufferWait)
        || pending == int(Pending::FadeIn);
}

void CBass::SetUpPendingTimer()
{
    m_pendingTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pendingTimer, &QTimer::timeout, this, [this] { OnPendingTimer(); });
}

void CBass::RunAfter(int milliseconds, Pending kind, std::function<void()> step)
{
    m_pendingStep = std::move(step);
    m_pending = int(kind);
    m_pendingTimer.setSingleShot(true);
    m_pendingTimer.start(wholeSteps(milliseconds) * kWaitStepMs);
}

// Any thread: the timer belongs to the GUI thread, which finds the step
// dropped when it fires.
void CBass::DropPending()
{
    m_pending = int(Pending::None);
    if (QThread::currentThread() != m_pendingTimer.thread())
        return;
    m_pendingTimer.stop();
    m_pendingStep = nullptr;
    m_starting.then = nullptr;
}

void CBass::DropConnectRound()
{
    if (m_pending == int(Pending::ConnectRound))
        DropPending();
}

void CBass::OnPendingTimer()
{
    if (m_pending == int(Pending::BufferWait)) {
        ContinueBufferWait();
        return;
    }
    if (m_pending.exchange(int(Pending::None)) == int(Pending::None))
        return;
    const std::function<void()> step = std::move(m_pendingStep);
    m_pendingStep = nullptr;
    if (step)
        step();
}

// While a fade-in still rises, the volume it reaches is the channel's.
float CBass::ReadVolume()
{
    if (m_fadeInVolume != 0.0f && ChannelIsSliding(BASS_ATTRIB_VOL))
        return m_fadeInVolume;
    float volume = 0.0f;
    if (!ChannelGetAttribute(BASS_ATTRIB_VOL, &volume))
        volume = 0.0f;
    return volume;
}

void CBass::SlideVolume(float volume, int milliseconds)
{
    m_fadeInVolume = volume;
    ChannelSlideAttribute(BASS_ATTRIB_VOL, volume, DWORD(qMax(milliseconds, 0)));
}

bool CBass::PlayDefault()
{
    return Play(m_playFade);
}

bool CBass::Play(int fadeMs)
{
    return PlayThen(fadeMs, nullptr);
}

bool CBass::PlayThen(int fadeMs, std::function<void()> then)
{
    if (!HasChannel("Play")) {
        // A connect whose channel a stop released reports no start.
        if (m_startOfConnect)
            return AbandonStart();
        if (then)
            then();
        return false;
    }
    DropPending();
    m_titleFields.Clear();
    const float volume = ReadVolume();
    m_savedVolume = volume;
    if (fadeMs != 0 || m_unmuteFade != 0)
        ChannelSetAttribute(BASS_ATTRIB_VOL, 0.0f);
    m_bufferWaitAsked = false;
    WaitForConnection();
    m_starting = {fadeMs, volume, false, std::move(then), m_startOfConnect};
    if (!m_bufferWaitAsked)
        return StartChannel();
    m_bufferRounds = 0;
    m_pending = int(Pending::BufferWait);
    m_pendingTimer.setSingleShot(false);
    m_pendingTimer.start(kBufferWaitStepMs);
    return true;
}

// A failed start still runs the fade, as the library leaves the channel be.
bool CBass::StartChannel()
{
    if (StartOvertaken())
        return AbandonStart();
    m_starting.ok = BASS_ChannelPlay(GetHChannel(), FALSE);
    // A cancel or stop from another thread may come while the library starts it.
    if (StartOvertaken())
        return AbandonStart();
    const int fadeMs = m_starting.fadeMs;
    if (fadeMs != 0) {
        SlideVolume(m_starting.volume, fadeMs);
        if (IsLocalFile()) {
            if (IsOnGuiThread()) {
                RunAfter(fadeMs, Pending::FadeIn, [this] { FinishPlay(); });
                return m_starting.ok;
            }
            Delay(fadeMs, true);
        }
    }
    const bool ok = m_starting.ok;
    FinishPlay();
    return ok;
}

// Only the start of a connect gives way: a later play of the same channel
// does not look at a cancel left from before.
bool CBass::StartOvertaken() const
{
    return m_starting.ofConnect && (m_cancelRequested || m_hStream == 0);
}

// No started hook and no connected event; a channel that is still there is
// released as a canceled connect's is.
bool CBass::AbandonStart()
{
    m_starting = {};
    m_startAbandoned = true;
    if (IsCancelRequested())
        return EndCanceledConnect();
    return false;
}

void CBass::FinishPlay()
{
    const std::function<void()> then = std::move(m_starting.then);
    m_starting.then = nullptr;
    if (m_starting.ok)
        OnPlay();
    if (then)
        then();
}

bool CBass::StopDefault()
{
    return Stop(m_stopFade);
}

// A second faded stop leaves the running fade alone; a stop without fade
// ends it at once. Either way the stop is reported once. Without a channel
// a connect that waits for its next round ends there, unreported.
bool CBass::Stop(int fadeMs)
{
    if (!GetHChannel()) {
        DropConnectRound();
        return false;
    }
    if (fadeMs != 0 && IsOnGuiThread()) {
        if (!IsStopping()) {
            SlideVolume(0.0f, fadeMs);
            RunAfter(fadeMs, Pending::Stop, [this] { StopNow(); });
        }
        return true;
    }
    DropPending();
    if (fadeMs != 0)
        WaitMilliseconds(fadeMs);
    return StopNow();
}

// The channel is released and the stop reported even when the library
// fails to stop it.
bool CBass::StopNow()
{
    if (!GetHChannel())
        return false;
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

// Nothing acts after an un-mute's fade, so only a thread other than the
// GUI's waits it out.
void CBass::MuteChannel(bool mute, int fadeMs)
{
    if (fadeMs < 0)
        fadeMs = mute ? m_muteFade : m_unmuteFade;
    if (mute) {
        const float volume = ReadVolume();
        if (fadeMs != 0)
            SlideVolume(0.0f, fadeMs);
        else
            ChannelSetAttribute(BASS_ATTRIB_VOL, 0.0f);
        // A channel muted twice keeps the volume of the first mute.
        if (volume != 0.0f)
            m_savedVolume = volume;
    } else if (m_savedVolume != 0.0f) {
        if (fadeMs != 0) {
            ChannelSetAttribute(BASS_ATTRIB_VOL, 0.0f);
            SlideVolume(m_savedVolume, fadeMs);
            if (!IsOnGuiThread())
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
    SlideVolume(0.0f, milliseconds);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Delay(milliseconds, true);
}

// The GUI thread takes its waits from the pending timer; here it never sleeps.
void CBass::Delay(int milliseconds, bool processEvents)
{
    if (!Check(!IsOnGuiThread(), "!IsOnGuiThread()", "Delay"))
        return;
    for (int step = wholeSteps(milliseconds); step > 0; --step)
        waitStep(kWaitStepMs, processEvents);
}

// Waits, at most 80 steps of 50 ms, until the network buffer is more than
// 80 percent full; a local file has no download and ends the wait at once.
// On the GUI thread it only asks Play to take the steps from its timer.
void CBass::WaitForConnection()
{
    if (!GetHChannel() || !HasBufferToWaitFor())
        return;
    if (IsOnGuiThread()) {
        m_bufferWaitAsked = true;
        return;
    }
    for (int round = 0; round < kBufferWaitRounds && HasBufferToWaitFor(); ++round) {
        waitStep(kBufferWaitStepMs, true);
        if (BufferWaitEnds())
            return;
    }
}

// An end of 0 gives no fill to compare; waiting on could not end early. A
// channel without a download (a file) has nothing to wait for.
bool CBass::HasBufferToWaitFor()
{
    const qint32 end = qint32(StreamGetFilePosition(BASS_FILEPOS_END));
    return end != -1 && end != 0 && StreamGetFilePosition(BASS_FILEPOS_DOWNLOAD) != QWORD(-1);
}

bool CBass::BufferWaitEnds()
{
    if (IsCancelRequested())
        return true;
    const quint64 end = quint32(StreamGetFilePosition(BASS_FILEPOS_END));
    const quint64 downloaded = StreamGetFilePosition(BASS_FILEPOS_DOWNLOAD);
    const quint64 fill = (downloaded - StreamGetFilePosition(BASS_FILEPOS_CURRENT)) * 100 / qMax<quint64>(end, 1);
    return fill > kBufferWaitFullPercent;
}

// One 50 ms step of the buffer wait on the GUI thread.
void CBass::ContinueBufferWait()
{
    ++m_bufferRounds;
    const bool over = !GetHChannel() || m_bufferRounds >= kBufferWaitRounds || !HasBufferToWaitFor()
        || BufferWaitEnds();
    if (!over)
        return;
    m_pendingTimer.stop();
    m_pending = int(Pending::None);
    if (GetHChannel())
        StartChannel();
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
