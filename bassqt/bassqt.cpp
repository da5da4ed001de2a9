// The stream player: engine events as Qt signals, the seconds clock, error
// boxes on the stream's thread, the playlist address list and the cover-art
// fetcher's requests and results.

#include "bassqt/bassqt.h"

#include "qtextlib/messageboxes.h"

#include <QMutexLocker>
#include <QTimer>

namespace BASS {

namespace {

const int kSecondMs = 1000;
const int kShowErrorDelayMs = 100;

} // namespace

BassQt::BassQt()
    : m_coverArt(new CoverArt)
    , m_secondsTimer(new QTimer(this))
{
    connect(m_secondsTimer, &QTimer::timeout, this, &BassQt::slot_secondsTimerUpdate);
    m_secondsTimer->start(kSecondMs);
    connect(m_coverArt.data(), &CoverArt::sig_coverArtProcess, this, &BassQt::slot_coverArtProcess);
    connect(m_coverArt.data(), &CoverArt::sig_statusChanged, this, &BassQt::slot_coverArtStatusChanged);
}

// The channel goes first, so that no library callback reaches a stream that
// is half destroyed.
BassQt::~BassQt()
{
    StreamFree();
    delete m_secondsTimer;
    m_coverArt.reset();
}

void BassQt::Reset()
{
    CBass::Reset();
    m_playlistUrls.clear();
}

// Any thread may report an error; it goes to the log at once, and the box
// appears on the stream's thread, one per message, oldest first.
void BassQt::ShowError(const QString& message, bool show)
{
    CBass::ShowError(message, show);
    if (!show)
        return;
    {
        QMutexLocker lock(&m_errorLock);
        m_pendingErrors.enqueue(message);
    }
    QMetaObject::invokeMethod(
        this, [this] { QTimer::singleShot(kShowErrorDelayMs, this, &BassQt::slot_showError); },
        Qt::QueuedConnection);
}

// A box is modal and runs its own event loop, in which the next scheduled
// call comes: that one leaves its message queued, and the box before it
// shows it when it closes, so that the boxes come one after the other in
// call order rather than stacked with the newest on top.
void BassQt::slot_showError()
{
    if (m_showingError)
        return;
    m_showingError = true;
    for (QString message; TakePendingError(message);)
        QT_EXT::showError(message, nullptr, nullptr);
    m_showingError = false;
}

bool BassQt::TakePendingError(QString& message)
{
    QMutexLocker lock(&m_errorLock);
    if (m_pendingErrors.isEmpty())
        return false;
    message = m_pendingErrors.dequeue();
    return true;
}

void BassQt::PostBassEvent(uint code, uint param)
{
    SendBassEvent(code, param);
}

void BassQt::SendBassEvent(uint code, uint param)
{
    emit sig_bassEvent(this, code, param);
}

void BassQt::OnStopped()
{
    CBass::OnStopped();
    m_record.Stop();
    StopCoverArt();
}

CDownloadInfo BassQt::Request(const Song& song)
{
    CDownloadInfo request;
    request = song;
    return request;
}

CDownloadInfo BassQt::Request(const Song& song, int source)
{
    CDownloadInfo request = Request(song);
    request.SetSource(source);
    return request;
}

void BassQt::DownloadCoverArt(int source)
{
    DownloadCoverArt(GetSongCopy(), source);
}

void BassQt::DownloadCoverArt(const Song& song, int source)
{
    m_coverArt->DownloadCoverArt(Request(song, source));
}

void BassQt::DownloadCoverArt(const Song& song, int source, bool withArtistInfo)
{
    m_coverArt->DownloadCoverArtAndArtistInfo(Request(song, source), withArtistInfo);
}

void BassQt::DownloadCoverArt(int source, bool withArtistInfo)
{
    DownloadCoverArt(GetSongCopy(), source, withArtistInfo);
}

void BassQt::DownloadArtistInfo(const Song& song)
{
    m_coverArt->DownloadArtistInfo(Request(song));
}

void BassQt::DownloadArtistInfo()
{
    DownloadArtistInfo(GetSongCopy());
}

bool BassQt::IsArtistInfoPending(const Song& song)
{
    // The fetcher compares the song part only, so the song itself is asked for.
    return m_coverArt->IsDownloadPending(CoverArt::KIND_ARTIST_PAGE, song);
}

bool BassQt::IsArtistInfoPending()
{
    return IsArtistInfoPending(GetSongCopy());
}

void BassQt::StopCoverArt()
{
    if (m_coverArt)
        m_coverArt->StopDownloads();
}

void BassQt::slot_coverArtProcess(CoverArt::coverArtType type)
{
    emit sig_coverArtReady(this, type);
}

void BassQt::slot_coverArtStatusChanged(CoverArt::status status)
{
    emit sig_coverArtStatusChanged(this, status);
}

// The times advance only while the channel plays: a paused or stalled
// stream keeps them.
void BassQt::slot_secondsTimerUpdate()
{
    if (!IsPlaying())
        return;
    if (IsRecording())
        CountRecordingSecond();
    else if (IsRecordingFileOnly())
        CountBufferedSecond();
    CountPlaySecond();
}

bool BassQt::IsPlaylistURL(const QString& url)
{
    for (const char* extension : {".pls", ".m3u", ".asx", ".php", ".wax"}) {
        if (url.indexOf(QLatin1String(extension), 0, Qt::CaseInsensitive) > 0)
            return true;
    }
    return false;
}

} // namespace BASS
