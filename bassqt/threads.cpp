/*
 * Runs one connect in a worker thread and reports its end through signal_Finished. Starting clears
 * the old cancel request, then run picks the address; Cancel sets the thread's own flag and passes
 * the request on to the stream. Only a pointer to the stream is kept, so it must outlive the run.
 */
#include "bassqt/threads.h"

#include "bassqt/logcategories.h"

#include <utility>

namespace BASS {

QtBassConnectThread::QtBassConnectThread(BassQt* stream, QObject* parent)
    : QThread(parent)
    , m_stream(stream)
{
    connect(this, &QThread::finished, this, &QtBassConnectThread::slot_Finished);
}

QtBassConnectThread::~QtBassConnectThread() = default;

void QtBassConnectThread::start(QThread::Priority priority)
{
    if (isRunning())
        return;
    m_canceled = false;
    if (m_stream)
        m_stream->ClearCancelRequest();
    QThread::start(priority);
}

void QtBassConnectThread::Cancel(int)
{
    if (!isRunning())
        return;
    m_canceled = true;
    m_stream->RequestCancel();
}

void QtBassConnectThread::slot_Finished()
{
    emit signal_Finished(m_stream);
}

void QtBassConnectThread::run()
{
    if (!m_stream) {
        qCDebug(lcEngine) << "QtBassConnectThread::run check failed: stream";
        return;
    }
    // Taking the address out leaves the member empty, so a later run without SetAddress goes back
    // to the playlist or station.
    const QString address = std::exchange(m_address, QString());
    const QStringList addresses = m_stream->GetPlaylistURLs();
    if (!address.isEmpty())
        m_stream->ConnectURL(address, 0);
    else if (!addresses.isEmpty())
        m_stream->ConnectURLList(addresses, m_reverse, 0);
    else
        m_stream->ConnectURL(m_stream->GetStationConst().GetStream().GetURL(), 0);
    m_reverse = false;
}

} // namespace BASS
