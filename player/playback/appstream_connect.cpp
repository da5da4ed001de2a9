// Connecting: the Last.fm and Live365 cases of an address, the worker
// thread, cancelling, the kind of the station's address and the engine's
// hooks of a starting channel.

#include "player/playback/appstream.h"

#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/urlhelpers.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const int kLastFMBufferRounds = 50;
const QWORD kLastFMBufferFullPercent = 50;

} // namespace

bool AppStream::ConnectURL(const QString& address, DWORD flags)
{
    if (address.contains(kLastFMScheme)) {
        m_lastFMUrl = address;
        emit signal_LastFMConnect();
        return true;
    }
    if (m_lastFMTrackConnect && QThread::currentThread() == m_connectThread)
        return connectTrackLocation(address, flags);
    return connectAddress(address, flags);
}

bool AppStream::connectAddress(const QString& address, DWORD flags)
{
    qCDebug(lcPlayback).noquote() << QStringLiteral("AppStream::ConnectURL: ") + QT_EXT::addressForLog(address);
    if (!Stream::ConnectURL(address, flags))
        return false;
    if (isLive365Url(address))
        m_live365.setStationUrl(address);
    return true;
}

void AppStream::startWorkerThread()
{
    if (!m_connectThread->isRunning())
        m_connectThread->start(QThread::InheritPriority);
}

void AppStream::setTryUrlsReversed(bool reversed)
{
    m_connectThread->SetReverse(reversed);
}

void AppStream::slot_ConnectFinished(BassQt* stream)
{
    // The thread reports just before it ends: the wait is short, and the
    // next track's connect can start the thread again.
    if (m_resetPending || m_lastFMTrackConnect)
        m_connectThread->wait();
    if (m_resetPending)
        resetNow();
    else if (m_lastFMTrackConnect)
        trackConnectFinished();
    emit signal_ConnectFinished(stream);
}

bool AppStream::abortConnect()
{
    m_trackList.abortRequest();
    RequestCancel();
    const bool running = m_connectThread->isRunning();
    if (running)
        m_connectThread->Cancel(0);
    return running;
}

void AppStream::CancelConnect()
{
    Stream::CancelConnect();
    m_lastFM.abort();
}

bool AppStream::IsBusy()
{
    return IsDownloadPending() || m_lastFM.isBusy();
}

// A start that waits for the buffer on the GUI thread is still a connect.
bool AppStream::IsConnecting()
{
    return m_connectThread->isRunning() || IsDownloading() || IsStartPending();
}

// ---- the kind of the station's address -----------------------------------------------

QString AppStream::stationUrl()
{
    const QString url = GetStationConst().GetURL();
    return url.isEmpty() ? GetURL() : url;
}

bool AppStream::isLastFMStation()
{
    return isLastFMUrl(stationUrl());
}

bool AppStream::isLive365Station()
{
    return isLive365Url(stationUrl());
}

bool AppStream::isShoutcastStation()
{
    return AppSettings::instance().isShoutcastTuneInUrl(stationUrl());
}

bool AppStream::hasNoUrl()
{
    return GetStationConst().GetURL().isEmpty() && GetURL().isEmpty();
}

// ---- a starting channel ------------------------------------------------------------

// A Last.fm track also waits, without sleeping, until half its download
// is ahead of the play position.
void AppStream::WaitForConnection()
{
    if (GetHChannel())
        ChannelSetAttribute(BASS_ATTRIB_VOL, 0.0f);
    if (m_lastFMUrl.isEmpty())
        return;
    SendStatusEvent(tr("Buffering") + QStringLiteral("..."));
    for (int round = 0; round < kLastFMBufferRounds; ++round) {
        const QWORD length = StreamGetFilePosition(BASS_FILEPOS_END);
        if (length == QWORD(-1) || length == 0 || IsCancelRequested())
            return;
        const QWORD downloaded = StreamGetFilePosition(BASS_FILEPOS_DOWNLOAD);
        const QWORD played = StreamGetFilePosition(BASS_FILEPOS_CURRENT);
        const QWORD ahead = downloaded > played ? downloaded - played : 0;
        if (ahead * 100 / length > kLastFMBufferFullPercent)
            return;
    }
}

void AppStream::OnPlay()
{
    emit signal_Started(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
