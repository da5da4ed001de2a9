/*
 * Sends GET requests through one HTTP queue and reports how each ended. start() keeps a Transfer
 * whose requestId ties the queue's signals to it; while it runs, the header slot notes where a
 * redirect points and the read slot watches the size. At the end it is either reported or left for
 * redirectNext(), which sends the next address under a new requestId. Signals whose id matches no
 * entry in m_transfers are ignored, so taking a transfer off that list silences it.
 */
#include "bassqt/coverarttransfers.h"

#include "bassqt/logcategories.h"
#include "qtextlib/constants.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/urlhelpers.h"

#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace BASS {

namespace {

constexpr int kCoverRedirectDelayMs = 100;

// Printable ASCII but the blank: what a request line may carry as it is.
QByteArray coverRequestLineCharacters()
{
    QByteArray characters;
    for (char c = '!'; c <= '~'; ++c)
        characters.append(c);
    return characters;
}

// The query exactly as written, but for blanks, control and non-ASCII
// characters, which would break the request line.
QString coverQueryOf(const QString& url)
{
    const QStringList parts = url.split(QLatin1Char('?'));
    if (parts.size() != 2)
        return QString();
    // "%" is among the kept characters, so escapes already in the query are not encoded twice:
    // "q=a%20b" stays as it is, while "q=a b" becomes "q=a%20b".
    static const QByteArray keep = coverRequestLineCharacters();
    return QLatin1Char('?') + QString::fromLatin1(QUrl::toPercentEncoding(parts.at(1), keep));
}

bool isCoverRedirectStatus(int status)
{
    return status == 301 || status == 303 || status == 307;
}

} // namespace

CoverArtTransfers::CoverArtTransfers()
    : m_http(new QT_EXT::QHttp(this))
{
    // A title's search and picture, and the next title's, go to the same
    // servers: a connection each instead of two new ones per title.
    m_http->setKeepAlive(true);
    connect(m_http, &QT_EXT::QHttp::requestStarted, this, &CoverArtTransfers::onRequestStarted);
    connect(m_http, &QT_EXT::QHttp::requestFinished, this, &CoverArtTransfers::onRequestFinished);
    connect(m_http, &QT_EXT::QHttp::readyRead, this, &CoverArtTransfers::onReadyRead);
    connect(m_http, &QT_EXT::QHttp::responseHeaderReceived, this, &CoverArtTransfers::onResponseHeader);
}

CoverArtTransfers::~CoverArtTransfers()
{
    // Nothing is reported from here on, not even the running transfer.
    m_transfers.clear();
    // Deleted here, while the members that the connected slots use still exist, and not left to
    // the QObject parent.
    delete m_http;
}

void CoverArtTransfers::start(int id, const QString& url, bool readable, qint64 maxBytes)
{
    auto transfer = QSharedPointer<Transfer>::create();
    transfer->reply.id = id;
    transfer->reply.url = url;
    transfer->readable = readable;
    transfer->maxBytes = maxBytes;
    transfer->requestId = sendRequest(url, readable);
    // Listed before a failure is handled, since finish() reports only what it finds in the list. A
    // failed send is thus reported from within start().
    m_transfers.append(transfer);
    if (transfer->requestId == 0) {
        transfer->reply.error = true;
        finish(transfer.data());
    }
}

void CoverArtTransfers::abort()
{
    // Emptied first, so that whatever m_http signals while aborting finds no transfer to report.
    m_pendingRedirects.clear();
    m_transfers.clear();
    m_http->abort();
    m_running = 0;
}

void CoverArtTransfers::onRequestStarted(int requestId)
{
    qCDebug(lcCoverArt) << "CoverArtTransfers::requestStarted" << requestId;
    // m_running takes the caller's id, not the queue's request id.
    if (const Transfer* transfer = findByRequestId(requestId))
        m_running = transfer->reply.id;
}

void CoverArtTransfers::onReadyRead()
{
    Transfer* transfer = findByRequestId(m_http->currentId());
    // The body is read only when the request ends, so this counts all that has arrived so far.
    // Exactly maxBytes passes; one byte more drops the reply.
    if (transfer && m_http->bytesAvailable() > transfer->maxBytes)
        dropOversizedReply(transfer);
}

void CoverArtTransfers::onResponseHeader(const QT_EXT::QHttpResponseHeader& response)
{
    qCDebug(lcCoverArt) << "CoverArtTransfers::readResponseHeader " << response.statusCode();
    Transfer* transfer = findByRequestId(m_http->currentId());
    if (!transfer)
        return;
    // Kept whatever the status, because onRequestFinished() also treats an empty body as a
    // redirect and then needs the address.
    transfer->location = response.value(QStringLiteral("Location"));
    if (isCoverRedirectStatus(response.statusCode()))
        transfer->redirect = true;
}

void CoverArtTransfers::onRequestFinished(int requestId, bool error)
{
    qCDebug(lcCoverArt) << "CoverArtTransfers::requestFinished: " << requestId << error;
    Transfer* transfer = findByRequestId(requestId);
    if (!transfer)
        return;
    m_running = 0;
    Reply& reply = transfer->reply;
    reply.error = error;
    if (error) {
        reply.errorString = m_http->errorString();
        qCDebug(lcCoverArt) << "CoverArtTransfers::requestFinished Error: " << reply.errorString;
    } else {
        reply.data = m_http->readAll();
        reply.text = QString::fromUtf8(reply.data);
        // With no "Location" either, redirectNext() finds no target and reports the empty reply as
        // it is.
        if (reply.text.isEmpty())
            transfer->redirect = true;
    }
    if (transfer->redirect) {
        transfer->redirect = false;
        // The count grows only once redirectNext() has sent the next request. With a limit of 5,
        // counts 0 to 4 lead on; a redirect that arrives at count 5 is reported as the result.
        if (reply.redirectCount < kMaxRedirects) {
            // The transfer keeps the finished request's id while it waits; redirectNext() finds it
            // by that id.
            m_pendingRedirects.append(requestId);
            QTimer::singleShot(kCoverRedirectDelayMs, this, &CoverArtTransfers::redirectNext);
            return;
        }
    }
    finish(transfer);
}

void CoverArtTransfers::redirectNext()
{
    // Each timer takes one entry. A timer that outlives abort() can find the list empty.
    if (m_pendingRedirects.isEmpty())
        return;
    Transfer* transfer = findByRequestId(m_pendingRedirects.takeFirst());
    if (!transfer)
        return;
    QString target = transfer->location;
    if (target.isEmpty()) {
        qCDebug(lcCoverArt) << "CoverArtTransfers::redirectNext - nothing found";
        finish(transfer);
        return;
    }
    // A relative "Location" names a place on the server that answered.
    if (QUrl(target).isRelative())
        target = QUrl(transfer->reply.url).resolved(QUrl(target)).toString(QUrl::FullyEncoded);
    qCDebug(lcCoverArt) << "CoverArtTransfers::redirectNext redirecting url: " << QT_EXT::addressForLog(target);
    const int requestId = sendRequest(target, true);
    if (requestId == 0) {
        finish(transfer);
        return;
    }
    transfer->reply.error = false;
    transfer->reply.redirectCount++;
    // A further relative "Location" is resolved against this address, and dropOversizedReply()
    // resumes from it, not from the first one.
    transfer->reply.url = target;
    transfer->requestId = requestId;
    transfer->readable = true;
    transfer->location.clear();
}

int CoverArtTransfers::sendRequest(const QString& text, bool readable)
{
    QUrl url(text, QUrl::TolerantMode);
    if (text.indexOf(QLatin1Char('%'), 1) > 0)
        readable = false;
    if (!readable)
        url = QUrl::fromEncoded(text.toUtf8());
    const bool https = url.scheme().toLower() == QLatin1String("https");
    const QString query = coverQueryOf(text);
    // The path goes out encoded: a decoded one would turn "%2F" into a
    // separator and a blank into a broken request line.
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = QStringLiteral("/");
    QT_EXT::QHttpRequestHeader header(QStringLiteral("GET"), path + query, 1, 1);
    header.setValue(QStringLiteral("Host"), url.host(QUrl::FullyEncoded));
    header.setValue(QStringLiteral("User-Agent"), QString::fromLatin1(QT_EXT::kHttpClientUserAgent));
    header.setValue(QStringLiteral("Accept-Charset"), QString::fromLatin1(QT_EXT::kAcceptCharset));
    header.setValue(QStringLiteral("Accept"), QString::fromLatin1(QT_EXT::kAcceptTypes));
    // 0 when the address names no port.
    const int port = url.port(0);
    m_http->setHost(url.host(QUrl::FullyEncoded),
                    https ? QT_EXT::QHttp::ConnectionModeHttps : QT_EXT::QHttp::ConnectionModeHttp, quint16(port));
    qCDebug(lcCoverArt) << "host: " << url.host() << "path: " << path;
    return m_http->request(header);
}

CoverArtTransfers::Transfer* CoverArtTransfers::findByRequestId(int requestId) const
{
    // 0 means no request: a transfer whose send failed holds it and must not be matched.
    if (requestId == 0)
        return nullptr;
    const auto found = std::find_if(m_transfers.cbegin(), m_transfers.cend(),
                                    [requestId](const QSharedPointer<Transfer>& transfer) {
                                        return transfer->requestId == requestId;
                                    });
    return found == m_transfers.cend() ? nullptr : found->data();
}

bool CoverArtTransfers::isQueued(const Transfer& transfer) const
{
    // A transfer waiting for its redirect has nothing in the queue; sending its address again
    // would only repeat the reply that redirected it.
    return transfer.requestId != m_http->currentId() && !m_pendingRedirects.contains(transfer.requestId);
}

// QHttp can only drop its whole queue, so the requests queued behind the
// oversized one are sent again.
void CoverArtTransfers::dropOversizedReply(Transfer* transfer)
{
    qCDebug(lcCoverArt) << "CoverArtTransfers::onReadyRead reply larger than" << transfer->maxBytes
                        << "bytes, dropped:" << QT_EXT::addressForLog(transfer->reply.url);
    // Collected before abort(), while currentId() still tells the oversized request from those
    // behind it. The shared pointers keep the transfers alive through the loop, even when finish()
    // takes one off the list.
    QList<QSharedPointer<Transfer>> queued;
    std::copy_if(m_transfers.cbegin(), m_transfers.cend(), std::back_inserter(queued),
                 [this](const QSharedPointer<Transfer>& other) { return isQueued(*other); });
    // Otherwise a redirect noted from the header would be followed once the aborted request
    // finishes.
    transfer->redirect = false;
    m_http->readAll();
    m_http->abort();
    for (const QSharedPointer<Transfer>& other : qAsConst(queued)) {
        other->requestId = sendRequest(other->reply.url, other->readable);
        if (other->requestId == 0) {
            other->reply.error = true;
            finish(other.data());
        }
    }
}

void CoverArtTransfers::finish(Transfer* transfer)
{
    const auto found = std::find_if(m_transfers.begin(), m_transfers.end(),
                                    [transfer](const QSharedPointer<Transfer>& kept) { return kept.data() == transfer; });
    if (found == m_transfers.end())
        return;
    // Keeps the reply alive through the emit, as the list no longer does. With the entry erased
    // first, a receiver may call start() or abort() from its slot, and a second finish() for the
    // same transfer finds nothing.
    const QSharedPointer<Transfer> ended = *found;
    m_transfers.erase(found);
    emit finished(ended->reply);
}

} // namespace BASS
