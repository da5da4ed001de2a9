#include "bassqt/ccoverarthttp.h"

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

constexpr int kRedirectDelayMs = 100;

// Printable ASCII but the blank: what a request line may carry as it is.
QByteArray requestLineCharacters()
{
    QByteArray characters;
    for (char c = '!'; c <= '~'; ++c)
        characters.append(c);
    return characters;
}

// The query exactly as written, but for blanks, control and non-ASCII
// characters, which would break the request line.
QString queryOf(const QString& url)
{
    const QStringList parts = url.split(QLatin1Char('?'));
    if (parts.size() != 2)
        return QString();
    static const QByteArray keep = requestLineCharacters();
    return QLatin1Char('?') + QString::fromLatin1(QUrl::toPercentEncoding(parts.at(1), keep));
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 303 || status == 307;
}

} // namespace

CCoverArtHttp::CCoverArtHttp(QObject* owner)
    : m_http(new QT_EXT::QHttp(owner))
{
    // A title's search and picture, and the next title's, go to the same
    // servers: a connection each instead of two new ones per title.
    m_http->setKeepAlive(true);
    connect(m_http, &QT_EXT::QHttp::requestStarted, this, &CCoverArtHttp::slot_requestStarted);
    connect(m_http, &QT_EXT::QHttp::requestFinished, this, &CCoverArtHttp::slot_requestFinished);
    connect(m_http, &QT_EXT::QHttp::stateChanged, this, &CCoverArtHttp::slot_stateChanged);
    connect(m_http, &QT_EXT::QHttp::readyRead, this, &CCoverArtHttp::slot_readData);
    connect(m_http, &QT_EXT::QHttp::responseHeaderReceived, this, &CCoverArtHttp::slot_readResponseHeader);
}

CCoverArtHttp::~CCoverArtHttp()
{
    delete m_http;
}

int CCoverArtHttp::get(const QString& url, bool readable, qint64 maxBytes)
{
    if (url.isEmpty())
        return 0;
    qCDebug(lcCoverArt) << "URL:" << QT_EXT::addressForLog(url);
    auto record = QSharedPointer<httpInfo>::create();
    const int requestId = sendRequest(url, readable);
    if (requestId == 0)
        return 0;
    record->requestId = requestId;
    record->url = url;
    record->readable = readable;
    record->maxBytes = maxBytes;
    // QHttp's ids come from one counter of the program, so the first one
    // stays distinct from every other request's.
    record->id = requestId;
    m_records.append(record);
    return record->id;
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
    return m_http->errorString();
}

void CCoverArtHttp::abort()
{
    m_pendingRedirects.clear();
    if (httpInfo* running = findByRequestId(m_http->currentId()))
        running->redirect = false;
    m_http->abort();
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [](const QSharedPointer<httpInfo>& record) { return !record->reported; }),
                    m_records.end());
}

void CCoverArtHttp::slot_requestStarted(int id)
{
    qCDebug(lcCoverArt) << "CCoverArtHttp::requestStarted" << id;
}

void CCoverArtHttp::slot_stateChanged(int state)
{
    qCDebug(lcCoverArt) << "CCoverArtHttp::statechanged" << state;
}

void CCoverArtHttp::slot_readData(const QT_EXT::QHttpResponseHeader&)
{
    qCDebug(lcCoverArt) << "CCoverArtHttp::readData";
    httpInfo* record = findByRequestId(m_http->currentId());
    if (record && m_http->bytesAvailable() > record->maxBytes)
        dropOversizedReply(record);
}

void CCoverArtHttp::slot_readResponseHeader(const QT_EXT::QHttpResponseHeader& response)
{
    qCDebug(lcCoverArt) << "CCoverArtHttp::readResponseHeader " << response.statusCode();
    httpInfo* record = findByRequestId(m_http->currentId());
    if (!record)
        return;
    record->location = response.value(QStringLiteral("Location"));
    if (isRedirectStatus(response.statusCode()))
        record->redirect = true;
}

void CCoverArtHttp::slot_requestFinished(int id, bool error)
{
    qCDebug(lcCoverArt) << "CCoverArtHttp::requestFinished: " << id << error;
    httpInfo* record = findByRequestId(id);
    if (!record)
        return;
    record->error = error;
    if (error) {
        qCDebug(lcCoverArt) << "slot_requestFinished Error: " << errorString();
    } else {
        record->data = m_http->readAll();
        record->text = QString::fromUtf8(record->data);
        if (record->text.isEmpty())
            record->redirect = true;
    }
    qCDebug(lcCoverArt) << "CCoverArtHttp::sig_Finished";
    if (record->redirect) {
        record->redirect = false;
        if (record->redirectCount < kMaxRedirects) {
            m_pendingRedirects.append(id);
            QTimer::singleShot(kRedirectDelayMs, this, &CCoverArtHttp::slot_Redirect);
            return;
        }
    }
    finish(record);
}

void CCoverArtHttp::slot_Redirect()
{
    qCDebug(lcCoverArt) << "CCoverArtHttp::sig_finished - checking redirect";
    if (m_pendingRedirects.isEmpty())
        return;
    httpInfo* record = findByRequestId(m_pendingRedirects.takeFirst());
    if (!record)
        return;
    QString target = record->location;
    if (target.isEmpty()) {
        qCDebug(lcCoverArt) << "CCoverArtHttp::slot_Redirect - nothing found";
        finish(record);
        return;
    }
    // A relative "Location" names a place on the server that answered.
    if (QUrl(target).isRelative())
        target = QUrl(record->url).resolved(QUrl(target)).toString(QUrl::FullyEncoded);
    qCDebug(lcCoverArt) << "CCoverArtHttp::slot_Redirect redirecting url: " << QT_EXT::addressForLog(target);
    const int requestId = sendRequest(target, true);
    if (requestId == 0) {
        finish(record);
        return;
    }
    record->error = false;
    record->redirectCount++;
    record->requestId = requestId;
    record->url = target;
    record->readable = true;
    record->location.clear();
    qCDebug(lcCoverArt) << "CCoverArtHttp::slot_Redirect new id: " << requestId;
    qCDebug(lcCoverArt) << "CCoverArtHttp::slot_Redirect redirect count: " << record->redirectCount;
}

int CCoverArtHttp::sendRequest(const QString& text, bool readable)
{
    QUrl url(text, QUrl::TolerantMode);
    if (text.indexOf(QLatin1Char('%'), 1) > 0)
        readable = false;
    if (!readable)
        url = QUrl::fromEncoded(text.toUtf8());
    const bool https = url.scheme().toLower() == QLatin1String("https");
    const QString query = queryOf(text);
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
    const int port = url.port(0);
    m_http->setHost(url.host(QUrl::FullyEncoded),
                    https ? QT_EXT::QHttp::ConnectionModeHttps : QT_EXT::QHttp::ConnectionModeHttp, quint16(port));
    qCDebug(lcCoverArt) << "host: " << url.host() << "path: " << path;
    return m_http->request(header);
}

CCoverArtHttp::httpInfo* CCoverArtHttp::findByRequestId(int requestId) const
{
    if (requestId == 0)
        return nullptr;
    const auto found = std::find_if(m_records.cbegin(), m_records.cend(), [requestId](const QSharedPointer<httpInfo>& record) {
        return record->requestId == requestId;
    });
    return found == m_records.cend() ? nullptr : found->data();
}

bool CCoverArtHttp::isQueued(const httpInfo& record) const
{
    return !record.reported && record.requestId != m_http->currentId() && !m_pendingRedirects.contains(record.requestId);
}

// QHttp can only drop its whole queue, so the requests queued behind the
// oversized one are sent again.
void CCoverArtHttp::dropOversizedReply(httpInfo* record)
{
    qCDebug(lcCoverArt) << "CCoverArtHttp::readData reply larger than" << record->maxBytes
                        << "bytes, dropped:" << QT_EXT::addressForLog(record->url);
    QList<QSharedPointer<httpInfo>> queued;
    std::copy_if(m_records.cbegin(), m_records.cend(), std::back_inserter(queued),
                 [this](const QSharedPointer<httpInfo>& other) { return isQueued(*other); });
    record->redirect = false;
    m_http->readAll();
    m_http->abort();
    for (const QSharedPointer<httpInfo>& other : qAsConst(queued)) {
        other->requestId = sendRequest(other->url, other->readable);
        if (other->requestId == 0) {
            other->error = true;
            finish(other.data());
        }
    }
}

void CCoverArtHttp::finish(httpInfo* record)
{
    record->reported = true;
    emit sig_Finished(record);
}

} // namespace BASS
