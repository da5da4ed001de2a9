// Connecting an address or a file: the creation routines by scheme and
// extension, the codec chain, rounds with a pause between them (on the GUI
// thread the next round follows from the pending timer), the cancel checks,
// and the connected sequence.

#include "bassqt/basscpp.h"

#include <algorithm>
#include <functional>

namespace BASS {

namespace {

const DWORD kConnectURLFlags = BASS_UNICODE | BASS_STREAM_STATUS | BASS_STREAM_BLOCK | BASS_STREAM_AUTOFREE;
const DWORD kConnectFileFlags = BASS_UNICODE | BASS_STREAM_STATUS | BASS_STREAM_AUTOFREE;
const DWORD kDecodeFileFlags = BASS_UNICODE | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT;
const int kRetryPauseMs = 1000;
const int kFileSwitchFadeMs = 1000;

// Stops the engine when the connect that made it ends without a channel.
class StopGuard
{
public:
    explicit StopGuard(CBass& engine)
        : m_engine(engine)
    {
    }
    ~StopGuard()
    {
        if (!m_connected)
            m_engine.Stop(0);
    }
    StopGuard(const StopGuard&) = delete;
    StopGuard& operator=(const StopGuard&) = delete;

    void SetConnected(bool connected) { m_connected = connected; }

private:
    CBass& m_engine;
    bool m_connected = false;
};

bool timedOut()
{
    return CBass::ErrorGetCode() == BASS_ERROR_TIMEOUT;
}

} // namespace

QString CBass::GetURL()
{
    return m_url;
}

DWORD CBass::DefaultCreationFlags(DWORD flags) const
{
    return m_floatSamples ? flags | BASS_SAMPLE_FLOAT : flags;
}

bool CBass::ConnectURL(const QString& address, DWORD flags)
{
    QString working = address;
    working.replace(QLatin1String("icyx://"), QLatin1String("http://"));
    working.replace(QLatin1String("icy://"), QLatin1String("http://"));
    const bool network = working.contains(QLatin1String("http://"), Qt::CaseInsensitive)
        || working.contains(QLatin1String("mms://"), Qt::CaseInsensitive);
    m_localFile = false;
    Stop(0);
    m_rounds = {address, working, working, flags ? flags : DefaultCreationFlags(kConnectURLFlags), network, 1,
                qMax(m_connectAttempts, 1)};
    return RunConnectRounds();
}

bool CBass::RunConnectRounds()
{
    ConnectRounds& rounds = m_rounds;
    while (rounds.next <= rounds.count) {
        // Also before the first attempt: a cancel may come before the connect.
        if (IsCancelRequested())
            break;
        const int round = rounds.next++;
        if (!rounds.network) {
            if (ConnectFile(rounds.address, 0, false))
                break;
            // Whatever this was, it is no local file.
            m_localFile = false;
        }
        m_url = rounds.working;
        if (rounds.snapshot.contains(QLatin1Char('\\')))
            rounds.working.replace(QLatin1Char('\\'), QLatin1Char('/'));
        AddLog(QStringLiteral("%1 %2").arg(tr("Attempting connection"), rounds.working));
        if (!AttemptConnectRound(rounds.address, rounds.snapshot, rounds.working, rounds.flags))
            break;
        if (GetHChannel())
            break;
        AddLog(QStringLiteral("%1: %2").arg(tr("Error"), GetErrorText()));
        AddLog(QStringLiteral("%1 %2").arg(tr("Retrying connection")).arg(round));
        if (IsOnGuiThread()) {
            RunAfter(kRetryPauseMs, Pending::ConnectRound, [this] { RunConnectRounds(); });
            return rounds.next <= rounds.count;
        }
        Delay(kRetryPauseMs, true);
    }
    return EndConnectRounds();
}

bool CBass::EndConnectRounds()
{
    StopGuard guard(*this);
    if (IsCancelRequested())
        return EndCanceledConnect();
    const bool connected = GetHChannel() != 0;
    guard.SetConnected(connected);
    if (!connected)
        return false;
    AddLog(QStringLiteral("%1").arg(tr("Connection succeeded")));
    m_startAbandoned = false;
    m_startOfConnect = true;
    OnStreamConnected();
    m_startOfConnect = false;
    return !m_startAbandoned;
}

bool CBass::EndCanceledConnect()
{
    AddLog(QStringLiteral("%1").arg(tr("Connection canceled")));
    Stop(0);
    OnConnectFailed();
    return false;
}

// The attempts of one round by the first rule the address matches. False
// when the rounds end here: a cancel, or a time-out of a codec after the
// first; a round that may be followed by the next gives true.
bool CBass::AttemptConnectRound(const QString& address, const QString& snapshot, QString& working, DWORD flags)
{
    const auto holds = [&snapshot](const char* scheme) {
        return snapshot.contains(QLatin1String(scheme), Qt::CaseInsensitive);
    };
    const auto endsWith = [&address](const char* extension) {
        return address.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
    };
    if (holds("rtsp://")) {
        WMA_StreamCreateFile(FALSE, working, 0, 0, flags);
        if (!GetHChannel()) {
            working.replace(QLatin1String("rtsp://"), QLatin1String("http://"));
            WMA_StreamCreateFile(FALSE, working, 0, 0, flags);
        }
        return true;
    }
    if (endsWith(".flac")) {
        FLAC_StreamCreateURL(working, 0, flags, DownloadCallback, this);
        return true;
    }
    if (holds("mms://") || endsWith(".wma")) {
        WMA_StreamCreateFile(FALSE, working, 0, 0, flags);
        if (IsCancelRequested())
            return false;
        if (!GetHChannel() && ErrorGetCode() != BASS_ERROR_FILEFORM)
            WMA_StreamCreateFile(FALSE, working, 0, 0, flags);
        return !IsCancelRequested();
    }
    return AttemptCodecChain(working, flags);
}

// The plain library first; its time-out costs the round. Then AAC, MP4, WMA
// and FLAC while none opens, each of which ends the connect on a time-out.
bool CBass::AttemptCodecChain(const QString& address, DWORD flags)
{
    StreamCreateURL(address, 0, flags, DownloadCallback, this);
    if (IsCancelRequested())
        return false;
    if (GetHChannel())
        return true;
    UpdateLastError();
    if (timedOut())
        return true;
    AAC_StreamCreateURL(address, 0, flags);
    if (IsCancelRequested() || timedOut())
        return false;
    const std::function<void()> others[] = {
        [&] { MP4_StreamCreateURL(address, 0, flags); },
        [&] { WMA_StreamCreateFile(FALSE, address, 0, 0, flags); },
        [&] { FLAC_StreamCreateURL(address, 0, flags, DownloadCallback, this); },
    };
    for (const auto& create : others) {
        if (GetHChannel())
            break;
        // A wrong format says less than the error before it.
        if (ErrorGetCode() != BASS_ERROR_FILEFORM)
            UpdateLastError();
        create();
        if (IsCancelRequested() || timedOut())
            return false;
    }
    return true;
}

// A canceled walk ends there: the addresses after it are not tried. On the
// GUI thread so does an address whose next round is under way.
bool CBass::ConnectURLList(const QStringList& addresses, bool reverse, int)
{
    QStringList order = addresses;
    if (reverse)
        std::reverse(order.begin(), order.end());
    for (const QString& address : qAsConst(order)) {
        if (!reverse && address.indexOf(QLatin1String("adinjector"), 1) > 0)
            continue;
        if (ConnectURL(address, 0))
            return true;
        if (IsCancelRequested())
            return false;
    }
    return false;
}

// On the GUI thread a file that replaces a playing channel opens when that
// channel has faded out; until then the result says only that it is under way.
bool CBass::ConnectFile(const QString& path, DWORD flags, bool notify)
{
    DropConnectRound();
    m_localFile = true;
    ClearCancelRequest();
    if (GetHChannel()) {
        if (IsOnGuiThread()) {
            SlideVolume(0.0f, kFileSwitchFadeMs);
            RunAfter(kFileSwitchFadeMs, Pending::FileSwitch, [this, path, flags, notify] {
                StreamFree();
                ConnectFile(path, flags, notify);
            });
            return true;
        }
        WaitMilliseconds(kFileSwitchFadeMs);
        StreamFree();
    }
    StopGuard guard(*this);
    m_url = path;
    const DWORD createFlags = flags ? flags : DefaultCreationFlags(kConnectFileFlags);
    const std::function<void()> attempts[] = {
        [&] { StreamCreateFile(FALSE, path, 0, 0, createFlags); },
        [&] { WMA_StreamCreateFile(FALSE, path, 0, 0, createFlags); },
        [&] { AAC_StreamCreateFile(FALSE, path, 0, 0, createFlags); },
        [&] { MP4_StreamCreateFile(FALSE, path, 0, 0, createFlags); },
        [&] { FLAC_StreamCreateFile(FALSE, path, 0, 0, createFlags); },
    };
    for (const auto& create : attempts) {
        if (GetHChannel())
            break;
        create();
        if (IsCancelRequested()) {
            OnConnectFailed();
            return false;
        }
    }
    const bool connected = GetHChannel() != 0;
    guard.SetConnected(connected);
    if (!connected)
        UpdateLastError();
    else if (notify)
        OnStreamConnected();
    return connected;
}

bool CBass::OpenDecodeFile(const QString& path)
{
    const bool opened = ConnectFile(path, kDecodeFileFlags, false);
    SendBassEvent(opened ? WM_BASS_CONNECTED : WM_BASS_STOPPED, 0);
    return opened;
}

void CBass::OnStreamConnected()
{
    SetMetaSyncs();
    SetStallSync();
    SetEndSync();
    UpdateChannelInfo();
    OnMetaData(0, 0, 0);
    // The rest follows the start, which on the GUI thread may come later.
    PlayThen(m_playFade, [this] {
        PublishNowPlaying(false);
        SendBassEvent(WM_BASS_CONNECTED, 0);
        CheckBitrate();
    });
}

void CBass::OnConnectFailed()
{
    SendBassEvent(WM_BASS_CONNECT_FAILED, 0);
}

} // namespace BASS
