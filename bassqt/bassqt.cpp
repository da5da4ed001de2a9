// The stream player: engine events as Qt signals, the seconds clock, error
// boxes on the stream's thread and the playlist address list.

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
    : m_secondsTimer(new QTimer(this))
{
    connect(m_secondsTimer, &QTimer::timeout, this, &BassQt::slot_secondsTimerUpdate);
    m_secondsTimer->start(kSecondMs);
}

// The channel goes first, so that no library callback reaches a stream that
// is half destroyed.
BassQt::~BassQt()
{
    StreamFree();
    delete m_secondsTimer;
}

void BassQt::Reset()
{
    CBass::Reset();
    m_playlistUrls.clear();
}

// Any thread may report an error; the box appears on the stream's thread,
// one per message, oldest first.
void BassQt::ShowError(const QString& message, bool show)
{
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
