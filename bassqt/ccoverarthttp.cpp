/*
 * Sends cover-art requests to a transfer object on the network thread and keeps a record of each
 * one here. The path is get, a queued start, a queued reply, then finish, which marks the record
 * and emits the signal. Start, abort and replies cross the threads as queued calls, so the records
 * need no lock.
 */
#include "bassqt/ccoverarthttp.h"

#include "bassqt/logcategories.h"
#include "qtextlib/networkthread.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/urlhelpers.h"

#include <algorithm>
#include <atomic>

namespace BASS {

namespace {

// One counter for every downloader, so that ids stay distinct.
int nextCoverRequestId()
{
    static std::atomic<int> last {0};
    return ++last;
}

} // namespace

CCoverArtHttp::CCoverArtHttp(QObject* owner)
    : QObject(owner)
    , m_transfers(new CoverArtTransfers)
{
    // A queued connection stores its arguments in an event, so the reply type has to be
    // registered.
    qRegisterMetaType<CoverArtTransfers::Reply>();
    m_transfers->moveToThread(QT_EXT::networkThread());
    connect(m_transfers, &CoverArtTransfers::finished, this, &CCoverArtHttp::slot_transferFinished,
            Qt::QueuedConnection);
}

// The transfers end on their own thread; their replies no longer come here.
CCoverArtHttp::~CCoverArtHttp()
{
    // Deletion is left to the thread the object lives on; deleting it from here could hit a
    // transfer in progress.
    m_transfers->deleteLater();
}

int CCoverArtHttp::get(const QString& url, bool readable, qint64 maxBytes)
{
    if (url.isEmpty())
        return 0;
    qCDebug(lcCoverArt) << "URL:" << QT_EXT::addressForLog(url);
    auto record = QSharedPointer<httpInfo>::create();
    record->id = nextCoverRequestId();
    record->url = url;
    // The record is listed before the start is posted. The reply comes back queued, so the caller
    // has the id before sig_Finished can fire.
    m_records.append(record);
    CoverArtTransfers* transfers = m_transfers;
    const int id = record->id;
    QMetaObject::invokeMethod(
        transfers, [transfers, id, url, readable, maxBytes] { transfers->start(id, url, readable, maxBytes); },
        Qt::QueuedConnection);
    return id;
}

CCoverArtHttp::httpInfo* CCoverArtHttp::findById(int id) const
{
    const auto found = std::find_if(m_records.cbegin(), m_records.cend(),
                                    [id](const QSharedPointer<httpInfo>& record) { return record->id == id; });
    return found == m_records.cend() ? nullptr : found->data();
}

void CCoverArtHttp::removeById(int id)
{
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [id](const QSharedPointer<httpInfo>& record) { return record->id == id; });
    if (found != m_records.end())
        m_records.erase(found);
}

QString CCoverArtHttp::errorString() const
{
    return m_errorString;
}

void CCoverArtHttp::abort()
{
    // Read before the transfers are told: their abort clears it.
    httpInfo* running = findById(m_transfers->runningId());
    QMetaObject::invokeMethod(m_transfers, &CoverArtTransfers::abort, Qt::QueuedConnection);
    // A running request is reported at once; the mark set by finish makes slot_transferFinished
    // ignore its late reply.
    if (running && !running->reported) {
        running->error = true;
        m_errorString = QT_EXT::QHttp::tr("Request aborted");
        finish(running);
    }
    // Only reported records survive, so findById still works for them; waiting ones go without a
    // signal.
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [](const QSharedPointer<httpInfo>& record) { return !record->reported; }),
                    m_records.end());
}

// A reply of a request dropped or already reported by abort is not told.
void CCoverArtHttp::slot_transferFinished(const CoverArtTransfers::Reply& reply)
{
    httpInfo* record = findById(reply.id);
    if (!record || record->reported)
        return;
    record->url = reply.url;
    record->data = reply.data;
    record->text = reply.text;
    record->error = reply.error;
    record->redirectCount = reply.redirectCount;
    if (reply.error)
        m_errorString = reply.errorString;
    finish(record);
}

void CCoverArtHttp::finish(httpInfo* record)
{
    qCDebug(lcCoverArt) << "CCoverArtHttp::sig_Finished" << record->id;
    // Marked before the emit, so that a handler calling abort does not get it reported twice. A
    // handler may also call removeById, which can free the record, so nothing may use it after the
    // emit.
    record->reported = true;
    emit sig_Finished(record);
}

} // namespace BASS
